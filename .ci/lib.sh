# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by CI's scripts: strict shell settings, the top of the clone as the
# working directory, and a scratch folder removed on exit.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Ends the script as failed; the lines say why.
fail() {
    printf '%s\n' "$@" >&2
    exit 1
}
