#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# No memory errors and no leaks of any kind, on a normal run and on one whose
# output fails (whose own status is 1).
source "${BASH_SOURCE%/*}/../lib.sh"
# shellcheck source=facts.sh.in
source "$1"
need valgrind

vg=(valgrind --quiet --error-exitcode=99 --leak-check=full --show-leak-kinds=all
    --errors-for-leak-kinds=all)
status=0
"${vg[@]}" "$executable" >"$work/out" || status=$?
((status == 0)) || fail "normal run: status $status"
cmp "$work/out" "$expected_output" || fail "normal run: not the expected lines"
status=0
"${vg[@]}" "$executable" >/dev/full || status=$?
((status == 1)) || fail "run on /dev/full: status $status, expected 1"
echo "no memory errors or leaks, on a normal run and on /dev/full"
