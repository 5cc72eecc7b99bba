#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# Fails where a comment of an exercise's changed copy of main.cpp is no
# longer true of its code: one that speaks of &B where the code passes no
# &B, or of an address where swap takes none; the rule "no copying or
# moving" where Number can be copied or moved; and "B says goodbye first,
# then A" where its run (OUTCOME, the exercise's c++NN.txt) does not end
# with just B's and A's goodbyes, in that order.
#   comments-true.sh --exercise STEM --source CHANGED_MAIN_CPP [--outcome FILE]
source "$(dirname "${BASH_SOURCE[0]}")/../tests/lib.sh"

usage="usage: comments-true.sh --exercise STEM --source FILE [--outcome FILE]"
name='' source='' outcome=''
while (($#)); do
    case $1 in
    --exercise | --source | --outcome)
        (($# > 1)) || fail "comments-true.sh: $1 needs a value" "$usage"
        case $1 in
        --exercise) name=$2 ;;
        --source) source=$2 ;;
        --outcome) outcome=$2 ;;
        esac
        shift 2
        ;;
    *) fail "comments-true.sh: unknown argument $1" "$usage" ;;
    esac
done
[[ -n $name && -f $source ]] || fail "$usage"
patch="exercises/$name/change.patch"

code=$(sed 's|//.*||' "$source")
comments=$(grep -n '//' "$source" || true)
gone=()
[[ $code == *'&B'* ]] || gone+=('&B')
[[ $code == *'swap(Number* n)'* ]] || gone+=(address)
for word in ${gone[@]+"${gone[@]}"}; do
    ! grep -n "//.*$word" "$source" ||
        fail "$patch: a comment above still speaks of $word, which the changed code no longer has"
done

# The rule against copies holds only while both are deleted.
if [[ $comments == *'No copying or moving'* ]]; then
    [[ $code == *'Number(const Number&) = delete;'* && $code == *'Number(Number&&) = delete;'* ]] ||
        fail "$patch: a comment says \"No copying or moving\", but the changed Number can be copied or moved:" \
            "$(grep -n 'No copying or moving' "$source")"
fi

# The order of the goodbyes at the end of the block, where the run gets
# there (past its last "The final value" line): A is made first, B second,
# and theirs are the only goodbyes after that line.
if [[ $comments == *'B says goodbye first, then A'* && -n $outcome ]] &&
    grep -q '^The final value of B' "$outcome"; then
    mapfile -t goodbyes < <(sed -n '/^The final value of B/,$p' "$outcome" | grep '^GOODBYE' || true)
    declared=$(grep -o 'Number [AB][{ =]' <<<"$code" | cut -c8 | tr -d '\n')
    [[ ${#goodbyes[@]} == 2 && $declared == AB ]] ||
        fail "$patch: a comment says \"B says goodbye first, then A\", but the run ($outcome) ends with ${#goodbyes[@]} goodbyes, of objects declared in the order ${declared:-none}:" \
            "$(grep -n 'B says goodbye first, then A' "$source")"
fi
