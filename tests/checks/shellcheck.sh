#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# Every shell script passes shellcheck: the tests and checks, the exercises'
# scripts, the copies' tools' tests, CI's scripts, the bench, the lesson page's tests.
source "${BASH_SOURCE%/*}/../lib.sh"
# shellcheck source=facts.sh.in
source "$1"
need shellcheck

cd "$source_dir"
shellcheck -x -P SCRIPTDIR tests/*.sh tests/checks/*.sh tests/copies/*.sh exercises/*.sh .ci/* bench/*.sh page/*.sh
