#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# Makes the Debian package and the tarball for the package checks, under the
# strictest umask, which must not show in them.
source "${BASH_SOURCE%/*}/lib.sh" "$@"
need dpkg-deb dpkg-shlibdeps

rm -rf "$packages"
umask 077
"$cpack" --config "$build_dir/CPackConfig.cmake" -G 'DEB;TGZ' -B "$packages"
[[ -f $deb && -f $tarball ]] || fail "cpack made no $deb or $tarball"
