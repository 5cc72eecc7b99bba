# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by each check of the built files as `source lib.sh "$@"`: the
# check's first argument is the facts file that CMake wrote for this build,
# any others are its own. Gives the facts, a scratch folder, and the two ways
# a check ends early.
set -euo pipefail
# shellcheck source=facts.sh.in
source "$1"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Ends the check as failed; the lines say why.
fail() {
    printf '%s\n' "$@" >&2
    exit 1
}

# A check that cannot run here is skipped (status 77), never passed; where
# NUMBER_SWAP_STRICT_CHECKS=1, as in CI, it fails instead.
skip() {
    [[ ${NUMBER_SWAP_STRICT_CHECKS:-} != 1 ]] || fail "$1"
    echo "skipped: $1"
    exit 77
}

# Each tool must be installed.
need() {
    local tool
    for tool; do
        command -v "$tool" >/dev/null || skip "$tool is not installed"
    done
}

# The C++ sources, for the checks of the sources themselves.
# shellcheck disable=SC2034 # used by the checks that source this file
cxx_sources=("$source_dir"/main.cpp "$source_dir"/tests/*.cpp "$source_dir"/cmake/probes/*.cpp)

# Runs a program built for the target machine: through the emulator when it
# is another architecture's.
run_target() { "${emulator[@]}" "$@"; }

# The program $1 must print exactly the expected four lines and exit 0.
prints_the_lines() {
    local status=0
    run_target "$1" >"$work/out" || status=$?
    ((status == 0)) || fail "$1 exited with status $status"
    cmp "$work/out" "$expected_output" || fail "$1 does not print the expected lines"
}
