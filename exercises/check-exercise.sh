#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# Checks one exercise as one standard against its outcome files: runs the
# program that the build made of its changed copy of main.cpp, and the
# learner's command (exercise.cmake), and compares both with STEM/c++NN.txt
# and stderr-holds.txt, or, where it does not compile, the learner's first
# error with STEM/c++NN.COMPILER.first-error.txt. Also that the changed
# copy's comments stay true of its code. Exit 0 if all match, 1 if not, 77
# if this machine cannot tell (no patch or git, no outcome of this compiler,
# no sanitizer runtime).
#
# usage: check-exercise.sh --exercise STEM --standard NN --compiler NAME
#          (--program PATH | --does-not-compile | --no-sanitizer-runtime)
#          --build-log PATH --build-status PATH --source PATH
#          [--environment VAR=VALUE]...
#          [--other-library] -- CMAKE LEARNER_ARGUMENTS...
# COMPILER is g++ or clang++ (or CMake's id for another); the program, or
# why there is none, is what the exercise's exercise.json and this compiler
# make of this standard. BUILD_LOG holds exercises-build's messages of its
# build, or of SOURCE's, the changed copy, where there is none, and
# BUILD_STATUS that build's exit status. After --,
# the command of the target exercise-STEM before its -DDIR and -P, which
# this adds, with the -DMAIN of the main.cpp that SOURCE was made from. --other-library: the build's flags choose another C++ library
# (libc++), whose headers' notes differ: of a first error, only the lines
# about main.cpp are compared.
source "$(dirname "${BASH_SOURCE[0]}")/../tests/lib.sh"

usage="usage: check-exercise.sh --exercise STEM --standard NN --compiler NAME (--program PATH | --does-not-compile | --no-sanitizer-runtime) --build-log PATH --build-status PATH --source PATH [--environment VAR=VALUE]... [--other-library] -- CMAKE ARGUMENTS..."
name='' standard='' compiler='' program='' build='' build_log='' build_status='' source='' environment=() library=same
while (($#)); do
    case $1 in
    --exercise | --standard | --compiler | --program | --build-log | --build-status | --source | --environment)
        (($# > 1)) || fail "check-exercise.sh: $1 needs a value" "$usage"
        case $1 in
        --exercise) name=$2 ;;
        --standard) standard=$2 ;;
        --compiler) compiler=$2 ;;
        --program) program=$2 build=compiles ;;
        --build-log) build_log=$2 ;;
        --build-status) build_status=$2 ;;
        --source) source=$2 ;;
        --environment) environment+=("$2") ;;
        esac
        shift 2
        ;;
    --does-not-compile | --no-sanitizer-runtime) build=${1#--} && shift ;;
    --other-library) library=other && shift ;;
    --) shift && break ;;
    *) fail "check-exercise.sh: unknown argument $1" "$usage" ;;
    esac
done
for value in name standard compiler build build_log build_status source; do
    [[ -n ${!value} ]] || fail "check-exercise.sh: no ${value//_/-} given" "$usage"
