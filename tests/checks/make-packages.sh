#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# Makes the Debian package and the tarball in the build directory, where
# cpack leaves them, for the package checks after it: under the strictest
# umask, which must not show in them.
source "${BASH_SOURCE%/*}/../lib.sh"
# shellcheck source=facts.sh.in
source "$1"
need dpkg-deb:dpkg dpkg-shlibdeps:dpkg-dev

rm -f "$deb" "$tarball"
umask 077
"$cpack" --config "$build_dir/CPackConfig.cmake" -G 'DEB;TGZ' -B "$build_dir"
[[ -f $deb && -f $tarball ]] || fail "cpack made no $deb or $tarball"
