#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# The README stays a page for learners: at most 1,700 words of prose (the
# words outside its code blocks and its license comment, as wc counts them),
# the command that builds and runs the program within its first 45 lines,
# and no CI preset, which CONTRIBUTING.md shows instead.
#   readme.sh README
source "${BASH_SOURCE%/*}/lib.sh"
(($# == 1)) || fail "usage: readme.sh README"
readme=$1
most_words=1700 run_by_line=45
run='cmake -S . -B build -DBUILD_TESTING=OFF && cmake --build build && ./build/number-swap'

problems=()
words=$(awk '/^<!--/ { comment = 1 } comment { if (/-->/) comment = 0; next }
    /^ *```/ { code = !code; next } !code' "$readme" | wc -w)
((words <= most_words)) || problems+=("$words words of prose, more than $most_words")
line=$(grep -nxF "$run" "$readme" | head -n 1 | cut -d: -f1)
if [[ -z $line ]]; then
    problems+=("no line that is the command to build and run: $run")
elif ((line > run_by_line)); then
    problems+=("the command to build and run is at line $line, after line $run_by_line")
fi
presets=$(grep -n -e '--preset' "$readme" || true)
[[ -z $presets ]] || problems+=("a CI preset, which belongs in CONTRIBUTING.md:" "$presets")
((${#problems[@]} == 0)) || fail "readme.sh: $readme:" "${problems[@]}"
echo "readme.sh: $words words of prose, the run command at line $line, no preset"
