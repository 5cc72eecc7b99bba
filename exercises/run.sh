#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# Checks one exercise against its section of README.md: runs the program that
# the build made of its patched copy of main.cpp, or, where it does not
# compile, the learner's command, and compares the compiler's messages, or the
# run, with the blocks of the section's Outcome. Exit 0 if they match, 1 if
# not, 77 if this machine cannot tell (no patch or git, no message of this
# compiler on the page, no sanitizer runtime).
#
# usage: run.sh NAME STANDARD COMPILER EXPECTED PROGRAM BUILD_LOG SOURCE
#               WARNINGS SHOWN_OPTIONS ENVIRONMENT CMAKE LEARNER_ARGUMENTS...
# EXPECTED is what exercises/CMakeLists.txt says of this build: compiles
# (PROGRAM is the build's program), does-not-compile or no-sanitizer-runtime
# (PROGRAM is -); the page must say the same. BUILD_LOG holds the messages of
# exercises-build's build of PROGRAM, or of SOURCE where there is none.
# SOURCE is the patched copy of
# main.cpp; WARNINGS (;-separated), the options with which exercise-NAME
# compiles, which every build command of the page must have;
# STANDARD is c++NN, COMPILER g++ or clang++ (or CMake's id for another);
# SHOWN_OPTIONS (;-separated) must appear in the section's build commands;
# ENVIRONMENT (;-separated VAR=VALUE) is set for the run; CMAKE and
# LEARNER_ARGUMENTS, the target exercise-NAME's command before its -DDIR and
# -P exercise.cmake, which this adds.
#
# An Outcome's blocks open with ```text and words that say what they hold:
#   output       standard output exactly, then the line "exit status N"; a link
#                to ../tests/expected_output.txt stands for its lines before
#   stderr       lines that standard error contains
#   (neither)    it does not compile; lines that the compiler's messages contain
# and which builds they are for: g++ or clang++, c++NN (none: every build).
source "$(dirname "${BASH_SOURCE[0]}")/../tests/lib.sh"

