#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# exercises/refresh-patches.sh on a small clone of its own: a patch whose
# hunk holds an output line between two of its changes is carried over a
# committed change of that line by a three-way merge from the base it
# records, not redone by hand; a change of the exercise's own line is named
# to be redone by hand; where the base is not in the clone, the one line
# says so, and a patch that fuzz can place is refreshed and said so.
#   refresh.sh SOURCE_DIR
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
[[ $# == 1 ]] || fail "usage: refresh.sh SOURCE_DIR"
need git patch
top=$1
clone=$work/clone
mkdir -p "$clone/tests" "$clone/exercises/1-near" "$clone/exercises/2-far"
cp "$top/tests/lib.sh" "$clone/tests/"
cp "$top/exercises/refresh-patches.sh" "$clone/exercises/"
printf '%s\n' '#include "lines.h"' '' 'int main() {' '    first();' '    between();' \
    '    writeLine("The final value of A is ", 2);' '    between();' '    second();' \
    '    return 0;' '}' '' '// one' '// two' '// three' '// four' '// end' >"$clone/main.cpp"
git() { command git -C "$clone" -c user.name=refresh-test -c user.email=refresh-test@invalid "$@"; }
git init -q
git add main.cpp
git commit -qm base

# A patch as the project's are, made against the committed main.cpp.
make_patch() {
    sed "$2" "$clone/main.cpp" >"$work/changed"
    {
        printf '# SPDX-FileCopyrightText: 2026 the number-swap authors\n'
        printf 'diff --git a/main.cpp b/main.cpp\nindex %s..%s 100644\n' \
            "$(git hash-object main.cpp)" "$(git hash-object --no-filters "$work/changed")"
        diff -u --label a/main.cpp --label b/main.cpp "$clone/main.cpp" "$work/changed" || true
    } >"$clone/exercises/$1/change.patch"
}
make_patch 1-near 's/first()/first(1)/;s/second()/second(2)/'
make_patch 2-far 's|// three|// three, changed|'
cp -r "$clone/exercises" "$work/made"

refresh() {
    status=0
    GIT_DIR=${1:-$clone/.git} bash "$clone/exercises/refresh-patches.sh" >"$work/out" 2>&1 || status=$?
}
applies() {
    cp "$clone/main.cpp" "$work/applied"
    patch -s --fuzz=0 --dry-run "$work/applied" "$clone/exercises/$1/change.patch" >/dev/null ||
        fail "exercises/$1/change.patch does not apply exactly to the committed main.cpp:" "$(cat "$work/out")"
    grep -qx "index $(git hash-object main.cpp)\.\.[0-9a-f]\{40\} 100644" "$clone/exercises/$1/change.patch" ||
        fail "exercises/$1/change.patch does not record today's main.cpp as its base:" \
            "$(cat "$clone/exercises/$1/change.patch")"
}

# The output line, changed and committed: both carried over.
sed -i 's/The final value of A is /At the end, A holds /' "$clone/main.cpp"
git commit -qam "the output changed"
refresh
((status == 0)) || fail "refresh-patches.sh failed after a committed change of an output line:" "$(cat "$work/out")"
applies 1-near
applies 2-far
grep -q '^+    first(1);$' "$clone/exercises/1-near/change.patch" ||
    fail "exercises/1-near/change.patch lost its change:" "$(cat "$clone/exercises/1-near/change.patch")"

# A change of the exercise's own line: that one to redo by hand, named.
sed -i 's/first()/first(0)/' "$clone/main.cpp"
git commit -qam "the exercise's line changed"
cp "$clone/exercises/1-near/change.patch" "$work/near.patch"
refresh
((status == 1)) || fail "refresh-patches.sh exited $status with a change of an exercise's own line:" "$(cat "$work/out")"
grep -q '^exercises/1-near/change.patch: .*; redo it by hand$' "$work/out" ||
    fail "refresh-patches.sh does not name the patch to redo by hand:" "$(cat "$work/out")"
! grep -q '^exercises/2-far/.*redo it by hand' "$work/out" ||
    fail "refresh-patches.sh asks for a patch that a merge carries over to be redone by hand:" "$(cat "$work/out")"
cmp -s "$work/near.patch" "$clone/exercises/1-near/change.patch" ||
    fail "refresh-patches.sh changed the patch it could not refresh"

# A clone without the base (as a shallow one): one line says so, for each.
rm -r "$clone/exercises/1-near" "$clone/exercises/2-far"
cp -r "$work/made/"* "$clone/exercises/"
command git init -q "$work/empty"
refresh "$work/empty/.git"
((status == 1)) || fail "refresh-patches.sh exited $status without the patches' base:" "$(cat "$work/out")"
base=$(sed -n 's/^index \([0-9a-f]*\)\..*/\1/p' "$work/made/1-near/change.patch")
grep -qF "exercises/1-near/change.patch: does not apply to today's main.cpp, even with fuzz, and its base, main.cpp as blob $base, is not in this clone" "$work/out" ||
    fail "refresh-patches.sh does not say that the base is not in the clone:" "$(cat "$work/out")"
grep -qF "exercises/2-far/change.patch: refreshed with fuzz, as its base, main.cpp as blob $base, is not in this clone" "$work/out" ||
    fail "refresh-patches.sh does not say that it placed a patch with fuzz:" "$(cat "$work/out")"
echo "refresh-patches.sh: carried over a committed change, named the one to redo by hand and the missing base"
