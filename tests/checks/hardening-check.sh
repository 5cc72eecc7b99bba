#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# Debian's hardening-check on the dynamically linked program. Fortification
# is left out: the program calls no function that has a checked form.
source "${BASH_SOURCE%/*}/../lib.sh"
# shellcheck source=facts.sh.in
source "$1"
need hardening-check:devscripts

# It exits non-zero for any feature it does not find, so its lines decide.
report=$(hardening-check "$executable" || true)
for feature in 'Position Independent Executable' 'Stack protected' \
    'Read-only relocations' 'Immediate binding'; do
    grep -qx " $feature: yes" <<<"$report" || fail "$feature: not found" "$report"
done
echo "$report"
