#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# The compiled object carries this architecture's control-flow protection
# note, given after the facts file (for example "x86 feature: IBT, SHSTK").
# The linked program may not: the C library's start files have none.
source "${BASH_SOURCE%/*}/../lib.sh"
# shellcheck source=facts.sh.in
source "$1"
note=$2
need readelf:binutils

notes=$(readelf -n "$object")
grep -qF "$note" <<<"$notes" || fail "$object carries no \"$note\" note:" "$notes"
echo "$object: $note"
