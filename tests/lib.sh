# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by every script of number-swap (tests, checks, CI, exercises, the
# benchmark), as its first command but for its own usage: strict shell
# settings, a scratch folder removed on exit, and the ways a script ends
# early, one rule for all of them; for the checks of the built files, which
# then read the facts CMake wrote for their build, how to run the program.
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Ends the script as failed; the lines say why.
fail() {
    printf '%s\n' "$@" >&2
    exit 1
}

# A test that cannot run here is skipped (status 77), never passed; where
# NUMBER_SWAP_STRICT_CHECKS=1, as in CI, it fails instead. Its reason, $1,
# says what would bring it: the test run's last lines (after-tests.sh) list
# each skipped test with it.
skip() {
    [[ ${NUMBER_SWAP_STRICT_CHECKS:-} != 1 ]] || fail "$1"
    echo "skipped: $1"
    exit 77
}

# The arguments of script $1 that runs the learner's command, as in
#   $1 --compiler PATH -- CMAKE
# (the rest of the arguments), into compiler and cmake.
# shellcheck disable=SC2034
compiler_and_cmake() {
    local script=$1 usage="usage: $1 --compiler PATH -- CMAKE"
    shift
    compiler=''
    while (($#)); do
        case $1 in
        --compiler) compiler=${2:?$usage} && shift 2 ;;
        --) shift && break ;;
        *) fail "$script: unknown argument $1" "$usage" ;;
        esac
    done
    [[ -n $compiler && $# == 1 ]] || fail "$usage"
    cmake=$1
}

# A clone of the committed sources of clone $1 in $2, with $1's tools
# (tools/ and exercises/refresh-patches.sh) committed over them by $3, so
# that a test runs the tools under test on the sources as committed.
clone_with_tools() {
    local tool
    git clone -q "$1" "$2"
    for tool in "$1"/tools/*; do
        [[ ! -f $tool ]] || cp "$tool" "$2/tools/"
    done
    cp "$1/exercises/refresh-patches.sh" "$2/exercises/"
    git -C "$2" add -A tools exercises
    git -C "$2" diff --cached --quiet ||
        git -C "$2" -c user.name="$3" -c user.email="$3@invalid" commit -qm "the tools under test"
}

# Copies the files of clone $1 into the folder $2, which it makes, as the
# tools take them from a clone: untracked ones too, not those git ignores.
copy_clone_files() {
    local name files=()
    while IFS= read -r -d '' name; do
        [[ -f $1/$name ]] && files+=("$name")
    done < <(git -C "$1" ls-files -z --cached --others --exclude-standard)
    mkdir -p "$2"
    (cd "$1" && cp -p --parents -t "$2" -- "${files[@]}")
}

# Each tool must be installed: a command, or COMMAND:PACKAGE where Debian's
# package that has it goes by another name.
need() {
    local tool
    for tool; do
        command -v "${tool%%:*}" >/dev/null ||
            skip "${tool%%:*} is not installed (Debian's package ${tool##*:})"
    done
}

# The value that toolchain file $2 sets for $1 on a line of its own, as
# `set(NAME VALUE)`: each Linux toolchain file states its facts so.
toolchain_fact() { sed -n "s/^set($1 \([^ )]*\))\$/\1/p" "$2"; }

# Runs a program built for the target machine: through the emulator when it
# is another architecture's. emulator and expected_output come from the facts
# file that the check has read.
# shellcheck disable=SC2154
run_target() { "${emulator[@]}" "$@"; }

# The program $1 must print exactly the expected four lines and exit 0.
# shellcheck disable=SC2154
prints_the_lines() {
    local status=0
    run_target "$1" >"$work/out" || status=$?
    ((status == 0)) || fail "$1 exited with status $status"
    cmp "$work/out" "$expected_output" || fail "$1 does not print the expected lines"
}
