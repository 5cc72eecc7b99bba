#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# The test learner-edit: a learner's edit of main.cpp, left uncommitted,
# meets only the program's own tests. In a scratch clone of this one, for
# each state of a table, the main.cpp that the lesson's tests take
# (write-committed-main.cmake) is the committed one where main.cpp is the
# one file changed, and main.cpp itself where it is not; with A.swap(&A),
# the exercise's run as its test makes it shows the committed outcome, the
# copies' check is given the committed main.cpp, the test main-committed
# passes (as it does not with an exercise left applied), and the learner's
# own command, on the edited file, says that the patch does not apply to it.
#   learner-edit.sh --compiler PATH -- CMAKE
source "$(dirname "${BASH_SOURCE[0]}")/../tests/lib.sh"

compiler_and_cmake learner-edit.sh "$@"
top=$(cd "${BASH_SOURCE%/*}/.." && pwd)
need git
export LC_ALL=C
# Git as the test sets it up, whatever the caller's settings or repository.
unset GIT_DIR GIT_WORK_TREE GIT_INDEX_FILE
export GIT_CONFIG_NOSYSTEM=1 GIT_CONFIG_GLOBAL=/dev/null
export GIT_AUTHOR_NAME=number-swap GIT_AUTHOR_EMAIL=number-swap@example.org
export GIT_COMMITTER_NAME=number-swap GIT_COMMITTER_EMAIL=number-swap@example.org

# The clone's files, committed in a scratch repository of their own, with
# the main.cpp that this test, too, takes from this clone: an edit of the
# learner's own is this test's to make. Its folder's name has brackets, which
# a glob would read as a pattern: the exercise left applied must still show.
clone="$work/C++ Kurs [2027]/clone"
copy_clone_files "$top" "$clone"
"$cmake" "-DSOURCE_DIR=$top" "-DOUTPUT=$clone/main.cpp" \
    -P "$top/exercises/main-committed/write-committed-main.cmake"
git -C "$clone" init -q
git -C "$clone" add -A
git -C "$clone" commit -q -m "the clone as committed"
cp "$clone/main.cpp" "$work/committed.cpp"
grep -qF 'A.swap(&B);' "$work/committed.cpp" || fail "learner-edit.sh: main.cpp has no A.swap(&B); to edit"

swap() { sed -i 's/A\.swap(&B);/A.swap(\&A);/' "$clone/main.cpp"; }
comment() { sed -i '1s|^// |// (a comment of mine) |' "$clone/main.cpp"; }
staged() { swap && git -C "$clone" add main.cpp; }
with_expected() { swap && echo "one more line" >>"$clone/tests/expected_output.txt"; }
with_untracked() { swap && echo "my notes" >"$clone/notes.txt"; }
no_git() { swap && mv "$clone/.git" "$work/git-aside"; }

# case: the change, the main.cpp taken (committed, or edited: the clone's own)
cases=(
    "true|committed"
    "swap|committed"
    "comment|committed"
    "staged|committed"
    "with_untracked|committed"
    "with_expected|edited"
    "no_git|edited"
)
taken=$work/taken/main.cpp
for case in "${cases[@]}"; do
    IFS='|' read -r change wanted <<<"$case"
    "$change"
    "$cmake" "-DSOURCE_DIR=$clone" "-DOUTPUT=$taken" \
        -P "$clone/exercises/main-committed/write-committed-main.cmake"
    expected=$clone/main.cpp
    [[ $wanted == committed ]] && expected=$work/committed.cpp
    cmp -s "$taken" "$expected" ||
        fail "$change: the lesson's tests would take main.cpp as it is not $wanted:" \
            "$(diff "$expected" "$taken" || true)"
    if [[ -d $work/git-aside ]]; then
        mv "$work/git-aside" "$clone/.git"
    fi
    git -C "$clone" restore --staged --worktree -- .
    rm -f "$clone/notes.txt"
done

swap
"$cmake" "-DSOURCE_DIR=$clone" "-DOUTPUT=$taken" \
    -P "$clone/exercises/main-committed/write-committed-main.cmake"
# The exercise's run, as its test makes it: the committed outcome, nothing more.
stem=7-by-value-copyable
"$cmake" -DNAME=$stem "-DCOMPILER=$compiler" "-DMAIN=$taken" "-DDIR=$work/run" \
    -P "$clone/exercises/exercise.cmake" >"$work/run.txt" 2>&1 ||
    fail "exercise-$stem, as its test runs it, failed with A.swap(&A) in main.cpp:" "$(cat "$work/run.txt")"
cmp -s "$work/run.txt" "$clone/exercises/$stem/c++17.txt" ||
    fail "exercise-$stem, as its test runs it, shows another outcome with A.swap(&A) in main.cpp:" \
        "$(diff "$clone/exercises/$stem/c++17.txt" "$work/run.txt" || true)"

# The copies' check, with a python that shows the main.cpp beside the
# update-copies it is given.
mkdir "$work/fake"
cat >"$work/fake/python" <<'FAKE'
#!/bin/sh
grep -F "A.swap(" "$(dirname "$2")/../main.cpp"
FAKE
chmod +x "$work/fake/python"
bash "$top/tests/copies-current.sh" --cmake "$cmake" --top "$clone" --python "$work/fake/python" \
    >"$work/copies.txt" || fail "copies-current.sh failed:" "$(cat "$work/copies.txt")"
if ! grep -qF 'A.swap(&B);' "$work/copies.txt" || grep -qF 'A.swap(&A);' "$work/copies.txt"; then
    fail "copies-current.sh did not check the committed main.cpp with A.swap(&A) in main.cpp:" \
        "$(cat "$work/copies.txt")"
fi

# The test main-committed lets the edit pass; an exercise left applied, not.
"$cmake" "-DSOURCE_DIR=$clone" -P "$clone/exercises/main-committed/main-committed.cmake" \
    >"$work/committed.txt" 2>&1 ||
    fail "main-committed fails with A.swap(&A) in main.cpp:" "$(cat "$work/committed.txt")"
git -C "$clone" restore -- main.cpp
git -C "$clone" apply "exercises/$stem/change.patch"
! "$cmake" "-DSOURCE_DIR=$clone" -P "$clone/exercises/main-committed/main-committed.cmake" \
    >"$work/committed.txt" 2>&1 ||
    fail "main-committed passes with exercise $stem applied to main.cpp:" "$(cat "$work/committed.txt")"
git -C "$clone" restore -- main.cpp
swap

# The learner's own command takes the edited file, and says why it stops.
status=0
"$cmake" -DNAME=$stem "-DCOMPILER=$compiler" "-DDIR=$work/own" \
    -P "$clone/exercises/exercise.cmake" >"$work/own.txt" 2>&1 || status=$?
((status != 0)) || fail "exercise-$stem applied its patch to main.cpp with A.swap(&A):" "$(cat "$work/own.txt")"
grep -q "change.patch does not apply to your main.cpp, which differs from the committed one.*git stash.*git restore main.cpp" "$work/own.txt" ||
    fail "exercise-$stem does not say why its patch does not apply to the edited main.cpp:" \
        "$(cat "$work/own.txt")"
echo "a learner's edit of main.cpp alone: the lesson's tests take the committed one, in each of ${#cases[@]} states"
