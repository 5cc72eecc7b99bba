#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# README.md's Output block and its diagram of a run, and the manual page's
# OUTPUT section, show the lines of tests/expected_output.txt, which the
# tests hold the program to; the check names each file that shows others.
source "${BASH_SOURCE%/*}/../lib.sh"
# shellcheck source=facts.sh.in
source "$1"
need man expand

# The first fenced block after the README's "## Output" heading.
awk '/^## Output$/ { seen = 1; next }
    seen && /^```/ { if (inside) exit; inside = 1; next }
    inside' "$source_dir/README.md" >"$work/readme"
# The configured page as man shows it, in ASCII, so that "\-" reads "-":
# in the OUTPUT section, up to the next heading, the display indented past
# the section's text, blank lines within it kept.
LC_ALL=C MANWIDTH=80 man -l "$build_dir/number-swap.1" | expand >"$work/page"
awk '/^[^ ]/ { inside = ($0 == "OUTPUT"); next }
    inside && /^        / { printf "%s", blanks; blanks = ""; sub(/^ +/, ""); print; shown = 1 }
    inside && shown && /^ *$/ { blanks = blanks "\n" }' "$work/page" >"$work/man"

# The README's diagram of a run, as the lines its notes say are written.
# shellcheck disable=SC2016 # Markdown's backticks, not the shell's
sed -n '/^```mermaid$/,/^```$/s/^ *Note over [^:]*: writes "\(.*\)"$/\1/p' \
    "$source_dir/README.md" >"$work/diagram"

wrong=()
for shown in README.md:readme 'README.md(diagram):diagram' man/number-swap.1.in:man; do
    diff -u --label tests/expected_output.txt --label "${shown%:*}" \
        "$expected_output" "$work/${shown#*:}" || wrong+=("${shown%:*}")
done
((${#wrong[@]} == 0)) || fail "other lines than tests/expected_output.txt in: ${wrong[*]}"
echo "README.md's Output block and diagram and the manual page show the lines of tests/expected_output.txt"
