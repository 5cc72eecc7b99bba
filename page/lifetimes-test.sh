#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# The lifetimes the page draws against an independent gdb record of the
# same runs (lifetimes_test.py), or skipped when a tool it needs is missing.
#
# usage: lifetimes-test.sh PAGE
source "${BASH_SOURCE%/*}/../tests/lib.sh"
here=${BASH_SOURCE%/*}
need gdb g++
[[ -x /usr/bin/python3 ]] || skip "/usr/bin/python3 is not installed (Debian's package python3)"
/usr/bin/python3 -B "$here/lifetimes_test.py" "$1"
