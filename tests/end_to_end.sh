#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# The end-to-end cases: the built number-swap, run as a shell or a script
# would, natively, under qemu or under Wine. Started normally, in each of
# these ways, it writes exactly the lines of tests/expected_output.txt (with
# CR LF on Windows), nothing on standard error, and exits 0; where the
# program is Linux's and strace is installed, each line is one write:
#   plain               output to a file;
#   arguments           with arguments, which it ignores;
#   empty-environment   with no environment at all;
#   grouping-locale     in a locale that groups digits (LC_ALL=de_DE.UTF-8);
#   root-directory      from the root directory;
#   stdin-closed        with standard input closed;
#   stdin-silent-pipe   with standard input a pipe that nothing writes to.
# Output that cannot be delivered: status 1, and the one error line on
# standard error:
#   disk-full           output to /dev/full;
#   stdout-closed       standard output closed.
# Failures only a tracer brings about, for a program that runs natively:
#   close-fails         the close of standard output fails (EIO, and 524,
#                       which has no message);
#   memory-short        the address space is limited (ulimit -v) from too
#                       small to start up to more than enough, with the
#                       output to a file, to /dev/full, and with write(1) or
#                       close(1) failing with 524: every run fails before it
#                       writes, or writes exactly the expected lines, each
#                       whole (and then the one error line) with the right
#                       status. Never an abort, never a line in pieces.
# Where the output differs from EXPECTED_OUTPUT, either may be wrong, and the
# failure names both; every other failure, once the output is right, is the
# program's.
#
# usage: tests/end_to_end.sh CASE SYSTEM EXPECTED_OUTPUT [EMULATOR...] EXECUTABLE
# SYSTEM is the program's (CMAKE_SYSTEM_NAME: Linux, Windows, ...).
# shellcheck source=lib.sh
source "${BASH_SOURCE%/*}/lib.sh"

