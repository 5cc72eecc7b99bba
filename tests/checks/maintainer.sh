#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# The contact configured in CPACK_PACKAGE_CONTACT is the package's Maintainer.
source "${BASH_SOURCE%/*}/../lib.sh"
# shellcheck source=facts.sh.in
source "$1"
need dpkg-deb

maintainer=$(dpkg-deb -f "$deb" Maintainer)
[[ $maintainer == "$contact" ]] || fail "Maintainer is \"$maintainer\", not \"$contact\""
echo "Maintainer: $maintainer"
