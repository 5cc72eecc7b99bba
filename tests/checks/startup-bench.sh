#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# The start-up benchmark measures everything it reports, writes nothing on
# standard error (hyperfine's warnings go under its table), and gives the
# same figures whatever the caller's locale: in de_DE.UTF-8, whose decimal
# separator is a comma, it counts the same instructions as in C, and each
# figure has the same form. It judges no figure: a slow machine gives slow
# figures, never a failure.
source "${BASH_SOURCE%/*}/../lib.sh"
# shellcheck source=facts.sh.in
source "$1"
need valgrind perf:linux-perf hyperfine localedef:libc-bin
perf stat -x, -e page-faults true >/dev/null 2>&1 ||
    skip "perf may not count page faults here (kernel.perf_event_paranoid)"
# The locale is made for this check alone (LOCPATH), from the locales
# package's sources, so that the machine need not have it installed.
mkdir "$work/locales"
localedef -i de_DE -f UTF-8 "$work/locales/de_DE.UTF-8" >"$work/localedef" 2>&1 ||
    skip "localedef cannot make de_DE.UTF-8 (Debian's package locales): $(tail -n 1 "$work/localedef")"
export LOCPATH=$work/locales

bench=$source_dir/bench/startup.sh
for locale in C de_DE.UTF-8; do
    echo "in $locale:"
    LC_ALL=$locale "$bench" "$executable" 20 >"$work/$locale" 2>"$work/$locale.err" ||
        fail "$bench in $locale failed:" "$(cat "$work/$locale.err")"
    cat "$work/$locale"
    [[ ! -s $work/$locale.err ]] ||
        fail "$bench wrote on standard error in $locale:" "$(cat "$work/$locale.err")"
    ! grep -q '^skipped:' "$work/$locale" || fail "$bench left figures out in $locale"
    # Each row: the program, then its instructions, the page faults' mean ±
    # its deviation in percent, and the median wall time, which no run can
    # make 0 µs; counted from the end, since the program's path may hold spaces.
    awk -v bench="$bench" -v locale="$locale" 'NR == 2 || NR == 3 {
        if (NF < 6 || $(NF - 4) !~ /^[0-9]+$/ || $(NF - 3) !~ /^[0-9.]+$/ || $(NF - 2) != "±" ||
            $(NF - 1) !~ /^[0-9.]+%$/ || $NF !~ /^[1-9][0-9]*$/) {
            printf "%s in %s: not a row of figures: %s\n", bench, locale, $0
            bad = 1
        }
    } END { exit bad }' "$work/$locale" >&2 || exit 1
done
# Callgrind's counts repeat exactly in the same environment.
instructions() { awk 'NR == 2 || NR == 3 { print NR, $(NF - 4) }' "$work/$1"; }
[[ $(instructions C) == "$(instructions de_DE.UTF-8)" ]] ||
    fail "$bench counts other instructions in de_DE.UTF-8 than in C"
