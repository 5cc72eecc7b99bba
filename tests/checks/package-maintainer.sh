#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# The contact configured in CPACK_PACKAGE_CONTACT is the package's Maintainer:
# this build's, and a packager's own, given when configuring, wins over
# NUMBER_SWAP_CONTACT.
source "${BASH_SOURCE%/*}/../lib.sh"
# shellcheck source=facts.sh.in
source "$1"
need dpkg-deb:dpkg

maintainer=$(dpkg-deb -f "$deb" Maintainer)
[[ $maintainer == "$contact" ]] || fail "Maintainer is \"$maintainer\", not \"$contact\""

# Configuring is enough: the package's Maintainer is CPack's contact, as above.
packager='A Packager <packager@example.net>'
"$cmake" -S "$source_dir" -B "$work/build" -DBUILD_TESTING=OFF -DNUMBER_SWAP_STATIC=OFF \
    "-DCPACK_PACKAGE_CONTACT=$packager" >"$work/log" 2>&1 || fail "configure failed:" "$(cat "$work/log")"
grep -qxF "set(CPACK_PACKAGE_CONTACT \"$packager\")" "$work/build/CPackConfig.cmake" ||
    fail "configured with CPACK_PACKAGE_CONTACT=$packager, CPack's contact is:" \
        "$(grep 'CPACK_PACKAGE_CONTACT' "$work/build/CPackConfig.cmake")"
echo "Maintainer: $maintainer; a packager's contact, when configured, is CPack's"
