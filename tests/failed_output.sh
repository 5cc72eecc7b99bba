#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# Failures of standard output that only a tracer can bring about, run against
# the built program:
#   close-fails   the close of standard output fails (strace injects EIO):
#                 status 1 and the one error line;
#   memory-short  the address space is limited (ulimit -v) from too small to
#                 start up to more than enough, with the output to a file
#                 and to /dev/full: every run fails before it writes, or
#                 writes exactly the four whole lines (and then the one error
#                 line) with the right status. Never an abort, never a line
#                 in pieces.
#
# usage: tests/failed_output.sh close-fails|memory-short EXECUTABLE EXPECTED_OUTPUT
# Without strace it says it is skipped and exits 77, unless
# NUMBER_SWAP_STRICT_CHECKS=1 asks for every check to run.
set -euo pipefail

usage() {
    echo "usage: $0 close-fails|memory-short EXECUTABLE EXPECTED_OUTPUT" >&2
    exit 2
}
[[ $# -eq 3 && ($1 == close-fails || $1 == memory-short) ]] || usage
check=$1
exe=$2
expected=$3
[[ -x $exe ]] || { echo "$0: $exe: not an executable file" >&2; exit 2; }
[[ -r $expected ]] || { echo "$0: $expected: cannot read" >&2; exit 2; }

# shellcheck source=lib.sh
source "${BASH_SOURCE%/*}/lib.sh"
need strace
prefix='number-swap: write error on standard output: '

close_fails() {
    local n status=0 err
    # The dynamic loader closes files of its own first: count to the close
    # of descriptor 1.
    strace -qq -o "$work/closes" -e trace=close "$exe" >/dev/null
    n=$(awk '/^close\(/ { n++ } /^close\(1\)/ { print n; exit }' "$work/closes")
    [[ -n $n ]] || fail "the program never closes standard output; its closes:
$(cat "$work/closes")"

    strace -qq -o /dev/null -e trace=close -e inject=close:error=EIO:when="$n" \
        "$exe" >"$work/out" 2>"$work/err" || status=$?
    err=$(cat "$work/err")
    ((status == 1)) || fail "with close(1) failing: status $status, expected 1; stderr: $err"
    cmp -s "$work/out" "$expected" ||
        fail "with close(1) failing, the four lines did not all come before the close"
    [[ $err == "${prefix}Input/output error" && $(wc -l <"$work/err") -eq 1 ]] ||
        fail "with close(1) failing, stderr is not the one error line: $err"
    echo "close(1), close number $n, failing with EIO: status 1, one error line"
}

# The program's writes to descriptors 1 and 2 as strace shows them, from its
# own execve on (the shell before it writes nothing to either), without the
# process number and the padding before the result.
program_writes() {
    awk -v exe="execve(\"$exe\"" 'index($0, exe) && / = 0$/ { mine = 1; next }
        mine { sub(/^[0-9]+ +/, ""); sub(/\) +=/, ") =") } mine && /^write\([12],/' "$1"
}

# What strace shows of one write of the line $2 to descriptor $1 that returns
# $3, or the length of the line when $3 is left out.
shown_write() {
    local size=$((${#2} + 1))
    printf 'write(%d, "%s\\n", %d) = %s\n' "$1" "$2" "$size" "${3:-$size}"
}

memory_short() {
    local line target kib status writes want want_file want_full run refused=0 normal=0
    # Each line one write, taken whole; to /dev/full, then the error line.
    while IFS= read -r line; do
        want_file+=$(shown_write 1 "$line")$'\n'
        want_full+=$(shown_write 1 "$line" '-1 ENOSPC (No space left on device)')$'\n'
    done <"$expected"
    want_full+=$(shown_write 2 "${prefix}No space left on device")$'\n'

    for ((kib = 1024; kib <= 8192; kib += 32)); do
        for target in "$work/out" /dev/full; do
            status=0
            # The group takes the shell's own note of a run ended by a signal.
            {
                # shellcheck disable=SC2016 # the inner shell expands $1 and $2
                strace -f -qq -s 256 -e signal=none -e trace=execve,write -o "$work/log" \
                    sh -c 'ulimit -v "$1" && exec "$2"' sh "$kib" "$exe" \
                    >"$target" 2>"$work/err" || status=$?
            } 2>/dev/null
            writes=$(program_writes "$work/log")$'\n'
            run="ulimit -v $kib, output to ${target##*/}: status $status"
            ((status != 134)) || fail "$run (aborted); its writes:"$'\n'"$writes"
            if [[ $writes != *'write(1,'* ]]; then
                ((status != 0)) || fail "$run, but nothing was written"
                refused=1
                continue
            fi
            if [[ $target == /dev/full ]]; then
                want=$want_full
                [[ $status == 1 ]] || fail "$run, expected 1"
            else
                want=$want_file
                [[ $status == 0 ]] || fail "$run, expected 0"
                cmp -s "$target" "$expected" || fail "$run, but the output differs"
                ((kib < 8192)) || normal=1
            fi
            [[ $writes == "$want" ]] ||
                fail "$run; its writes, then the expected ones:"$'\n'"$writes---"$'\n'"$want"
        done
    done
    # A sweep whose limits never stopped the program, or never let it run,
    # proves nothing.
    ((refused)) || fail "every run got as far as writing: the limits were never applied"
    ((normal)) || fail "the program did not run normally with the largest limit"
    echo "every limit from 1024 to 8192 KiB in 32 KiB steps: whole lines or no start"
}

case $check in
close-fails) close_fails ;;
memory-short) memory_short ;;
esac
