#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# The files that name number-swap's contact in a form CMake cannot fill in
# name NUMBER_SWAP_CONTACT: the trailer of the changelog's first entry (older
# entries keep whoever made them), and the Upstream-Contact of the Debian
# copyright file and of REUSE's.
source "${BASH_SOURCE%/*}/../lib.sh"
# shellcheck source=facts.sh.in
source "$1"

wrong=()
names() {
    [[ $2 == "$upstream_contact" ]] || wrong+=("$1 names \"$2\", not \"$upstream_contact\"")
}
cd "$source_dir"
names packaging/debian/changelog \
    "$(sed -n '/^ -- /{s/^ -- \(.*>\)  .*/\1/p;q}' packaging/debian/changelog)"
for file in packaging/debian/copyright .reuse/dep5; do
    names "$file" "$(sed -n 's/^Upstream-Contact: //p' "$file")"
done
((${#wrong[@]} == 0)) || fail "${wrong[@]}"
echo "the changelog's first trailer and both copyright files name $upstream_contact"
