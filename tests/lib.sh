# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by the scripts that test and check number-swap: the ways a script
# ends early, one rule for all of them.

# Ends the script as failed; the lines say why.
fail() {
    printf '%s\n' "$@" >&2
    exit 1
}

# A test that cannot run here is skipped (status 77), never passed; where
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
