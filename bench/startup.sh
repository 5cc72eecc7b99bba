#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# Start-up cost of one run of a program, beside /bin/true measured the same
# way: user-space instructions (callgrind), page faults (perf, else GNU time)
# as the median and range of 21 runs, and the median wall time over RUNS runs.
# It builds nothing and times nothing against a limit: a slow machine gives
# slow figures, never a failure.
#
# usage: bench/startup.sh EXECUTABLE [RUNS]   (RUNS defaults to 200)
set -euo pipefail
shopt -s inherit_errexit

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

lacking=()
have() { command -v "$1" >/dev/null 2>&1; }

# Each measurement's tool is chosen once; a missing one is named at the end.
if have valgrind; then
    instructions() {
        valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" 2>&1 >/dev/null |
            sed -n 's/.*Collected : //p'
    }
else
    instructions() { echo "-"; }
    lacking+=("instructions: valgrind is not installed")
fi

# The median of the counts on standard input, then their range if asked.
median() {
    sort -n | awk -v range="${1:-}" '{v[NR] = $1}
        END {m = v[int((NR + 1) / 2)]; print range ? m " (" v[1] "-" v[NR] ")" : m}'
}

# perf where the kernel lets it count, else GNU time; both count all faults.
if have perf && perf stat -x, -e page-faults true >/dev/null 2>&1; then
    faults_by="perf"
    fault_count() { perf stat -x, -e page-faults "$1" 2>&1 >/dev/null | cut -d, -f1; }
elif [[ -x /usr/bin/time ]]; then
    faults_by="GNU time"
    fault_count() { /usr/bin/time -f '%R %F' "$1" 2>&1 >/dev/null | awk '{print $1 + $2}'; }
else
    faults_by="nothing"
    lacking+=("page faults: neither perf (linux-perf) nor GNU time (time) is usable")
fi
faults() {
    [[ $faults_by != nothing ]] || { echo "-"; return; }
    local i
    for ((i = 0; i < fault_runs; i++)); do
        fault_count "$1"
    done | median range
}

# Median of RUNS wall times, in microseconds. Bash's clock needs no fork,
# but writes the locale's decimal separator: only the digits either side of
# it count.
median_wall() {
    local starts=() ends=() i s e
    for ((i = 0; i < runs; i++)); do
        starts+=("$EPOCHREALTIME")
        "$1" >/dev/null
        ends+=("$EPOCHREALTIME")
    done
    for ((i = 0; i < runs; i++)); do
        s=${starts[i]} e=${ends[i]}
        echo $(((${e%%[!0-9]*} - ${s%%[!0-9]*}) * 1000000 + 10#${e##*[!0-9]} - 10#${s##*[!0-9]}))
    done | median
}

printf '%-40s %14s %14s %16s\n' "one run of" "instructions" "page faults" "median wall (us)"
for program in "$exe" /bin/true; do
    counted=$(instructions "$program")
    faulted=$(faults "$program")
    wall=$(median_wall "$program")
    printf '%-40s %14s %14s %16s\n' "$program" "$counted" "$faulted" "$wall"
done
echo "(instructions by callgrind; page faults by $faults_by, median (range) of $fault_runs runs;"
echo " wall time median of $runs runs)"
for line in ${lacking[@]+"${lacking[@]}"}; do
    echo "not measured: $line"
done
