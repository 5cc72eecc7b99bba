#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# What the Debian package installs must work: a stripped program for the
# package's architecture, linked dynamically against the C library (what
# lintian cannot see for a static PIE), with the dependencies that follow,
# that prints the expected lines; and a changelog whose newest entry is this
# version's.
source "${BASH_SOURCE%/*}/../lib.sh"
# shellcheck source=facts.sh.in
source "$1"
need dpkg-deb:dpkg readelf:binutils

root=$work/root
exe=$root/usr/bin/number-swap
dpkg-deb -x "$deb" "$root"
arch=$(dpkg-deb -f "$deb" Architecture)
[[ $arch == "$deb_arch" ]] || fail "Architecture is $arch, not $deb_arch"
# Stripped as dh_strip strips: no symbol table and no compiler versions.
sections=$(readelf -SW "$exe")
! grep -qE '\.symtab|\.comment' <<<"$sections" ||
    fail "the packaged usr/bin/number-swap is not stripped"
headers=$(readelf -lW -dW "$exe")
{ grep -q 'INTERP' <<<"$headers" && grep -q 'NEEDED.*\[libc\.so\.6\]' <<<"$headers"; } ||
    fail "the packaged usr/bin/number-swap does not link libc.so.6 dynamically:" "$headers"
depends=$(dpkg-deb -f "$deb" Depends)
[[ $depends == *'libc6 '* && $depends == *'libstdc++6 '* ]] ||
    fail "Depends does not name libc6 and libstdc++6: $depends"
prints_the_lines "$exe"
newest=$(zcat "$root/usr/share/doc/number-swap/changelog.gz" | sed -n 1p)
[[ $newest == "number-swap ($version) "* ]] ||
    fail "the newest entry of packaging/debian/changelog is not for version $version"
echo "Architecture: $arch; Depends: $depends"
