#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# Rewrites each exercise's STEM/change.patch against today's main.cpp, after
# main.cpp has changed. Each patch records the main.cpp it was made against,
# as git does: its line `index BASE..NEW 100644` names both files' blobs. The
# patch goes on that base exactly, and a three-way merge carries its change
# onto today's main.cpp, committed or not: only a change of main.cpp that
# meets the exercise's own lines is left to be redone by hand, and named.
# The base is found where git keeps it, in the clone's objects (git finds the
# clone from here, or by GIT_DIR: tools/update-copies runs this in a copy of
# the clone). Where it is not there (a shallow clone, a source tarball, a
# patch that records none), the patch is applied to today's main.cpp with
# some fuzz instead, and said so. The patch is written again as a plain diff
# with three lines of context, with LF line endings whatever the checkout's,
# and with today's main.cpp as its base. Then run the exercises' tests
# (ctest -L exercises).
source "$(dirname "${BASH_SOURCE[0]}")/../tests/lib.sh"
cd "$(dirname "${BASH_SOURCE[0]}")" || exit
for tool in patch diff cmp sed sha1sum; do
    command -v "$tool" >/dev/null || fail "refresh-patches.sh: $tool is not installed; it refreshes the patches with it"
done
# The patch being written, beside the one it replaces, until it is renamed.
beside=
trap 'rm -rf "$work" ${beside:+"$beside"}' EXIT

# Both without CRs, as the patches are kept: a checkout on Windows may
# have CR LF, which would go into the patch's lines.
sed 's/\r$//' ../main.cpp >"$work/main.cpp.orig"
patches=(*/change.patch)
[[ -f ${patches[0]} ]] || fail "refresh-patches.sh: no exercises/*/change.patch"
git=
command -v git >/dev/null && git=git

# The id git gives file $1 as a blob, computed as git does, so that a clone
# without git records the same.
blob_id() {
    { printf 'blob %s\0' "$(wc -c <"$1")" && cat "$1"; } | sha1sum | cut -d' ' -f1
}
today=$(blob_id "$work/main.cpp.orig")

# The base that patch $1 records, or nothing.
recorded_base() {
    sed -n '/^--- /q;s/^index \([0-9a-f]\{40\}\)\.\.[0-9a-f]\{40\}\( [0-7]*\)\{0,1\}$/\1/p' "$1"
}

# Writes $work/main.cpp, today's main.cpp with the change that patch $1
# makes to its base $2, a file; fails where the two changes meet, saying so.
merged() {
    cp "$2" "$work/patched"
    if ! patch --forward --fuzz=0 --no-backup-if-mismatch --reject-file=- -s "$work/patched" "$1" \
        >"$work/out" 2>&1; then
        cat "$work/out"
        echo "does not apply to the main.cpp it records as its base, blob $3"
        return 1
    fi
    if [[ $3 == "$today" ]]; then
        cp "$work/patched" "$work/main.cpp"
        return
    fi
    cp "$work/main.cpp.orig" "$work/main.cpp"
    if ! git merge-file -q "$work/main.cpp" "$2" "$work/patched"; then
        echo "today's main.cpp changes lines that the exercise changes (a three-way merge" \
            "from its base, blob $3, meets them)"
        return 1
    fi
}

# Writes $work/main.cpp, today's main.cpp with patch $1 applied with fuzz.
fuzzed() {
    cp "$work/main.cpp.orig" "$work/main.cpp"
    patch --forward --fuzz=3 --no-backup-if-mismatch --reject-file=- -s "$work/main.cpp" "$1" \
        >"$work/out" 2>&1 || { cat "$work/out" && return 1; }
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
    shown=exercises/$patch
    cp "$patch" "$work/read"
    sed 's/\r$//' "$patch" >"$work/patch"
    base=$(recorded_base "$work/patch")
    how=
    if [[ $base == "$today" ]]; then
        cp "$work/main.cpp.orig" "$work/base"
    elif [[ -z $base || -z $git ]] || ! git cat-file blob "$base" >"$work/base" 2>/dev/null; then
        if [[ -z $base ]]; then
            why="it records no base (no line \`index BASE..NEW 100644\`)"
        else
            why="its base, main.cpp as blob $base, is not in this clone (a shallow clone or a \
source tarball lacks it; \`git fetch --unshallow\` brings the history)"
            [[ -n $git ]] || why="its base, main.cpp as blob $base, cannot be read: git is not installed"
        fi
        base=
    fi
    if [[ -n $base ]]; then
        if ! merged "$work/patch" "$work/base" "$base" >"$work/why"; then
            sed '$d' "$work/why"
            echo "$shown: $(tail -n 1 "$work/why"); redo it by hand"
            status=1
            continue
        fi
    elif fuzzed "$work/patch" >"$work/why"; then
        how=" with fuzz, as $why: check that its change is where it belongs"
    else
        cat "$work/why"
        echo "$shown: does not apply to today's main.cpp, even with fuzz, and $why; redo it by hand"
        status=1
        continue
    fi
    cmp -s "$work/main.cpp" "$work/main.cpp.orig" &&
        fail "refresh-patches.sh: patch exited 0 but left main.cpp unchanged for $shown"
    # The patch's leading comment lines stay; diff exits 1 when files differ.
    sed -n '/^\(diff --git\|index\|---\) /q;p' "$work/patch" >"$work/new.patch"
    printf 'diff --git a/main.cpp b/main.cpp\nindex %s..%s 100644\n' "$today" \
        "$(blob_id "$work/main.cpp")" >>"$work/new.patch"
    diff -u --label a/main.cpp --label b/main.cpp "$work/main.cpp.orig" "$work/main.cpp" \
        >>"$work/new.patch" || (($? == 1))
    if cmp -s "$work/new.patch" "$patch"; then
        echo "$shown: unchanged"
        continue
    fi
    # Whole or not at all: written beside it with its mode, then renamed
    # over it, unless someone changed it meanwhile.
    beside=$(mktemp "$patch.XXXXXX")
    chmod --reference="$patch" "$beside"
    cat "$work/new.patch" >"$beside"
    if ! cmp -s "$work/read" "$patch"; then
        echo "$shown: changed by someone else while this ran; left as it is: run this again"
        status=1
    else
        mv -f "$beside" "$patch"
        echo "$shown: refreshed$how"
    fi
    rm -f "$beside"
    beside=
done
exit "$status"
