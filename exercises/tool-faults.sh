#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# The learner's command under faults of its tools and of its data: each must
# end it with a non-zero status and one line that names the cause, never an
# outcome, and leave the last run's outcome as it was; a broken JSON file
# stops the Python tools' reader and configure too, with the same line and
# no call stack (as does a changelog without a version configure), and a
# full disk
# tools/update-copies, with one line of its own, as does Ctrl-C a Python
# tool; three runs at once
# into one folder each give the outcome; the folder beside apply-patch.cmake's
# output holds afterwards what it held, and the output.
# Of the main.cpp that the lesson's tests take (main-committed.cmake), so
# that a learner's edit of it alone changes nothing here.
#   tool-faults.sh --compiler PATH -- CMAKE
source "$(dirname "${BASH_SOURCE[0]}")/../tests/lib.sh"

compiler_and_cmake tool-faults.sh "$@"
here=$(cd "${BASH_SOURCE%/*}" && pwd)
# In a mount namespace of its own, where it may mount a full disk.
if [[ -z ${NUMBER_SWAP_OWN_MOUNTS:-} ]] && unshare --map-root-user --mount true 2>/dev/null; then
    rm -rf "$work"
    NUMBER_SWAP_OWN_MOUNTS=1 exec unshare --map-root-user --mount bash "${BASH_SOURCE[0]}" \
        --compiler "$compiler" -- "$cmake"
fi
command -v patch >/dev/null || need git
export LC_ALL=C
main=$work/main.cpp
"$cmake" "-DSOURCE_DIR=$here/.." "-DOUTPUT=$main" -P "$here/main-committed/write-committed-main.cmake"

# Fakes, each first in PATH or named as the compiler.
mkdir "$work/fake-patch" "$work/fake-link" "$work/not-executable"
printf '#!/bin/sh\nexit 0\n' >"$work/fake-patch/patch"
chmod +x "$work/fake-patch/patch"
printf '#!/bin/sh\necho "/usr/bin/ld: final link failed: No space left on device" >&2\necho "collect2: error: ld returned 1 exit status" >&2\nexit 1\n' \
    >"$work/fake-link/c++"
chmod +x "$work/fake-link/c++"
printf 'not a program\n' >"$work/not-executable/c++"
# g++ with no room for its temporary files puts the line of main.cpp it had
# reached before its message.
mkdir "$work/fake-full" "$work/fake-killed"
printf '#!/bin/sh\necho "main.cpp:263:1: fatal error: error writing to /tmp/cc1.s: No space left on device" >&2\nexit 1\n' \
    >"$work/fake-full/c++"
printf '#!/bin/sh\nkill -KILL $$\n' >"$work/fake-killed/c++"
chmod +x "$work/fake-full/c++" "$work/fake-killed/c++"

# case: PATH prefix, compiler, the line expected on standard error
cases=(
    "$work/fake-patch|$compiler|exited 0 but left main.cpp unchanged"
    "|$work/fake-link/c++|not for the changed copy: /usr/bin/ld: final link failed: No space left on device"
    "|$work|the compiler $work is not a program"
    "|$work/not-executable/c++|did not run to its end"
    "|$work/fake-full/c++|stopped for its environment (status 1), not for the changed copy: main.cpp:263:1: fatal error: error writing to /tmp/cc1.s: No space left on device"
    "|$work/fake-killed/c++|did not run to its end"
)
# The learner's command, in clone $1 (with its TMPDIR $2), of 1-hello with
# compiler $3, whose outcome must stay as the last run left it: it fails,
# its first line on standard error holds $4, and it shows no CMake call stack.
faulty() {
    local clone=$1 tmp=$2 program=$3 expected=$4 status=0
    number=$((number + 1))
    mkdir -p "$work/run-$number"
    echo "the last run's outcome" >"$work/run-$number/c++17.txt"
    TMPDIR=$tmp "$cmake" -DNAME=1-hello "-DCOMPILER=$program" "-DMAIN=$main" \
        "-DDIR=$work/run-$number" -P "$clone/exercises/exercise.cmake" >"$work/out" 2>"$work/err" || status=$?
    ((status != 0)) || fail "case $number: exercise-1-hello exited 0 with a fault:" "$(cat "$work/out")"
    head -n 1 "$work/err" | grep -F 'exercise-1-hello: ' | grep -qF -- "$expected" ||
        fail "case $number: standard error's first line does not name the cause ($expected):" "$(cat "$work/err")"
    ! grep -q 'does not compile' "$work/out" ||
        fail "case $number: a fault shown as a compile error:" "$(cat "$work/out")"
    ! grep -q 'Call Stack' "$work/err" || fail "case $number: a CMake call stack:" "$(cat "$work/err")"
    [[ $(cat "$work/run-$number/c++17.txt") == "the last run's outcome" ]] ||
        fail "case $number: the last run's outcome was changed"
    # The run's own folder is gone; only the lock stays.
    [[ -z $(find "$work/run-$number" -mindepth 1 -name 'run-*') ]] ||
        fail "case $number: the run's folder was left"
}
number=0
for case in "${cases[@]}"; do
    IFS='|' read -r prefix program expected <<<"$case"
    PATH="${prefix:+$prefix:}$PATH" faulty "$here/.." "${TMPDIR:-/tmp}" "$program" "$expected"