done
(($#)) || fail "check-exercise.sh: no learner's command after --" "$usage"
here=${BASH_SOURCE%/*}
folder=$here/$name
outcome=c++$standard
# Where the outcome changed on purpose, the one command that rewrites it.
rewrite="where that change is on purpose, tools/update-copies rewrites the outcome files"
# Plain quotes and untranslated messages, whatever the caller's locale, as
# the outcome files were written.
export LC_ALL=C

# apply-patch.cmake takes git apply where patch is missing.
command -v patch >/dev/null || need git

# The outcome files agree with exercise.json: a run where it compiles, first
# errors where it does not.
runs=0
[[ -f $folder/$outcome.txt ]] && runs=1
errors=("$folder/$outcome".*.first-error.txt)
[[ -f ${errors[0]} ]] || errors=()
if [[ $build == does-not-compile ]]; then
    ((!runs && ${#errors[@]})) ||
        fail "exercises/$name: exercise.json says it does not compile as C++$standard, but its outcome files are a run ($outcome.txt) or none: run tools/update-copies"
else
    ((runs && !${#errors[@]})) ||
        fail "exercises/$name: exercise.json says it compiles as C++$standard, but its outcome files are not one $outcome.txt: run tools/update-copies"
fi

# The messages of exercises-build's build, where it failed or made nothing:
# a file left from an earlier build is not today's.
build_messages() {
    cat "$build_log" 2>/dev/null || echo "$name: no $build_log: exercises-build has not run"
}
status=$(cat "$build_status" 2>/dev/null) || status=''
[[ $status == 0 ]] || {
    build_messages
    fail "$name: exercises-build's build of it failed (status ${status:-none}), as its messages above say"
}
made() {
    [[ -e $1 ]] && return
    build_messages
    fail "$name: $2"
}
# apply-patch.cmake's line in the log says what to do: restore main.cpp, or
# refresh the patch.
made "$source" "the changed copy of main.cpp was not made, as the build's messages above say"
run_outcome=()
((runs)) && run_outcome=(--outcome "$folder/$outcome.txt")
"$here/comments-true.sh" --exercise "$name" --source "$source" ${run_outcome[@]+"${run_outcome[@]}"}

[[ $build == no-sanitizer-runtime ]] && skip "this compiler has no runtime for the sanitizer"

# The learner's one command, exercise-STEM's, in a folder of this test's own.
learner=$work/learner
"$@" "-DDIR=$learner" -P "$here/exercise.cmake" >"$work/learner.txt" 2>&1 || {
    cat "$work/learner.txt"
    fail "$name: the command of exercise-$name failed"
}
# It shows the same outcome: each line of the file, in its order, among the
# lines it prints.
learner_shows() {
    local text at=0 line
    local -a wanted shown
    mapfile -t wanted <"$1"
    mapfile -t shown <"$work/learner.txt"
    for text in "${wanted[@]}"; do
        while ((at < ${#shown[@]})); do
            line=${shown[at]}
            ((at += 1))
            [[ $line == "$text" ]] && continue 2
        done
        cat "$work/learner.txt"
        fail "$name: the command exercise-$name does not show, in the order of $1: $text"
    done
}
# Standard error holds each line of stderr-holds.txt.
holds() {
    [[ -f $folder/stderr-holds.txt ]] || return 0
    local text
    while IFS= read -r text; do
        grep -qF -- "$text" "$1" || {
            cat "$1"
            fail "$name: $2's standard error lacks: $text"
        }
    done <"$folder/stderr-holds.txt"
}

if [[ $build == does-not-compile ]]; then
    expected=$folder/$outcome.$compiler.first-error.txt
    [[ -f $expected ]] || skip "exercises/$name has no first error of $compiler as C++$standard: tools/update-copies writes it"
    [[ -f $learner/$outcome.first-error.txt ]] ||
        fail "$name: expected a compile error as C++$standard, but exercise-$name compiled it"
    got=$learner/$outcome.first-error.txt
    if [[ $library == other ]]; then
        # Two empty sides would agree on nothing.
        grep '^main\.cpp:' "$expected" >"$work/expected.txt" ||
            fail "$name: $expected has no line about main.cpp to compare; $rewrite"
        grep '^main\.cpp:' "$got" >"$work/got.txt" || true
        expected=$work/expected.txt got=$work/got.txt
    fi
    diff -u --label "$expected" --label "exercise-$name's first error" "$expected" "$got" ||
        fail "$name: the first error differs from $expected; $rewrite"
    learner_shows "$expected"
    echo "$name: the compile error of $expected, from exercise-$name"
    exit 0
fi

made "$program" "expected to compile as C++$standard, but did not"
expected=$folder/$outcome.txt
# Through the shell, as exercise.cmake runs it: a signal's status is 128 + N.
sh -c 'env "$@"; echo "exit status $?"' sh ${environment[@]+"${environment[@]}"} "$program" \
    >"$work/stdout.txt" 2>"$work/stderr.txt"
if grep -q 'LeakSanitizer has encountered a fatal error' "$work/stderr.txt"; then
    cat "$work/stderr.txt"
    skip "LeakSanitizer cannot run here: it stops under a tracer (gdb, strace) and where ptrace is not allowed"
fi
for run in "the build's program:$work/stdout.txt:$work/stderr.txt" \
    "exercise-$name:$learner/$outcome.txt:$learner/$outcome.stderr.txt"; do
    IFS=: read -r who stdout stderr <<<"$run"
    diff -u --label "$expected" --label "$who" "$expected" "$stdout" || {
        echo "standard error:"
        cat "$stderr"
        fail "$name: the run of $who differs from $expected; $rewrite"
    }
    holds "$stderr" "$who"
done
learner_shows "$expected"
echo "$name: the run of $expected, from the build's program and exercise-$name"
