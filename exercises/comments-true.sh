#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# Fails where a comment of an exercise's changed copy of main.cpp is no
# longer true of its code: one that speaks of &B where the code passes no
# &B, or of an address where swap takes none.
#   comments-true.sh --exercise STEM --source CHANGED_MAIN_CPP
source "$(dirname "${BASH_SOURCE[0]}")/../tests/lib.sh"

name='' source=''
while (($#)); do
    case $1 in
    --exercise) name=${2:?} && shift 2 ;;
    --source) source=${2:?} && shift 2 ;;
    *) fail "comments-true.sh: unknown argument $1" "usage: comments-true.sh --exercise STEM --source FILE" ;;
    esac
done
[[ -n $name && -f $source ]] || fail "usage: comments-true.sh --exercise STEM --source FILE"

code=$(sed 's|//.*||' "$source")
gone=()
[[ $code == *'&B'* ]] || gone+=('&B')
[[ $code == *'swap(Number* n)'* ]] || gone+=(address)
for word in ${gone[@]+"${gone[@]}"}; do
    ! grep -n "//.*$word" "$source" ||
        fail "exercises/$name/change.patch: a comment above still speaks of $word, which the changed code no longer has"
done