usage() {
    echo "usage: $0 CASE SYSTEM EXPECTED_OUTPUT [EMULATOR...] EXECUTABLE" >&2
    exit 2
}
(($# >= 4)) || usage
case_name=$1
system=$2
expected=$3
shift 3
run=("$@")
[[ -r $expected ]] || { echo "$0: $expected: cannot read" >&2; exit 2; }
# A full path, as strace shows the program's execve and as env -i finds it.
run[0]=$(command -v "${run[0]}") || { echo "$0: ${run[0]}: not found" >&2; exit 2; }
exe=${run[0]}
prefix='number-swap: write error on standard output: '
# Windows' C runtime writes in text mode, each newline as CR LF.
newline=$'\n'
[[ $system != Windows ]] || newline=$'\r\n'
fix_output="fix main.cpp, or, if the output is meant to change, tests/expected_output.txt \
(and then run tools/update-copies)"

# The bytes $1 must hold: each line of $2, ended as the program ends lines.
expect_lines() {
    local line
    while IFS= read -r line; do
        printf '%s%s' "$line" "$newline"
    done <"$2" >"$1"
}
expect_lines "$work/expected" "$expected"
line_count=$(($(wc -l <"$expected")))

# Starts the program as the case says, after the command $@ (a tracer, or
# nothing), with its output to $work/out and errors to $work/err; sets status.
start() {
    local -a command=(env) input=(/dev/null)
    local script='exec "$@"' dir=. feeder=
    case $case_name in
    empty-environment) command+=(-i) ;;
    grouping-locale) command+=(LC_ALL=de_DE.UTF-8) ;;
    root-directory) dir=/ ;;
    stdin-closed) script='exec "$@" <&-' ;;
    stdin-silent-pipe)
        # Its write end stays open until the run is over, so a read would block.
        mkfifo "$work/in"
        sleep 60 >"$work/in" 2>/dev/null &
        feeder=$!
        input=("$work/in")
        ;;
    esac
    # LeakSanitizer stops under a tracer; the untraced run has it.
    (($# == 0)) || command+=(ASAN_OPTIONS=detect_leaks=0)
    command+=("${run[@]}")
    [[ $case_name != arguments ]] || command+=(--help -v '' A 'two words')
    status=0
    (cd "$dir" && exec "$@" sh -c "$script" sh "${command[@]}") \
        <"${input[0]}" >"$work/out" 2>"$work/err" || status=$?
    if [[ -n $feeder ]]; then
        kill "$feeder" 2>/dev/null || true
        wait "$feeder" 2>/dev/null || true
        rm -f "$work/in"
    fi
}

# The program's writes to descriptors 1 and 2 as strace -f shows them in $1,
# from the last execve that worked, its own (the shell before it writes
# nothing to either), without the process number and the padding before the
# result. Found by its place, not its path, which strace escapes beyond ASCII.
program_writes() {
    awk '{ sub(/^[0-9]+ +/, ""); sub(/\) +=/, ") =") }
        /^execve\(/ && / = 0$/ { count = 0; next }
        /^write\([12],/ { writes[count++] = $0 }
        END { for (i = 0; i < count; i++) print writes[i] }' "$1"
}

# What strace shows of one write of the line $2 to descriptor $1 that returns
# $3, or the length of the line when $3 is left out; strace escapes a
# backslash and a double quote.
shown_write() {
    local size=$((${#2} + 1)) text=${2//\\/\\\\}
    text=${text//\"/\\\"}
    printf 'write(%d, "%s\\n", %d) = %s\n' "$1" "$text" "$size" "${3:-$size}"
}

normal_run() {
    local line writes want=
    start
    ((status == 0)) || fail "$case_name: status $status, expected 0; standard error:" \
        "$(cat "$work/err")" "fix main.cpp"
    [[ ! -s $work/err ]] || fail "$case_name: standard error is not empty:" "$(cat "$work/err")" \
        "fix main.cpp"
    cmp -s "$work/expected" "$work/out" ||
        fail "$case_name: standard output differs from tests/expected_output.txt:" \
            "$(diff -u --label tests/expected_output.txt --label "the program's output" \
                <(cat -vet "$work/expected") <(cat -vet "$work/out"))" "$fix_output"
    if [[ $system != Linux ]]; then
        echo "$case_name: status 0, the lines of tests/expected_output.txt"
        return
    fi
    command -v strace >/dev/null ||
        skip "strace is not installed (Debian's package strace): the lines are right, each write unchecked"
    start strace -f -qq -s 256 -e signal=none -e trace=execve,write -o "$work/log"
    writes=$(program_writes "$work/log")$'\n'
    while IFS= read -r line; do
        want+=$(shown_write 1 "$line")$'\n'
    done <"$expected"
    [[ $writes == "$want" ]] || fail "$case_name: not each line as one write; its writes, then" \
        "the expected ones:" "$writes---" "$want" "fix main.cpp"
    echo "$case_name: status 0, the lines of tests/expected_output.txt, each one write"
}

# Output that cannot be delivered, to $1 (a file, or - for closed): status 1,
# and on standard error the one line that names the cause $2.
failed_run() {
    local status=0
    if [[ $1 == - ]]; then
        "${run[@]}" </dev/null >&- 2>"$work/err" || status=$?
    else
        "${run[@]}" </dev/null >"$1" 2>"$work/err" || status=$?
    fi
    printf '%s%s%s' "$prefix" "$2" "$newline" >"$work/want"
    ((status == 1)) || fail "$case_name: status $status, expected 1; fix main.cpp"
    cmp -s "$work/want" "$work/err" ||
        fail "$case_name: standard error is not the one error line:" \
            "$(diff -u --label expected --label "the program's" <(cat -vet "$work/want") \
                <(cat -vet "$work/err"))" "fix main.cpp"
    echo "$case_name: status 1, one error line: $2"
}

# The number of the program's close of descriptor 1 among the closes of
# process $@ as strace -f shows them, which the dynamic loader's and the
# shell's closes come before.
close_number() {
    strace -f -qq -o "$work/closes" -e trace=close "$@" >/dev/null
    awk '/close\(/ { n++ } /close\(1\)/ { print n; exit }' "$work/closes"
}

close_fails() {
    local n status err error message
    n=$(close_number "$exe")
    [[ -n $n ]] || fail "the program never closes standard output; its closes:" \
        "$(cat "$work/closes")" "fix main.cpp"

    # EIO, and 524 (ENOTSUPP, which NFS can return), for which the C library
    # has no message.
    for error in 'EIO Input/output error' '524 Unknown error 524'; do
        message=${error#* } error=${error%% *} status=0
        strace -qq -o /dev/null -e trace=close -e inject=close:error="$error":when="$n" \
            "$exe" >"$work/out" 2>"$work/err" || status=$?
        err=$(cat "$work/err")
        ((status == 1)) || fail "with close(1) failing with $error: status $status, expected 1;" \
            "stderr: $err" "fix main.cpp"
        cmp -s "$work/out" "$expected" ||
            fail "with close(1) failing, the output before it differs from tests/expected_output.txt" \
                "$fix_output"
        [[ $err == "${prefix}$message" && $(wc -l <"$work/err") -eq 1 ]] ||
            fail "with close(1) failing with $error, stderr is not the one error line: $err" \
                "fix main.cpp"
        echo "close(1), close number $n, failing with $error: status 1, one error line"
    done
}

memory_short() {
    local line variant n pid failed=0 pids=()
    local -A wants targets injects statuses
    # With no limit, the output is the expected lines: a wrong line is told
    # from a run that fails under a limit.
    "$exe" </dev/null >"$work/unlimited.out" 2>/dev/null ||
        fail "with no limit: status $?, expected 0; fix main.cpp"
    cmp -s "$work/unlimited.out" "$expected" ||
        fail "with no limit, the output differs from tests/expected_output.txt:" \
            "$(diff -u --label tests/expected_output.txt --label "the program's output" \
                "$expected" "$work/unlimited.out")" "$fix_output"
    # shellcheck disable=SC2016 # the inner shell expands $1 and $2
    n=$(close_number sh -c 'ulimit -v "$1" && exec "$2"' sh unlimited "$exe")
    [[ -n $n ]] || fail "the program never closes standard output; fix main.cpp"
    # Each variant: where the output goes, what strace makes fail, the status,
    # and the writes, each line one write, taken whole. 524 is ENOTSUPP, for
    # which the C library has no message and makes one on the heap.
    targets=([file]=$work/file.out [full]=/dev/full [write-524]=$work/write-524.out
        [close-524]=$work/close-524.out)
    injects=([file]=none [full]=none [write-524]=write:error=524:when=1..$line_count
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

    # One run of the variant $1 limited to $2 KiB, with GLIBC_TUNABLES=$3;
    # fails where it did not start. Each variant has files of its own.
    limited_run() {
        local target=${targets[$1]} inject=() status=0 writes run
        [[ ${injects[$1]} == none ]] || inject=(-e inject="${injects[$1]}")
        # The group takes the shell's own note of a run ended by a signal.
        {
            # shellcheck disable=SC2016 # the inner shell expands $1 and $2
            GLIBC_TUNABLES=$3 strace -f -qq -s 256 -e signal=none -e trace=execve,write,close \
                "${inject[@]}" -o "$work/$1.log" sh -c 'ulimit -v "$1" && exec "$2"' sh "$2" \
                "$exe" >"$target" 2>/dev/null || status=$?
        } 2>/dev/null
        writes=$(program_writes "$work/$1.log")$'\n'
        run="ulimit -v $2${3:+, $3}, $1: status $status"
        ((status != 134)) || fail "$run (aborted); its writes:" "$writes" "fix main.cpp"
        if [[ $writes != *'write(1,'* ]]; then
            ((status != 0)) || fail "$run, but nothing was written; fix main.cpp"
            touch "$work/refused"
            return 1
        fi
        ((status == statuses[$1])) || fail "$run, expected ${statuses[$1]}; fix main.cpp"
        if [[ $1 == file || $1 == close-524 ]]; then
            cmp -s "$target" "$expected" ||
                fail "$run, but the output differs from that with no limit; fix main.cpp"
        fi
        [[ $1 != file ]] || (($2 < 8192)) || touch "$work/normal"
        [[ $writes == "${wants[$1]}" ]] || fail "$run; its writes, then the expected ones:" \
            "$writes---" "${wants[$1]}" "fix main.cpp"
    }

    # The sweep of the variant $1: every limit from 1024 to 8192 KiB in
    # 32 KiB steps; then page by page where it starts to run, with the heap
    # grown by no more than each allocation asks: a limit then falls between
    # any two of them, such as a stream buffer taken from the heap (a static
    # build's heap has room to spare otherwise).
    sweep() {
        local kib first=0
        for ((kib = 1024; kib <= 8192; kib += 32)); do
            if limited_run "$1" "$kib" '' && ((!first)); then
                first=$kib
            fi
        done
        while ((first > 1024)) && limited_run "$1" $((first - 32)) glibc.malloc.top_pad=0; do
            first=$((first - 32))
        done
        for ((kib = first - 32; kib <= first + 160; kib += 4)); do
            limited_run "$1" "$kib" glibc.malloc.top_pad=0 || true
        done
    }
    # The variants side by side; each that fails says why.
    for variant in file full write-524 close-524; do
        sweep "$variant" &
        pids+=($!)
    done
    for pid in "${pids[@]}"; do
        wait "$pid" || failed=1
    done
    ((!failed)) || exit 1
    # A sweep whose limits never stopped the program, or never let it run,
    # proves nothing.
    [[ -e $work/refused ]] || fail "every run got as far as writing: the limits were never applied"
    [[ -e $work/normal ]] ||
        fail "the program did not run normally with the largest limit; fix main.cpp"
    echo "every limit from 1024 to 8192 KiB in 32 KiB steps, and in 4 KiB steps with no heap" \
        "to spare for 192 KiB from where it starts to write; output to a file, to /dev/full," \
        "and with write(1) or close(1) failing with 524: whole lines or no start"
}

case $case_name in
plain | arguments | empty-environment | grouping-locale | root-directory | stdin-closed | \
    stdin-silent-pipe)
    normal_run
    ;;
disk-full) failed_run /dev/full 'No space left on device' ;;
stdout-closed) failed_run - 'Bad file descriptor' ;;
close-fails | memory-short)
    need strace
    "${case_name//-/_}"
    ;;
*) usage ;;
esac
