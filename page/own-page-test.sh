#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# The build's target page on a learner's own edits (own_page_test.py), or
# skipped when a tool it needs is missing.
#
# usage: own-page-test.sh TOP
source "${BASH_SOURCE%/*}/../tests/lib.sh"
here=${BASH_SOURCE%/*}
need gdb g++ clang++ cmake make patch nm git tar
[[ -x /usr/bin/python3 ]] || skip "Debian's /usr/bin/python3 is not installed"
/usr/bin/python3 -B "$here/own_page_test.py" "$1"
