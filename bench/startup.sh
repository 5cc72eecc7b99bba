#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# bench/ holds the start-up benchmark, this script, which reads nothing of
# the project but the executable it is given and tests/lib.sh.
#
# Start-up cost of one run of a program, beside /bin/true measured the same
# way: user-space instructions (callgrind), page faults (perf stat: the mean of
# 21 runs and its standard deviation) and wall time (hyperfine: the median of
# RUNS runs). The figures are the tools' own. It builds nothing and times
# nothing against a limit: a slow machine gives slow figures, never a failure.
# A figure whose tool is missing, or cannot measure here, is skipped and says
# so. hyperfine's warnings (outliers, a run too short to time) are printed
# with the figures, under the table.
#
# usage: bench/startup.sh EXECUTABLE [RUNS]   (RUNS defaults to 200)
source "$(dirname "${BASH_SOURCE[0]}")/../tests/lib.sh"
shopt -s inherit_errexit
# The tools print their figures, and awk reads them, in the C locale: in
# another, a decimal comma reads as the end of the number.
export LC_ALL=C

usage() {
    echo "usage: $0 EXECUTABLE [RUNS]" >&2
    exit 2
}
[[ $# -ge 1 && $# -le 2 ]] || usage
exe=$1
runs=${2:-200}
[[ $runs =~ ^[1-9][0-9]*$ ]] || usage
# A bare name runs from PATH, so it is looked up there, never in the
# current directory; every tool below then gets the same file.
if [[ $exe != */* ]]; then
    exe=$(type -P -- "$exe") || { echo "$0: $1: not found in PATH" >&2; exit 2; }
fi
[[ -f $exe && -x $exe ]] || { echo "$0: $exe: not an executable file" >&2; exit 2; }
# Figures of a failing run would mislead; any later failure stops it too.
status=0
"$exe" >/dev/null || status=$?
[[ $status -eq 0 ]] || { echo "$0: $exe: exited with status $status" >&2; exit 1; }
fault_runs=21

skipped=()
have() { command -v "$1" >/dev/null 2>&1; }

# Each measurement's tool is chosen once; a missing one is named at the end.
if have valgrind; then
    instructions() {
        valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" 2>&1 >/dev/null |
            sed -n 's/.*Collected : //p'
    }
else
    instructions() { echo "-"; }
    skipped+=("instructions: valgrind is not installed")
fi

# perf's mean, and the standard deviation that it gives as a share of it.
if have perf && perf stat -x, -e page-faults true >/dev/null 2>&1; then
    faults() {
        perf stat -x, -r "$fault_runs" -e page-faults "$1" 2>&1 >/dev/null |
            awk -F, '$3 == "page-faults" { print $1 " ± " $4 }'
    }
else
    faults() { echo "-"; }
    skipped+=("page faults: perf (linux-perf) is not installed or may not count here")
fi

# hyperfine's median in seconds, shown in microseconds; it runs the program
# without a shell (-N), after three runs that fill the caches. Its warnings
# are kept for the notes under the table; anything else it says is an error.
if have hyperfine; then
    wall() {
        # Its command is split as a POSIX shell splits words, which read
        # single quotes but not bash's $'...' that printf %q writes for a
        # letter beyond ASCII: each quote of the path closed, escaped, reopened.
        local quote="'" quoted
        quoted="'${1//$quote/$quote\\$quote$quote}'"
        if ! hyperfine -N --warmup 3 --runs "$runs" --style none --export-csv "$work/table" \
            "$quoted" >/dev/null 2>"$work/stderr"; then
            echo "$0: hyperfine failed on $1:" >&2
            cat "$work/stderr" >&2
            exit 1
        fi
        sed -n "s|^ *Warning: |hyperfine on $1: |p" "$work/stderr" >>"$work/notes"
        awk -F, 'NR == 1 { for (i = 1; i <= NF; i++) if ($i == "median") m = i }
            NR == 2 && m { printf "%.0f\n", $m * 1e6 }' "$work/table"
    }
else
    wall() { echo "-"; }
    skipped+=("wall time: hyperfine is not installed")
fi

printf '%-40s %14s %14s %16s\n' "one run of" "instructions" "page faults" "median wall (us)"
for program in "$exe" /bin/true; do
    counted=$(instructions "$program")
    faulted=$(faults "$program")
    timed=$(wall "$program")
    [[ -n $counted && -n $faulted && -n $timed ]] ||
        { echo "$0: $program: a tool ran but gave no figure" >&2; exit 1; }
    printf '%-40s %14s %14s %16s\n' "$program" "$counted" "$faulted" "$timed"
done
echo "(instructions by callgrind; page faults by perf stat, mean ± standard deviation of"
echo " $fault_runs runs; wall time by hyperfine, median of $runs runs)"
[[ ! -e $work/notes ]] || cat "$work/notes"
for line in ${skipped[@]+"${skipped[@]}"}; do
    echo "skipped: $line"
done
