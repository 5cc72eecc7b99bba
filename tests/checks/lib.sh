# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by each check of the built files as `source lib.sh "$@"`: the
# check's first argument is the facts file that CMake wrote for this build,
# any others are its own. Gives the facts, a scratch folder, and fail, skip
# and need (tests/lib.sh).
set -euo pipefail
# shellcheck source=../lib.sh
source "${BASH_SOURCE%/*}/../lib.sh"
# shellcheck source=facts.sh.in
source "$1"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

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
