#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# The manual page as the build fills it in: no finding of any level from
# mandoc or man, and no line wider than an 80-column terminal.
source "${BASH_SOURCE%/*}/../lib.sh"
# shellcheck source=facts.sh.in
source "$1"
need mandoc man:man-db

page=$build_dir/number-swap.1
mandoc -Tlint -Wstyle "$page" >"$work/lint" 2>&1 || fail "mandoc:" "$(cat "$work/lint")"
[[ ! -s $work/lint ]] || fail "mandoc:" "$(cat "$work/lint")"
MANWIDTH=80 man --warnings -l "$page" >"$work/page" 2>"$work/warnings"
[[ ! -s $work/warnings ]] || fail "man:" "$(cat "$work/warnings")"
wide=$(awk 'length > 80' "$work/page")
[[ -z $wide ]] || fail "wider than 80 columns:" "$wide"
echo "$page: no findings, $(wc -l <"$work/page") lines within 80 columns"
