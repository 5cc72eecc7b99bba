#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# The learner's command under faults of its tools: each must end it with a
# non-zero status and one line that names the cause, never an outcome; three
# runs at once into one folder each give the outcome; the folder beside
# apply-patch.cmake's output holds afterwards what it held, and the output.
# Of the main.cpp that the lesson's tests take (main-committed.cmake), so
# that a learner's edit of it alone changes nothing here.
#   tool-faults.sh --compiler PATH -- CMAKE
source "$(dirname "${BASH_SOURCE[0]}")/../tests/lib.sh"

usage="usage: tool-faults.sh --compiler PATH -- CMAKE"
compiler=''
while (($#)); do
    case $1 in
    --compiler) compiler=${2:?$usage} && shift 2 ;;
    --) shift && break ;;
    *) fail "tool-faults.sh: unknown argument $1" "$usage" ;;
    esac
done
[[ -n $compiler && $# == 1 ]] || fail "$usage"
cmake=$1
here=$(cd "${BASH_SOURCE%/*}" && pwd)
command -v patch >/dev/null || need git
export LC_ALL=C
main=$work/main.cpp
"$cmake" "-DSOURCE_DIR=$here/.." "-DOUTPUT=$main" -P "$here/main-committed/write-committed-main.cmake"

# Fakes, each first in PATH or named as the compiler.
mkdir "$work/fake-patch" "$work/fake-link" "$work/not-executable"
printf '#!/bin/sh\nexit 0\n' >"$work/fake-patch/patch"
chmod +x "$work/fake-patch/patch"
printf '#!/bin/sh\necho "/usr/bin/ld: final link failed: No space left on device" >&2\necho "collect2: error: ld returned 1 exit status" >&2\nexit 1\n' \
    >"$work/fake-link/c++"
chmod +x "$work/fake-link/c++"
printf 'not a program\n' >"$work/not-executable/c++"

# case: PATH prefix, compiler, the line expected on standard error
cases=(
    "$work/fake-patch|$compiler|exited 0 but left main.cpp unchanged"
    "|$work/fake-link/c++|without an error in the changed copy: /usr/bin/ld: final link failed: No space left on device"
    "|$work|the compiler $work is not a program"
    "|$work/not-executable/c++|could not be run"
)
number=0
for case in "${cases[@]}"; do
    IFS='|' read -r prefix program expected <<<"$case"
    number=$((number + 1))
    status=0
    PATH="${prefix:+$prefix:}$PATH" "$cmake" -DNAME=1-hello "-DCOMPILER=$program" \
        "-DMAIN=$main" "-DDIR=$work/run-$number" -P "$here/exercise.cmake" >"$work/out" 2>"$work/err" || status=$?
    ((status != 0)) || fail "case $number: exercise-1-hello exited 0 with a fault of its tools:" "$(cat "$work/out")"
    grep '^exercise-1-hello: ' "$work/err" | grep -qF -- "$expected" ||
        fail "case $number: standard error does not name the cause ($expected):" "$(cat "$work/err")"
    ! grep -q 'does not compile' "$work/out" ||
        fail "case $number: a fault of the tools shown as a compile error:" "$(cat "$work/out")"
    # The run's own folder is gone; only the lock stays.
    [[ ! -d $work/run-$number || -z $(find "$work/run-$number" -mindepth 1 -name 'run-*') ]] ||
        fail "case $number: the run's folder was left"
done

# Three runs at once, into one folder: each its own folder, each the outcome.
for run in 1 2 3; do
    "$cmake" -DNAME=7-by-value-copyable "-DCOMPILER=$compiler" "-DMAIN=$main" "-DDIR=$work/shared" \
        -P "$here/exercise.cmake" >"$work/shared-$run.txt" 2>&1 &
done
for run in 1 2 3; do
    wait -n || fail "a run at the same time as others failed:" "$(cat "$work"/shared-*.txt)"
done
for run in 1 2 3; do
    cmp "$work/shared-$run.txt" "$here/7-by-value-copyable/c++17.txt" ||
        fail "run $run at the same time as others showed another outcome:" "$(cat "$work/shared-$run.txt")"
done

# apply-patch.cmake in a folder of someone else's: afterwards it holds what
# it held, untouched, and the output and the lock alone besides.
mkdir -p "$work/beside/apply/keep" "$work/beside/run-keep"
echo notes >"$work/beside/apply/keep/notes.txt"
echo theirs >"$work/beside/run-keep/main.cpp"
echo theirs >"$work/beside/patch.txt"
held() { (cd "$1" && find . -mindepth 1 -printf '%y %p\n' && find . -type f -exec cksum {} +) | sort; }
before=$(held "$work/beside")
"$cmake" "-DMAIN=$main" "-DPATCH=$here/1-hello/change.patch" \
    "-DOUTPUT=$work/beside/main.cpp" -P "$here/apply-patch.cmake"
[[ -f $work/beside/main.cpp ]] || fail "apply-patch.cmake did not write its output"
rm "$work/beside/main.cpp" "$work/beside/cmake.lock"
after=$(held "$work/beside")
[[ $after == "$before" ]] ||
    fail "apply-patch.cmake changed the folder beside its output, besides the output and the lock:" \
        "$(diff <(echo "$before") <(echo "$after"))"
echo "the learner's command names each fault of its tools, and runs at once do not collide"
