#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# Inside both packages: directories and the executable 0755, all else 0644,
# whatever the builder's umask; and the package files themselves 0644, for
# whoever installs them.
source "${BASH_SOURCE%/*}/../lib.sh"
# shellcheck source=facts.sh.in
source "$1"
need dpkg-deb:dpkg tar

for package in "$deb" "$tarball"; do
    mode=$(stat -c %a "$package")
    [[ $mode == 644 ]] || fail "$package has mode $mode, not 644: a user cannot read it"
done

{ dpkg-deb --fsys-tarfile "$deb" | tar -tv && tar -tvzf "$tarball"; } >"$work/listing"
wrong=$(awk '{
    want = $1 ~ /^d/ ? "drwxr-xr-x" : $NF ~ /bin\/number-swap$/ ? "-rwxr-xr-x" : "-rw-r--r--"
    if ($1 != want) print "want " want ": " $0
}' "$work/listing")
[[ -z $wrong ]] || fail "$wrong"
echo "$(wc -l <"$work/listing") members, all with Debian's modes"
