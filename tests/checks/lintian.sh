#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# lintian, every tag of every level, overrides or not: it must find nothing,
# and it must have run (it fails, for example, on a package it cannot read).
source "${BASH_SOURCE%/*}/../lib.sh"
# shellcheck source=facts.sh.in
source "$1"
need lintian

status=0
lintian --pedantic --display-info --display-experimental --no-override "$deb" \
    >"$work/tags" 2>"$work/errors" || status=$?
((status == 0)) || fail "lintian exited with status $status:" "$(cat "$work/tags" "$work/errors")"
[[ ! -s $work/tags ]] || fail "$(cat "$work/tags")"
echo "lintian: no tags for $deb"