name=$1 standard=$2 compiler=$3 expected_build=$4 executable=$5 build_log=$6 source=$7
IFS=';' read -ra warnings <<<"$8"
IFS=';' read -ra shown <<<"$9"
IFS=';' read -ra environment <<<"${10}"
cmake=${11}
shift 11
here=${BASH_SOURCE%/*}
page=$here/README.md
# Plain quotes and untranslated messages, whatever the caller's locale.
export LC_ALL=C

# apply.cmake takes git apply where patch is missing.
command -v patch >/dev/null || need git

# Every build command of the page, its how-to too, compiles as exercise-NAME
# does, and runs the program only when the build worked, not the last
# program that was built.
while IFS= read -r line; do
    [[ $line == *' -o number-swap'* ]] || continue
    [[ $line == *' -o number-swap && '* ]] ||
        fail "$page: a build command that does not run its program with &&: $line"
    for flag in "${warnings[@]}"; do
        [[ " $line " == *" $flag "* ]] ||
            fail "$page: a build command without $flag, with which exercise-NAME compiles: $line"
    done
done <"$page"

# The section is the one that links the patch: its build commands, the
# blocks before its Outcome; the Outcome's blocks.
state=before found=0 commands=' ' messages=() keys=() expected='' compile_error=0 runs=0
while IFS= read -r line; do
    [[ $line == '## '* ]] && ((found)) && break
    [[ $line == *"]($name.patch)"* ]] && found=1
    ((found)) || continue
    case $state:$line in
    before:'```') state=build ;;
    build:'```') state=before ;;
    build:*) commands+="$line " ;;
    before:'<details><summary>Outcome</summary>') state=outcome ;;
    outcome:'</details>') state=after ;;
    outcome:'```text'*)
        # ours: for this standard; mine: and for this compiler.
        state=block kind=messages ours=1 mine=1
        for word in ${line#'```text'}; do
            case $word in
            output | stderr) kind=$word ;;
            g++ | clang++) [[ $word == "$compiler" ]] || mine=0 ;;
            c++[0-9][0-9]) [[ $word == "$standard" ]] || ours=0 mine=0 ;;
            *) fail "$page: $name: a block for an unknown build: $line" ;;
            esac
        done
        ((ours)) || continue
        [[ $kind == messages ]] && compile_error=1
        [[ $kind == output ]] && runs=1
        ;;
    outcome:*'](../tests/expected_output.txt)'*) expected+=$(<"$here/../tests/expected_output.txt")$'\n' ;;
    block:'```') state=outcome ;;
    block:*)
        ((mine)) || continue
        case $kind in
        messages) messages+=("$line") ;;
        stderr) keys+=("$line") ;;
        output) expected+=$line$'\n' ;;
        esac
        ;;
    esac
done <"$page"
((found)) || fail "$page: no section links $name.patch"
((compile_error + runs == 1)) ||
    fail "$page: $name: the Outcome needs for a $standard build either an output block or the compiler's messages"
[[ $commands == *" --target exercise-$name "* ]] ||
    fail "$page: $name: no command block before the Outcome has the target exercise-$name"
for option in ${shown[@]+"${shown[@]}"}; do
    [[ $commands == *" $option "* ]] ||
        fail "$page: $name: no build command before the Outcome has $option, which the test's build has"
done

# What exercises/CMakeLists.txt says of this build is what the page says.
if ((compile_error)); then
    page_build=does-not-compile
else
    page_build=compiles
fi
[[ $expected_build == "$page_build" || $expected_build == no-sanitizer-runtime && $page_build == compiles ]] || {
    [[ $page_build == compiles ]] && fix="no FAILS ${standard#c++}" || fix="FAILS ${standard#c++}"
    fail "exercises/CMakeLists.txt: $name: the page says it ${page_build//-/ } as $standard: its number_swap_exercise() needs $fix"
}

# The messages of exercises-build's build, where it made nothing.
built() {
    [[ -e $1 ]] && return
    cat "$build_log" 2>/dev/null || echo "$name: no $build_log: exercises-build has not run"
    fail "$name: $2"
}
# apply.cmake's message, in the log, says what to do: restore main.cpp, or
# refresh the patch.
built "$source" "the patched copy of main.cpp was not made, as the build's messages above say"
# Its comments stay true of its code: none speaks of &B where the code passes
# no &B, nor of an address where swap takes none.
code=$(sed 's|//.*||' "$source")
gone=()
[[ $code == *'&B'* ]] || gone+=('&B')
[[ $code == *'swap(Number* n)'* ]] || gone+=(address)
for word in ${gone[@]+"${gone[@]}"}; do
    ! grep -n "//.*$word" "$source" ||
        fail "$name.patch: a comment above still speaks of $word, which the changed code no longer has"
done

[[ $expected_build == no-sanitizer-runtime ]] && skip "this compiler has no runtime for the sanitizer"

# The learner's one command, exercise-NAME's, in a folder of this test's own.
learner="$work/learner"
"$cmake" "$@" "-DDIR=$learner" -P "$here/exercise.cmake" >"$work/learner.txt" 2>&1 || {
    cat "$work/learner.txt"
    fail "$name: the command of exercise-$name failed"
}
# It shows the same outcome: each of the texts, in their order, within the
# lines it prints.
learner_shows() {
    local text at=0 line
    local -a shown_lines
    mapfile -t shown_lines <"$work/learner.txt"
    for text; do
        while ((at < ${#shown_lines[@]})); do
            line=${shown_lines[at]}
            ((at += 1))
            [[ $line == *"$text"* ]] && continue 2
        done
        cat "$work/learner.txt"
        fail "$name: the command exercise-$name does not show, in the page's order: $text"
    done
}

if ((compile_error)); then
    ((${#messages[@]})) || skip "the page names no message of $compiler for $name as $standard"
    # All the compiler's messages, which the learner's command keeps; with
    # more than one standard, only the one that fails writes them.
    [[ -f $learner/compiler.txt ]] ||
        fail "$name: expected a compile error as $standard, but exercise-$name compiled it"
    for text in "${messages[@]}"; do
        grep -qF -- "$text" "$learner/compiler.txt" || {
            cat "$learner/compiler.txt"
            fail "$name: the compiler's messages lack: $text"
        }
    done
    learner_shows "${messages[@]}"
    echo "$name: the compile error, as the page says, also from exercise-$name"
    exit 0
fi

built "$executable" "expected to compile as $standard, but did not"
status=0
env ${environment[@]+"${environment[@]}"} "$executable" >"$work/stdout.txt" 2>"$work/stderr.txt" || status=$?
if grep -q 'LeakSanitizer has encountered a fatal error' "$work/stderr.txt"; then
    cat "$work/stderr.txt"
    skip "LeakSanitizer cannot run here"
fi
echo "exit status $status" >>"$work/stdout.txt"
failed=0
diff -u --label "$page" --label "$name's run" <(printf '%s' "$expected") "$work/stdout.txt" ||
    failed=1
for text in ${keys[@]+"${keys[@]}"}; do
    grep -qF -- "$text" "$work/stderr.txt" || {
        echo "$name: standard error lacks: $text"
        failed=1
    }
done
if ((failed)); then
    echo "standard error:"
    cat "$work/stderr.txt"
    fail "$name: the run differs from the page"
fi
mapfile -t lines <<<"${expected%$'\n'}"
learner_shows "${lines[@]}"
echo "$name: the run, as the page says, also from exercise-$name"
