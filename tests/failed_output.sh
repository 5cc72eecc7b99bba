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

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix='number-swap: write error on standard output: '

# The number of the program's close of descriptor 1 among the closes of
# process $2... as strace -f shows them, which the dynamic loader's and the
# shell's closes come before.
close_number() {
    strace -f -qq -o "$work/closes" -e trace=close "$@" >/dev/null
    awk '/close\(/ { n++ } /close\(1\)/ { print n; exit }' "$work/closes"
}

close_fails() {
    local n status err error message
    n=$(close_number "$exe")
    [[ -n $n ]] || fail "the program never closes standard output; its closes:
$(cat "$work/closes")"

    # EIO, and 524 (ENOTSUPP, which NFS can return), for which the C library
    # has no message.
    for error in 'EIO Input/output error' '524 Unknown error 524'; do
        message=${error#* } error=${error%% *} status=0
        strace -qq -o /dev/null -e trace=close -e inject=close:error="$error":when="$n" \
            "$exe" >"$work/out" 2>"$work/err" || status=$?
        err=$(cat "$work/err")
        ((status == 1)) || fail "with close(1) failing with $error: status $status, expected 1; stderr: $err"
        cmp -s "$work/out" "$expected" ||
            fail "with close(1) failing, the four lines did not all come before the close"
        [[ $err == "${prefix}$message" && $(wc -l <"$work/err") -eq 1 ]] ||
            fail "with close(1) failing with $error, stderr is not the one error line: $err"
        echo "close(1), close number $n, failing with $error: status 1, one error line"
    done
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
    local line variant target inject kib status writes want n refused=0 normal=0
    local -A wants targets injects statuses
    # shellcheck disable=SC2016 # the inner shell expands $1 and $2
    n=$(close_number sh -c 'ulimit -v "$1" && exec "$2"' sh unlimited "$exe")
    [[ -n $n ]] || fail "the program never closes standard output"
    # Each variant: where the output goes, what strace makes fail, the status,
    # and the writes, each line one write, taken whole. 524 is ENOTSUPP, for
    # which the C library has no message and makes one on the heap.
    targets=([file]=$work/out [full]=/dev/full [write-524]=$work/out [close-524]=$work/out)
    injects=([file]=none [full]=none [write-524]=write:error=524:when=1..4
        [close-524]=close:error=524:when=$n)
    statuses=([file]=0 [full]=1 [write-524]=1 [close-524]=1)
    while IFS= read -r line; do
        wants[file]+=$(shown_write 1 "$line")$'\n'
        wants[full]+=$(shown_write 1 "$line" '-1 ENOSPC (No space left on device)')$'\n'
        wants[write-524]+=$(shown_write 1 "$line" '-1 ENOTSUPP (Unknown error 524) (INJECTED)')$'\n'
    done <"$expected"
    wants[close-524]=${wants[file]}$(shown_write 2 "${prefix}Unknown error 524")$'\n'
    wants[full]+=$(shown_write 2 "${prefix}No space left on device")$'\n'
    wants[write-524]+=$(shown_write 2 "${prefix}Unknown error 524")$'\n'

    for ((kib = 1024; kib <= 8192; kib += 32)); do
        for variant in file full write-524 close-524; do
            target=${targets[$variant]} inject=() status=0
            [[ ${injects[$variant]} == none ]] || inject=(-e inject="${injects[$variant]}")
            # The group takes the shell's own note of a run ended by a signal.
            {
                # shellcheck disable=SC2016 # the inner shell expands $1 and $2
                strace -f -qq -s 256 -e signal=none -e trace=execve,write,close "${inject[@]}" \
                    -o "$work/log" sh -c 'ulimit -v "$1" && exec "$2"' sh "$kib" "$exe" \
                    >"$target" 2>"$work/err" || status=$?
            } 2>/dev/null
            writes=$(program_writes "$work/log")$'\n'
            run="ulimit -v $kib, $variant: status $status"
            ((status != 134)) || fail "$run (aborted); its writes:"$'\n'"$writes"
            if [[ $writes != *'write(1,'* ]]; then
                ((status != 0)) || fail "$run, but nothing was written"
                refused=1
                continue
            fi
            ((status == statuses[$variant])) || fail "$run, expected ${statuses[$variant]}"
            if [[ $variant == file || $variant == close-524 ]]; then
                cmp -s "$target" "$expected" || fail "$run, but the output differs"
            fi
            [[ $variant != file ]] || ((kib < 8192)) || normal=1
            want=${wants[$variant]}
            [[ $writes == "$want" ]] ||
                fail "$run; its writes, then the expected ones:"$'\n'"$writes---"$'\n'"$want"
        done
    done
    # A sweep whose limits never stopped the program, or never let it run,
    # proves nothing.
    ((refused)) || fail "every run got as far as writing: the limits were never applied"
    ((normal)) || fail "the program did not run normally with the largest limit"
    echo "every limit from 1024 to 8192 KiB in 32 KiB steps, output to a file, to /dev/full," \
        "and with write(1) or close(1) failing with 524: whole lines or no start"
}

case $check in
close-fails) close_fails ;;
memory-short) memory_short ;;
esac