done
# The real compiler with no room for its temporary files: TMPDIR on a full
# tmpfs of 8 KiB, in the mount namespace of this script's own (above).
if [[ -n ${NUMBER_SWAP_OWN_MOUNTS:-} ]]; then
    mkdir "$work/full"
    mount -t tmpfs -o size=8k tmpfs "$work/full"
    head -c 1M /dev/zero >"$work/full/fill" 2>/dev/null || true
    faulty "$here/.." "$work/full" "$compiler" "No space left on device"
    umount "$work/full"
    # And tools/update-copies, whose scratch copy finds no room past its
    # first 64 KiB (Python takes another TMPDIR where it has none): one line.
    if [[ -x /usr/bin/python3 ]]; then
        mount -t tmpfs -o size=64k tmpfs "$work/full"
        status=0
        TMPDIR=$work/full /usr/bin/python3 -B "$here/../tools/update-copies" --check \
            >"$work/out" 2>"$work/err" || status=$?
        umount "$work/full"
        if ((status == 0)) || [[ $(wc -l <"$work/err") != 1 ]] ||
            ! grep -q '^tools/update-copies: .*No space left on device$' "$work/err"; then
            fail "tools/update-copies on a full disk: status $status, not one line:" "$(cat "$work/err")"
        fi
    fi
else
    echo "not tried here, with no mount namespace of its own: the real compiler on a full disk"
fi

# Broken facts, in a copy of the exercises: each stops the learner's command
# and the Python tools' reader (page/exercises.py) with one line that names
# the file and the key, and configure, of a copy of the whole clone, with
# that line and CMake's own header, no call stack. file|its text|what the
# line holds
mkdir -p "$work/clone/page"
cp "$main" "$work/clone/"
cp -R "$here" "$work/clone/exercises"
cp "$here/../page/exercises.py" "$here/../page/command.py" "$work/clone/page/"
cp "$work/clone/exercises/common.json" "$work/common.json"
data=(
    'common.json|{"standard": "17", "warn|exercises/common.json: not JSON'
    'common.json|{"standard": 17}|exercises/common.json: "standard" is a number, not a string'
    '1-hello/exercise.json|{"options": ["-O0"], "sani|exercises/1-hello/exercise.json: not JSON'
    '1-hello/exercise.json|{"standards": "17"}|exercises/1-hello/exercise.json: "standards" is a string, not an array'
    '1-hello/exercise.json|{"standards": ["17;20"]}|exercises/1-hello/exercise.json: "standards" holds "17;20"'
    '1-hello/exercise.json|{"options": "-O0"}|exercises/1-hello/exercise.json: "options" is a string, not an array'
    '1-hello/exercise.json|{"option": ["-O0"]}|exercises/1-hello/exercise.json: "option" is not one of its keys'
    '1-hello/exercise.json|{"environment": {"A": 1}}|exercises/1-hello/exercise.json: "environment.A" is a number'
    '1-hello/exercise.json|[]|exercises/1-hello/exercise.json: not a JSON object'
)
python=$(command -v python3) || need python3
configured=''
if git -C "$here/.." rev-parse --verify -q HEAD >/dev/null 2>&1; then
    configured=$work/project
    copy_clone_files "$here/.." "$configured"
    cp "$main" "$configured/main.cpp"
    "$cmake" -S "$configured" -B "$work/build" "-DCMAKE_CXX_COMPILER=$compiler" -DBUILD_TESTING=OFF \
        >"$work/out" 2>&1 || fail "configure of a copy of the clone failed:" "$(cat "$work/out")"
else
    echo "not tried here, outside a git clone: configure with broken facts"
fi
for case in "${data[@]}"; do
    IFS='|' read -r file text expected <<<"$case"
    cp "$work/common.json" "$work/clone/exercises/common.json"
    echo '{}' >"$work/clone/exercises/1-hello/exercise.json"
    printf '%s\n' "$text" >"$work/clone/exercises/$file"
    faulty "$work/clone" "${TMPDIR:-/tmp}" "$compiler" "$expected"
    status=0
    "$python" -B -c 'import sys; sys.path.insert(0, sys.argv[1] + "/page"); import exercises
try:
    exercises.facts(sys.argv[1])
