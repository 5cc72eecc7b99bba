#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# Every Python command (a file that runs main when run as a program) answers
# --help with its usage and status 0, as argparse gives it, under Debian's
# python3; one whose modules this machine lacks is named and skipped.
source "${BASH_SOURCE%/*}/../lib.sh"
# shellcheck source=facts.sh.in
source "$1"
python=/usr/bin/python3
[[ -x $python ]] || skip "Debian's /usr/bin/python3 is not installed"

cd "$source_dir"
mapfile -t commands < <(grep -lx 'if __name__ == "__main__":' -- *.py */*.py */*/*.py tools/* 2>/dev/null)
((${#commands[@]} > 0)) || fail "python-help: no Python command found in $source_dir"
faults=() missing=()
for command in "${commands[@]}"; do
    status=0
    (cd "${command%/*}" && "$python" -B "${command##*/}" --help) >"$work/out" 2>"$work/err" || status=$?
    if grep -q '^ModuleNotFoundError: ' "$work/err"; then
        missing+=("$command: $(sed -n 's/^ModuleNotFoundError: //p' "$work/err")")
    elif ((status != 0)) || [[ $(head -n 1 "$work/out") != "usage: "* ]]; then
        faults+=("$command --help: status $status, not a usage: $(head -n 3 "$work/out" "$work/err")")
    else
        echo "$command: $(head -n 1 "$work/out")"
    fi
done
((${#faults[@]} == 0)) || fail "${faults[@]}"
((${#missing[@]} == 0)) || skip "$(printf '%s; ' "${missing[@]}")"
