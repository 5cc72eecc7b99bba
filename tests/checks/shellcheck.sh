#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# Every shell script passes shellcheck: the checks, CI's scripts, the bench.
source "${BASH_SOURCE%/*}/lib.sh" "$@"
need shellcheck

cd "$source_dir"
shellcheck -x -P SCRIPTDIR tests/checks/*.sh .ci/* bench/*.sh
