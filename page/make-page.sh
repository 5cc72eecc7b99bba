#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# The build's target page: the page of the main.cpp in the tree TOP, with
# its own steps and each exercise that still holds for it, written to OUTPUT
# by generate.py. What it needs that is missing stops it with one line
# naming what to install.
#
# usage: make-page.sh TOP OUTPUT
source "${BASH_SOURCE%/*}/../tests/lib.sh"
(($# == 2)) || fail "usage: make-page.sh TOP OUTPUT"
# The tracer reads x86-64's registers, under Linux's /proc.
[[ $(uname -sm) == "Linux x86_64" ]] ||
    fail "page: the page is made on x86-64 Linux, and this is $(uname -sm)"
# Debian's, with the Python modules its packages install, as for tools/update-copies.
[[ -x /usr/bin/python3 ]] ||
    fail "page: /usr/bin/python3 is not installed, and the page needs it: install python3 (sudo apt-get install -y python3)"
/usr/bin/python3 -B "${BASH_SOURCE%/*}/generate.py" "$1" "$2"
echo "page: wrote $2"
