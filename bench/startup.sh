#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up cost of one run of a program, beside /bin/true measured the same
# way: user-space instructions (callgrind), page faults (perf, else GNU time)
# and the median wall time over N runs. It builds nothing and times nothing
# against a limit: a slow machine gives slow figures, never a failure.
#
# usage: bench/startup.sh EXECUTABLE [RUNS]   (RUNS defaults to 200)
set -euo pipefail

usage() {
    echo "usage: $0 EXECUTABLE [RUNS]" >&2
    exit 2
}
[[ $# -ge 1 && $# -le 2 ]] || usage
exe=$1
runs=${2:-200}
[[ -x $exe ]] || { echo "$0: $exe: not an executable file" >&2; exit 2; }
[[ $runs =~ ^[1-9][0-9]*$ ]] || usage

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

# perf where the kernel lets it count, else GNU time; both count all faults.
if have perf && perf stat -x, -e page-faults true >/dev/null 2>&1; then
    faults_by="perf"
    faults() { perf stat -x, -e page-faults "$1" 2>&1 >/dev/null | cut -d, -f1; }
elif [[ -x /usr/bin/time ]]; then
    faults_by="GNU time"
    faults() { /usr/bin/time -f '%R %F' "$1" 2>&1 >/dev/null | awk '{print $1 + $2}'; }
else
    faults_by="nothing"
    faults() { echo "-"; }
    lacking+=("page faults: neither perf (linux-perf) nor GNU time (time) is usable")
fi

# Median of RUNS wall times, in microseconds; bash's clock needs no fork.
median_wall() {
    local times=() i start end
    for ((i = 0; i < runs; i++)); do
        start=${EPOCHREALTIME/./}
        "$1" >/dev/null
        end=${EPOCHREALTIME/./}
        times+=($((end - start)))
    done
    printf '%s\n' "${times[@]}" | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'
}

printf '%-40s %14s %12s %16s\n' "one run of" "instructions" "page faults" "median wall (us)"
for program in "$exe" /bin/true; do
    printf '%-40s %14s %12s %16s\n' "$program" "$(instructions "$program")" \
        "$(faults "$program")" "$(median_wall "$program")"
done
echo "(instructions by callgrind, page faults by $faults_by, median over $runs runs each)"
for line in ${lacking[@]+"${lacking[@]}"}; do
    echo "not measured: $line"
done
