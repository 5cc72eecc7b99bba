#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# Rewrites each exercise's patch against today's main.cpp, after main.cpp has
# changed near one. A patch is applied with some fuzz, then taken again as a
# plain diff with three lines of context; one that still does not apply is
# left as it is and named, to be redone by hand. Then run the exercises'
# tests (ctest -L exercises): fuzz can put a change in the wrong place.
source "$(dirname "${BASH_SOURCE[0]}")/../tests/lib.sh"
cd "$(dirname "${BASH_SOURCE[0]}")"

# A patch that main.cpp already holds would be rewritten into nothing: an
# exercise left applied is undone first.
for patch in *.patch; do
    if patch -p1 --reverse --dry-run --fuzz=0 -s -f -d .. <"$patch" >/dev/null 2>&1; then
        echo "refresh.sh: main.cpp has exercises/$patch applied; git restore main.cpp first" >&2
        exit 1
    fi
done

status=0
for patch in *.patch; do
    cp ../main.cpp "$work/main.cpp"
    if ! patch -p1 --forward --fuzz=3 --no-backup-if-mismatch --reject-file=- -s -d "$work" \
        <"$patch"; then
        echo "$patch: does not apply; redo it by hand"
        status=1
        continue
    fi
    # The patch's leading comment lines stay; diff exits 1 when files differ.
    sed '/^--- /,$d' "$patch" >"$work/new.patch"
    diff -u --label a/main.cpp --label b/main.cpp ../main.cpp "$work/main.cpp" \
        >>"$work/new.patch" || (($? == 1))
    if cmp -s "$work/new.patch" "$patch"; then
        echo "$patch: unchanged"
    else
        mv "$work/new.patch" "$patch"
        echo "$patch: refreshed"
    fi
done
exit "$status"
