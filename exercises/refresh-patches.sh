#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# Rewrites each exercise's STEM/change.patch against today's main.cpp, after
# main.cpp has changed near one. A patch is applied with some fuzz, then
# taken again as a plain diff with three lines of context, with LF line
# endings whatever the checkout's; one that still does not apply is left as
# it is and named, to be redone by hand. Then run the exercises' tests
# (ctest -L exercises): fuzz can put a change in the wrong place.
source "$(dirname "${BASH_SOURCE[0]}")/../tests/lib.sh"
cd "$(dirname "${BASH_SOURCE[0]}")" || exit
for tool in patch diff cmp sed; do
    command -v "$tool" >/dev/null || fail "refresh-patches.sh: $tool is not installed; it refreshes the patches with it"
done

# Both without CRs, as the patches are kept: a checkout on Windows may
# have CR LF, which would go into the patch's lines.
sed 's/\r$//' ../main.cpp >"$work/main.cpp.orig"
patches=(*/change.patch)
[[ -f ${patches[0]} ]] || fail "refresh-patches.sh: no exercises/*/change.patch"
# The committed main.cpp, for which every patch was made: where fuzz cannot
# place a hunk (today's change falls inside it), a three-way merge of the
# patch's change onto today's main.cpp can. git finds the clone from here,
# or by GIT_DIR (tools/update-copies runs this in a copy of the clone).
base=
if command -v git >/dev/null && git show HEAD:main.cpp 2>/dev/null | sed 's/\r$//' >"$work/main.cpp.base"; then
    base=$work/main.cpp.base
fi

# Today's main.cpp, in $work/main.cpp, with the change that the patch $1
# makes to the committed one; fails where the two changes meet.
merged() {
    [[ -n $base ]] || return 1
    cp "$base" "$work/patched"
    patch --forward --fuzz=0 --no-backup-if-mismatch --reject-file=- -s "$work/patched" "$1" \
        >/dev/null 2>&1 || return 1
    cp "$work/main.cpp.orig" "$work/main.cpp"
    git merge-file -q "$work/main.cpp" "$base" "$work/patched"
}

# A patch that main.cpp already holds would be rewritten into nothing: an
# exercise left applied is undone first.
for patch in "${patches[@]}"; do
    sed 's/\r$//' "$patch" >"$work/patch"
    cp "$work/main.cpp.orig" "$work/main.cpp"
    if patch --reverse --dry-run --fuzz=0 -s -f "$work/main.cpp" "$work/patch" >/dev/null 2>&1; then
        fail "refresh-patches.sh: main.cpp has exercises/$patch applied; git restore main.cpp first"
    fi
done

status=0
for patch in "${patches[@]}"; do
    sed 's/\r$//' "$patch" >"$work/patch"
    cp "$work/main.cpp.orig" "$work/main.cpp"
    if ! patch --forward --fuzz=3 --no-backup-if-mismatch --reject-file=- -s "$work/main.cpp" \
        "$work/patch" >"$work/fuzzed" 2>&1 && ! merged "$work/patch"; then
        cat "$work/fuzzed"
        echo "exercises/$patch: does not apply; redo it by hand"
        status=1
        continue
    fi
    cmp -s "$work/main.cpp" "$work/main.cpp.orig" &&
        fail "refresh-patches.sh: patch exited 0 but left main.cpp unchanged for exercises/$patch"
    # The patch's leading comment lines stay; diff exits 1 when files differ.
    sed '/^--- /,$d' "$work/patch" >"$work/new.patch"
    diff -u --label a/main.cpp --label b/main.cpp "$work/main.cpp.orig" "$work/main.cpp" \
        >>"$work/new.patch" || (($? == 1))
    if cmp -s "$work/new.patch" "$patch"; then
        echo "exercises/$patch: unchanged"
    else
        mv "$work/new.patch" "$patch"
        echo "exercises/$patch: refreshed"
    fi
done
exit "$status"
