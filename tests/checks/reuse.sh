#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# Every file says who holds its copyright and under which license, as REUSE
# asks.
source "${BASH_SOURCE%/*}/../lib.sh"
# shellcheck source=facts.sh.in
source "$1"
need reuse

cd "$source_dir"
reuse lint
