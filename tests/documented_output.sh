#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# The copies of the program's output in the docs, each compared with what the
# tests hold the program to, so that a changed line names every file that
# still shows the old one:
#   README.md           the Output block, as tests/expected_output.txt;
#   README.md-diagram   the lines the diagram of a run says are written;
#   manual-page         the manual page's OUTPUT section, as man shows it;
#   ROBUSTNESS.md       its run with the output on /dev/full: the error line
#                       and the status, as the built program gives them.
#
# usage: tests/documented_output.sh COPY SOURCE_DIR MANUAL_PAGE [EMULATOR...] EXECUTABLE
# MANUAL_PAGE is the page as the build filled it in.
# shellcheck source=lib.sh
source "${BASH_SOURCE%/*}/lib.sh"

usage() {
    echo "usage: $0 README.md|README.md-diagram|manual-page|ROBUSTNESS.md SOURCE_DIR" \
        "MANUAL_PAGE [EMULATOR...] EXECUTABLE" >&2
    exit 2
}
(($# >= 4)) || usage
copy=$1
source_dir=$2
manual_page=$3
shift 3
run=("$@")
expected=$source_dir/tests/expected_output.txt

# The lines a copy shows, on standard output.
shown_lines() {
    case $copy in
    README.md)
        # The first fenced block after the "## Output" heading.
        awk '/^## Output$/ { seen = 1; next }
            seen && /^```/ { if (inside) exit; inside = 1; next }
            inside' "$source_dir/README.md"
        ;;
    README.md-diagram)
        # shellcheck disable=SC2016 # Markdown's backticks, not the shell's
        sed -n '/^```mermaid$/,/^```$/s/^ *Note over [^:]*: writes "\(.*\)"$/\1/p' \
            "$source_dir/README.md"
        ;;
    manual-page)
        # As man shows the page, in ASCII, so that "\-" reads "-": in the
        # OUTPUT section, up to the next heading, the display indented past
        # the section's text, blank lines within it kept.
        LC_ALL=C MANWIDTH=80 man -l "$manual_page" | expand |
            awk '/^[^ ]/ { inside = ($0 == "OUTPUT"); next }
            inside && /^        / { printf "%s", blanks; blanks = ""; sub(/^ +/, ""); print; shown = 1 }
            inside && shown && /^ *$/ { blanks = blanks "\n" }'
        ;;
    esac
}

case $copy in
README.md | README.md-diagram)
    file=README.md
    ;;
manual-page)
    file=man/number-swap.1.in
    need man expand
    ;;
ROBUSTNESS.md)
    file=ROBUSTNESS.md
    [[ -w /dev/full ]] || skip "no /dev/full here to fill"
    # The block that starts with the command, up to the end of its fence.
    awk '/^\$ number-swap > \/dev\/full$/ { inside = 1 } inside && /^```/ { exit }
        inside' "$source_dir/ROBUSTNESS.md" >"$work/shown"
    [[ -s $work/shown ]] || fail "ROBUSTNESS.md: no block that starts with \$ number-swap > /dev/full"
    status=0
    "${run[@]}" >/dev/full 2>"$work/err" || status=$?
    # Windows' C runtime ends the line with CR LF.
    { echo '$ number-swap > /dev/full'; tr -d '\r' <"$work/err"; echo '$ echo $?'; echo "$status"; } \
        >"$work/run"
    diff -u --label "the program's run" --label ROBUSTNESS.md "$work/run" "$work/shown" ||
        fail "ROBUSTNESS.md shows another run with the output on /dev/full than the program's:" \
            "fix ROBUSTNESS.md (or, if the program is wrong, main.cpp)"
    echo "ROBUSTNESS.md shows the program's run with the output on /dev/full"
    exit 0
    ;;
*) usage ;;
esac

shown_lines >"$work/shown"
diff -u --label tests/expected_output.txt --label "$file" "$expected" "$work/shown" ||
    fail "$file ($copy) shows other lines than tests/expected_output.txt: fix $file"
echo "$file ($copy) shows the lines of tests/expected_output.txt"
