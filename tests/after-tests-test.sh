#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# The test run's last lines (after-tests.sh), from a CTest log made here: the
# tests that a skip ended, grouped by why, and no other; and a note on
# main.cpp only where git sees it changed from the last commit, naming how
# to undo the change as it is, staged or not. Its status is 0 in every case.
#   after-tests-test.sh AFTER_TESTS_SH
source "${BASH_SOURCE%/*}/lib.sh"
(($# == 1)) || fail "usage: after-tests-test.sh AFTER_TESTS_SH"
after_tests=$1
need git

# One test's block in CTest's log, its output from $2 on.
block() {
    printf '%s/9 Testing: %s\n%s/9 Test: %s\nCommand: "true"\nOutput:\n%s\n' 1 "$1" 1 "$1" \
        '----------------------------------------------------------'
    printf '%s<end of output>\nTest time =   0.01 sec\nTest Passed.\n\n' "$2"
}
build=$work/build
mkdir -p "$build/Testing/Temporary"
{
    block exercise.10-leak $'skipped: git is not installed (Debian\'s package git)\n'
    block exercise.2-b-first $'compiling\nskipped: git is not installed (Debian\'s package git)\n'
    # A line about an inner run's skip, before the test's own lines, is no skip.
    block exercises-tool-faults $'fake run:\nskipped: git is not installed\nall three runs as expected\n'
    block copies-current $'tools/update-copies: skipped docs/index.html: gdb is not installed\ntools/update-copies: skipped the manual page: man is not installed\n'
    # Output that ends without a newline ends on CTest's own line.
    block EndToEnd/plain 'skipped: strace is not installed'
    block architectures ''
} >"$build/Testing/Temporary/LastTest.log.tmp"
skipped="
Skipped, with what would run them:
  docs/index.html: gdb is not installed: copies-current
  git is not installed (Debian's package git): exercise.2-b-first, exercise.10-leak
  strace is not installed: EndToEnd/plain
  the manual page: man is not installed: copies-current"

source_dir=$work/source
git init --quiet "$source_dir"
echo 'int main() {}' >"$source_dir/main.cpp"
git -C "$source_dir" add main.cpp
git -C "$source_dir" -c user.name=test -c user.email=test@invalid commit --quiet -m main.cpp
changed="
main.cpp differs from the last commit: that is your change.
To keep it: \`git stash\` puts it aside (\`git stash pop\` brings it back),
\`git commit main.cpp\` commits it, or copy main.cpp somewhere else.
To undo it: \`git restore main.cpp\` brings back the committed main.cpp."

failures=()
# Runs after-tests.sh on the log above for the source folder $2; it must
# print $3 and exit 0.
expect() {
    local status=0
    bash "$after_tests" "$2" "$build" >"$work/out" 2>&1 || status=$?
    if ((status != 0)) || [[ $(<"$work/out") != "$3" ]]; then
        failures+=("$1: status $status, printed:" "$(<"$work/out")" "expected:" "$3")
    else
        echo "$1: as expected"
    fi
}
mkdir "$work/no-clone"
expect "outside a clone" "$work/no-clone" "$skipped"
expect "main.cpp as committed" "$source_dir" "$skipped"
echo '// changed' >>"$source_dir/main.cpp"
expect "main.cpp changed" "$source_dir" "$skipped"$'\n'"$changed"
git -C "$source_dir" add main.cpp
expect "main.cpp changed and staged" "$source_dir" \
    "$skipped"$'\n'"${changed/git restore main.cpp/git restore --staged --worktree main.cpp}"
rm "$build/Testing/Temporary/LastTest.log.tmp"
expect "no log, main.cpp changed" "$source_dir" \
    "${changed/git restore main.cpp/git restore --staged --worktree main.cpp}"
((${#failures[@]} == 0)) || fail "${failures[@]}"