except exercises.ExercisesError as error:
    sys.exit(f"reader: {error}")' "$work/clone" 2>"$work/err" || status=$?
    if ((status == 0)) || [[ $(wc -l <"$work/err") != 1 ]] || ! grep -qF -- "$expected" "$work/err"; then
        fail "$file, $text: page/exercises.py's reader does not stop with one line ($expected):" \
            "$(cat "$work/err")"
    fi
    [[ -n $configured ]] || continue
    cp "$here/common.json" "$configured/exercises/common.json"
    cp "$here/1-hello/exercise.json" "$configured/exercises/1-hello/exercise.json"
    printf '%s\n' "$text" >"$configured/exercises/$file"
    status=0
    "$cmake" "$work/build" >"$work/out" 2>"$work/err" || status=$?
    if ((status == 0)) || grep -q 'Call Stack' "$work/err" ||
        ! head -n 1 "$work/err" | grep -qF -- "number-swap: $expected"; then
        fail "$file, $text: configure does not stop with one line and no call stack ($expected):" \
            "$(cat "$work/err")"
    fi
done
cp "$work/common.json" "$work/clone/exercises/common.json"
echo '{}' >"$work/clone/exercises/1-hello/exercise.json"
# And the changelog, whose first entry gives the version, the same way.
if [[ -n $configured ]]; then
    cp "$here/common.json" "$configured/exercises/common.json"
    cp "$here/1-hello/exercise.json" "$configured/exercises/1-hello/exercise.json"
    sed -i '1s/(\([^)]*\))/(one)/' "$configured/packaging/debian/changelog"
    status=0
    "$cmake" "$work/build" >"$work/out" 2>"$work/err" || status=$?
    if ((status == 0)) || grep -q 'Call Stack' "$work/err" ||
        ! head -n 1 "$work/err" | grep -q '^number-swap: .*/packaging/debian/changelog: the first line is "number-swap (one) '; then
        fail "a changelog without a version: configure does not stop with one line and no call stack:" \
            "$(cat "$work/err")"
    fi
fi

# A Python tool stopped by Ctrl-C (SIGINT) as it waits to read
# exercises/README.md, a pipe that no one writes: one line, status 130.
rm "$work/clone/exercises/README.md"
mkfifo "$work/clone/exercises/README.md"
status=0
timeout --preserve-status -s INT 2 "$python" -B "$work/clone/exercises/check_commands.py" \
    "$work/clone" >"$work/out" 2>"$work/err" || status=$?
if ((status != 130)) || [[ $(cat "$work/err") != "check_commands.py: interrupted" ]]; then
    fail "check_commands.py, interrupted: status $status, not 130 and one line:" "$(cat "$work/err")"
fi

# Three runs at once, into one folder: each its own folder, each the outcome,
# and a file of someone else's there, named as an outcome of a standard
# that the exercise lacks, kept.
mkdir -p "$work/shared"
echo notes >"$work/shared/c++20.txt"
for run in 1 2 3; do
    "$cmake" -DNAME=7-by-value-copyable "-DCOMPILER=$compiler" "-DMAIN=$main" "-DDIR=$work/shared" \
        -P "$here/exercise.cmake" >"$work/shared-$run.txt" 2>&1 &
done
for run in 1 2 3; do
    wait -n || fail "a run at the same time as others failed:" "$(cat "$work"/shared-*.txt)"
done
for run in 1 2 3; do
    cmp "$work/shared-$run.txt" "$here/7-by-value-copyable/c++17.txt" ||
        fail "run $run at the same time as others showed another outcome:" "$(cat "$work/shared-$run.txt")"
done
[[ $(cat "$work/shared/c++20.txt" 2>/dev/null) == notes ]] ||
    fail "the learner's command removed or changed c++20.txt in its folder, a file it did not make"

# apply-patch.cmake in a folder of someone else's: afterwards it holds what
# it held, untouched, and the output and the lock alone besides.
mkdir -p "$work/beside/apply/keep" "$work/beside/run-keep"
echo notes >"$work/beside/apply/keep/notes.txt"
echo theirs >"$work/beside/run-keep/main.cpp"
echo theirs >"$work/beside/patch.txt"
held() { (cd "$1" && find . -mindepth 1 -printf '%y %p\n' && find . -type f -exec cksum {} +) | sort; }
before=$(held "$work/beside")
"$cmake" "-DMAIN=$main" "-DPATCH=$here/1-hello/change.patch" \
    "-DOUTPUT=$work/beside/main.cpp" -P "$here/apply-patch.cmake"
[[ -f $work/beside/main.cpp ]] || fail "apply-patch.cmake did not write its output"
rm "$work/beside/main.cpp" "$work/beside/cmake.lock"
after=$(held "$work/beside")
[[ $after == "$before" ]] ||
    fail "apply-patch.cmake changed the folder beside its output, besides the output and the lock:" \
        "$(diff <(echo "$before") <(echo "$after"))"
echo "the learner's command names each fault of its tools, and runs at once do not collide"
