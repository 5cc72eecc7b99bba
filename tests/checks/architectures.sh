#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# INSTALL.md's table of architectures, the one list the other pages link to,
# has a row for each Linux toolchain file, with its Debian architecture and
# processor, and no row for a file that is gone.
source "${BASH_SOURCE%/*}/../lib.sh"
# shellcheck source=facts.sh.in
source "$1"

cd "$source_dir"
# The table's rows: package, processor, toolchain file, one per line.
awk -F'|' '/^\| package \(Debian/ { table = 1; next } table && !/^\|/ { exit }
    table && !/^\|---/ { gsub(/[ `]/, "", $2); gsub(/[ `]/, "", $3); gsub(/[ `]/, "", $4)
        print $2 " " $3 " " $4 }' INSTALL.md >"$work/rows"
[[ -s $work/rows ]] || fail "INSTALL.md: no table of architectures (a row \"| package (Debian's name) |\")"
wanted=()
for toolchain in cmake/toolchains/*.cmake; do
    arch=$(toolchain_fact NUMBER_SWAP_DEBIAN_ARCH "$toolchain")
    [[ -n $arch ]] || continue
    wanted+=("$arch $(toolchain_fact CMAKE_SYSTEM_PROCESSOR "$toolchain") ${toolchain##*/}")
done
failed=0
for row in "${wanted[@]}"; do
    grep -qxF -- "$row" "$work/rows" || {
        echo "INSTALL.md: the table of architectures lacks the row of ${row##* }: ${row% *}"
        failed=1
    }
done
while read -r _ _ file; do
    [[ $file == none:* || -f cmake/toolchains/$file ]] || {
        echo "INSTALL.md: the table of architectures names $file, which cmake/toolchains/ lacks"
        failed=1
    }
done <"$work/rows"
((failed == 0)) || fail "architectures.sh: fix the table in INSTALL.md"
echo "INSTALL.md's table has a row for each of ${#wanted[@]} cross builds, and no other"
