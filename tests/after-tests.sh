#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# The last lines of every test run, where a learner reads: each test that was
# skipped, with why, which says what would bring it, and, where main.cpp
# differs from the last commit, how to keep that change and how to undo it.
# CTest runs it after the tests (tests/CMakeLists.txt writes it into the
# build's CTestCustom.cmake); it only reports, since a status other than 0
# would fail the run.
#   after-tests.sh SOURCE_DIR BUILD_DIR
source "${BASH_SOURCE%/*}/lib.sh"
(($# == 2)) || fail "usage: after-tests.sh SOURCE_DIR BUILD_DIR"
source_dir=$1
# CTest 3.25 writes its log of this run under a temporary name, which it
# gives the log only after this script.
log=$2/Testing/Temporary/LastTest.log
[[ ! -f $log.tmp ]] || log+=.tmp

# CTest's log holds every test's output, skipped or not, between "Output:"
# and "<end of output>". A skipped test's last lines are why: "skipped: WHY"
# (lib.sh's skip) or "PROGRAM: skipped WHY" (a part of tools/update-copies).
# Each reason, a tab, a test's name.
skipped_tests() {
    awk '
        !inside && /^[0-9]+\/[0-9]+ Testing: / { name = $0; sub(/^[0-9]+\/[0-9]+ Testing: /, "", name) }
        /^Output:$/ { getline; inside = 1; n = 0; next }
        inside {
            last = sub(/<end of output>$/, "")
            if ($0 != "" || !last) {
                if (sub(/^skipped: /, "") || sub(/^[^ ]+: skipped /, "")) why[++n] = $0
                else n = 0
            }
            if (last) {
                for (i = 1; i <= n; i++) print why[i] "\t" name
                inside = 0
            }
        }' "$log"
}
if [[ -f $log ]]; then
    listed=$(skipped_tests | LC_ALL=C sort -t $'\t' -k 1,1 -k 2,2V)
    if [[ -n $listed ]]; then
        echo
        echo "Skipped, with what would run them:"
        # One line for each reason, with the tests it skipped.
        awk -F '\t' '$1 != why { if (NR > 1) print ""; why = $1; printf "  %s: %s", why, $2; next }
            { printf ", %s", $2 } END { print "" }' <<<"$listed"
    fi
fi

# main.cpp, as git sees it, against the last commit; nothing where there is
# no git or no commit to tell.
if command -v git >/dev/null && git -C "$source_dir" rev-parse --verify -q HEAD >/dev/null 2>&1; then
    status=0
    git -C "$source_dir" diff --quiet HEAD -- main.cpp 2>/dev/null || status=$?
    if ((status == 1)); then
        # Staged, it needs restoring from the commit, not from the index.
        undo='git restore main.cpp'
        git -C "$source_dir" diff --cached --quiet -- main.cpp 2>/dev/null ||
            undo='git restore --staged --worktree main.cpp'
        echo
        echo "main.cpp differs from the last commit: that is your change."
        echo "To keep it: \`git stash\` puts it aside (\`git stash pop\` brings it back),"
        echo "\`git commit main.cpp\` commits it, or copy main.cpp somewhere else."
        echo "To undo it: \`$undo\` brings back the committed main.cpp."
    fi
fi
exit 0
