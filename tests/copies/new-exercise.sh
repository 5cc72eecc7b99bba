#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# tools/new-exercise, in a clone of the committed sources with this tree's
# tools: each wrong start is refused in one line, with nothing written; a
# new exercise gets its folder, its exercise.json, a patch that records its
# base and applies exactly, and its section with the markers after the last
# exercise's; and tools/update-copies then fills that section and writes
# its outcome (with g++ alone, its other parts skipped).
#   new-exercise.sh SOURCE_DIR
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
[[ $# == 1 ]] || fail "usage: new-exercise.sh SOURCE_DIR"
need git g++ cmake patch
[[ -x /usr/bin/python3 ]] || skip "/usr/bin/python3 is not installed"
top=$1
git -C "$top" rev-parse --verify -q HEAD >/dev/null || skip "$top is not a git clone with a commit"
clone=$work/clone
git clone -q "$top" "$clone"
for tool in "$top"/tools/*; do
    [[ ! -f $tool ]] || cp "$tool" "$clone/tools/"
done
cp "$top/exercises/refresh-patches.sh" "$clone/exercises/"
in_clone() { git -C "$clone" -c user.name=new-exercise-test -c user.email=new-exercise-test@invalid "$@"; }
in_clone add -A tools exercises
in_clone diff --cached --quiet || in_clone commit -qm "the tools under test"
last=$(sed -n 's/^## \([0-9]*\)\. .*/\1/p' "$clone/exercises/README.md" | sort -n | tail -n 1)
stem=$((last + 1))-swap-twice
sed 's/^\( *\)A\.swap(&B);$/&\n\1A.swap(\&B);/' "$clone/main.cpp" >"$work/changed.cpp"
cmp -s "$clone/main.cpp" "$work/changed.cpp" && fail "new-exercise.sh: no line A.swap(&B); in main.cpp to change"
cp "$clone/main.cpp" "$work/unchanged.cpp"

new_exercise() {
    status=0
    (cd "$clone" && /usr/bin/python3 -B tools/new-exercise "$@") >"$work/out" 2>"$work/err" || status=$?
}

# Each wrong start: status 1, its one line, and the clone as it was.
# case: the line's words | the arguments, with @FILE for $work/FILE.cpp
cases=(
    "is not N-short-name|24_swap --change @changed --title x"
    "has the number 1 already|1-again --change @changed --title x"
    "\"sanitizer\" names nope, which is not one of exercises/common.json's|$stem --change @changed --title x --sanitizer nope"
    "\"fails\" names 14, which is not one of its \"standards\"|$stem --change @changed --title x --fails 14"
    "is main.cpp unchanged|$stem --change @unchanged --title x"
    "none.cpp: No such file or directory|$stem --change @none --title x"
    "main.cpp differs from the committed one|$stem --change @changed --title x --edit-main"
)
for case in "${cases[@]}"; do
    IFS='|' read -r words arguments <<<"$case"
    read -ra arguments <<<"$arguments"
    for i in "${!arguments[@]}"; do
        [[ ${arguments[i]} != @* ]] || arguments[i]=$work/${arguments[i]#@}.cpp
    done
    if [[ ${arguments[-1]} == --edit-main ]]; then
        unset 'arguments[-1]'
        echo "// a learner's line" >>"$clone/main.cpp"
    fi
    new_exercise "${arguments[@]}"
    in_clone checkout -q -- main.cpp
    ((status == 1)) || fail "new-exercise ${arguments[*]} exited $status, not 1:" "$(cat "$work/out" "$work/err")"
    if [[ $(wc -l <"$work/err") != 1 ]] || ! grep -qF -- "$words" "$work/err" ||
        ! grep -q '; nothing written$' "$work/err"; then
        fail "new-exercise ${arguments[*]} does not say in one line that $words, and that it wrote nothing:" "$(cat "$work/err")"
    fi
    [[ -z $(in_clone status --porcelain --untracked-files=all) ]] ||
        fail "new-exercise ${arguments[*]} left the clone changed:" "$(in_clone status --short --untracked-files=all)"
done

# The new exercise.
new_exercise "$stem" --change "$work/changed.cpp" --title "\`swap\` twice" --standards 17 14 --fails 14 \
    --option=-O0 --environment NUMBER_SWAP_NOTE=1
((status == 0)) || fail "new-exercise $stem exited $status:" "$(cat "$work/out" "$work/err")"
folder=$clone/exercises/$stem
[[ $(cat "$folder/exercise.json") == '{"standards": ["17", "14"], "fails": ["14"], "options": ["-O0"], "environment": {"NUMBER_SWAP_NOTE": "1"}}' ]] ||
    fail "new-exercise wrote another exercise.json:" "$(cat "$folder/exercise.json")"
cp "$clone/main.cpp" "$work/applied.cpp"
if ! patch -s --fuzz=0 "$work/applied.cpp" "$folder/change.patch" || ! cmp -s "$work/applied.cpp" "$work/changed.cpp"; then
    fail "exercises/$stem/change.patch does not make the changed copy from main.cpp:" "$(cat "$folder/change.patch")"
fi
grep -qx "index $(in_clone hash-object main.cpp)\.\.$(git hash-object "$work/changed.cpp") 100644" "$folder/change.patch" ||
    fail "exercises/$stem/change.patch does not record its base and its change:" "$(cat "$folder/change.patch")"
mapfile -t headings < <(grep '^## ' "$clone/exercises/README.md")
for i in "${!headings[@]}"; do
    [[ ${headings[i]} != "## $last. "* ]] || break
done
[[ ${headings[i + 1]} == "## $((last + 1)). \`swap\` twice" ]] ||
    fail "exercises/README.md's section of $stem is not the one after exercise $last's:" "${headings[@]}"
for marker in "commands of $stem" "outcome of $stem"; do
    grep -qx "<!-- begin generated by tools/update-copies: $marker -->" "$clone/exercises/README.md" ||
        fail "exercises/README.md's section of $stem has no marker of its $marker"
done

# update-copies fills it, with g++ alone.
mkdir "$work/bin"
for tool in bash sh env patch diff cmp sed sha1sum wc cut cat cp mv rm mktemp chmod tail head \
    dirname git grep tr mkdir sort uname cmake g++ as ld; do
    found=$(command -v "$tool") && ln -s "$found" "$work/bin/$tool"
done
status=0
(cd "$clone" && env -u NUMBER_SWAP_STRICT_CHECKS PATH="$work/bin" \
    /usr/bin/python3 -B tools/update-copies) >"$work/out" 2>"$work/err" || status=$?
((status == 77)) || fail "update-copies after new-exercise exited $status, not 77:" "$(cat "$work/out" "$work/err")"
[[ -f $folder/c++17.txt && -f $folder/c++14.g++.first-error.txt ]] ||
    fail "update-copies wrote no outcome files for $stem:" "$(ls "$folder")"
grep -qx "cmake --build build --target exercise-$stem" "$clone/exercises/README.md" ||
    fail "update-copies did not fill the commands of $stem's section"
echo "new-exercise: refused ${#cases[@]} wrong starts, and wrote exercise $stem, which update-copies filled"
