#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# Regenerates the lesson's page into a scratch file and fails, naming the
# command that regenerates it, when docs/index.html differs.
#
# usage: current.sh TOP PYTHON COMMAND [NAME=VALUE...]
# COMMAND is the one that regenerates docs/index.html, as the failure names
# it; NAME=VALUE are passed to generate.py.
source "${BASH_SOURCE%/*}/../tests/lib.sh"
top=$1 python=$2 command=$3
shift 3
here=${BASH_SOURCE%/*}
need gdb g++ clang++ patch "$python"

"$python" -B "$here/generate.py" "$top" "$work/index.html" "$@" || fail "current.sh: the page could not be generated"
# The page is a few long lines: cmp says where it first differs.
if ! cmp "$top/docs/index.html" "$work/index.html"; then
    fail "current.sh: docs/index.html is not what main.cpp and exercises/ give; regenerate it with: $command"
fi
echo "docs/index.html is current"
