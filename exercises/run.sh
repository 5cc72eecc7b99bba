#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# Checks one exercise: applies PATCH to a copy of main.cpp, builds it as the
# project builds main.cpp, and compares what happens with OUTCOME. Exit 0 if it matches, 1 if not, 77 if this machine cannot
# tell (no patch tool, no key words for this compiler, no sanitizer runtime).
#
# usage: run.sh OUTCOME PATCH MAIN_CPP WORK_DIR COMPILER_ID CXX LINK_OPTIONS COMPILE_OPTIONS...
# Each options argument is a ;-separated list, as CMake passes one; the
# caller hands over the project's own, read from its targets.
#
# The outcome file has one key and its value a line; # starts a comment:
#   error ID TEXT  a compile error is expected; with compiler ID (CMake's
#                  CMAKE_CXX_COMPILER_ID) its messages contain TEXT
#   flags ...      more compiler flags for this exercise, after the project's
#   sanitize       also the sanitizer flags of the sanitize build, which the
#                  caller hands over in NUMBER_SWAP_SANITIZE_FLAGS (;-separated)
#   env VAR=VALUE  set for the run
#   status N       the run's exit status
#   out TEXT       the next line of standard output (no out: none at all)
#   err TEXT       standard error contains TEXT
#   err-of ID TEXT with compiler ID, standard error contains TEXT
set -uo pipefail

outcome=$1 patch_file=$2 main=$3 work=$4 compiler_id=$5 cxx=$6
IFS=';' read -ra link <<<"$7"
shift 7
name=${outcome##*/} name=${name%.outcome}
# Plain quotes and untranslated messages, whatever the caller's locale.
export LC_ALL=C

# Status 77 tells CTest the exercise was skipped; in CI's strict mode nothing
# may be skipped.
# shellcheck source=../tests/lib.sh
source "${BASH_SOURCE%/*}/../tests/lib.sh"
need patch

errors=() extra=() sanitize=() envs=() keys=() status=0 expected=''
while IFS= read -r line; do
    key=${line%% *} value=${line#* }
    case $key in
    '#'* | '') ;;
    error)
        compile_error=1
        [[ ${value%% *} == "$compiler_id" ]] && errors+=("${value#* }")
        ;;
    flags) read -ra extra <<<"$value" ;;
    env) envs+=("$value") ;;
    status) status=$value ;;
    out) expected+=$value$'\n' ;;
    err) keys+=("$value") ;;
    err-of) [[ ${value%% *} == "$compiler_id" ]] && keys+=("${value#* }") ;;
    sanitize) IFS=';' read -ra sanitize <<<"${NUMBER_SWAP_SANITIZE_FLAGS:?}" ;;
    *)
        echo "$outcome: unknown key: $key"
        exit 1
        ;;
    esac
done <"$outcome"
if [[ -n ${compile_error:-} && ${#errors[@]} -eq 0 ]]; then
    skip "the outcome names no compile error of $compiler_id"
fi

rm -rf "$work" && mkdir -p "$work" && cp "$main" "$work/main.cpp" || exit 1
# No fuzz: a patch whose context has changed must be refreshed and looked at.
if ! out=$(patch -p1 --forward --fuzz=0 --no-backup-if-mismatch --reject-file=- -d "$work" \
    <"$patch_file" 2>&1); then
    echo "${patch_file##*/} no longer applies to $main:"
    echo "$out"
    echo "Refresh it with exercises/refresh.sh (see exercises/README.md)."
    exit 1
fi

# The project's flags, then the exercise's own; link options after the source.
compile=("$cxx")
for list in "$@"; do
    IFS=';' read -ra flags <<<"$list"
    for flag in ${flags[@]+"${flags[@]}"}; do
        [[ -n $flag ]] && compile+=("$flag")
    done
done
compile+=(${extra[@]+"${extra[@]}"} ${sanitize[@]+"${sanitize[@]}"} "$work/main.cpp" -o "$work/number-swap"
    ${link[@]+"${link[@]/#LINKER:/-Wl,}"})
echo "${compile[*]}"

if [[ -n ${compile_error:-} ]]; then
    if "${compile[@]}" 2>"$work/compiler.txt"; then
        echo "$name: expected a compile error, but main.cpp compiled"
        exit 1
    fi
    for text in "${errors[@]}"; do
        grep -qF -- "$text" "$work/compiler.txt" || {
            cat "$work/compiler.txt"
            echo "$name: the compiler's messages lack: $text"
            exit 1
        }
    done
    echo "$name: the compile error, as expected"
    exit 0
fi

if ! "${compile[@]}" 2>"$work/compiler.txt"; then
    cat "$work/compiler.txt"
    if grep -qE 'cannot find .*(lsan|asan|ubsan|clang_rt)' "$work/compiler.txt"; then
        skip "this compiler has no runtime for the sanitizer"
    fi
    echo "$name: expected to compile, but did not"
    exit 1
fi

got=0
env ${envs[@]+"${envs[@]}"} "$work/number-swap" >"$work/stdout.txt" 2>"$work/stderr.txt" ||
    got=$?
if grep -q 'LeakSanitizer has encountered a fatal error' "$work/stderr.txt"; then
    cat "$work/stderr.txt"
    skip "LeakSanitizer cannot run here"
fi
failed=0
((got == status)) || {
    echo "$name: exit status $got, expected $status"
    failed=1
}
diff -u --label expected --label 'standard output' <(printf '%s' "$expected") \
    "$work/stdout.txt" || failed=1
for text in ${keys[@]+"${keys[@]}"}; do
    grep -qF -- "$text" "$work/stderr.txt" || {
        echo "$name: standard error lacks: $text"
        failed=1
    }
done
if ((failed)); then
    echo "standard error:"
    cat "$work/stderr.txt"
    exit 1
fi
echo "$name: the outcome, as expected"
