#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# tools/update-copies, run in a clone of the committed sources with this
# tree's tools, writes back only what it made, whole, and nothing where the
# clone changed under it:
# - a file of someone else's with an outcome's name (c++20.txt) stays;
# - a line added to exercises/README.md while it runs is kept, and the run
#   refuses, naming the file, with nothing written;
# - no file of the clone is written in place: killed as it would be, the
#   run goes on, and its files are the others' reference;
# - killed (SIGKILL) between two of its renames, every file is whole; and
#   stopped by SIGINT, SIGHUP or SIGTERM there, it writes them all, says one
#   line, and leaves nothing of its own behind.
# Its runs lack clang++, gdb and, but for the first, g++: those parts are
# skipped, and the runs take a second or two. Each has cmake, which reads the
# exercises' facts (exercises/facts.cmake).
#   write-back.sh SOURCE_DIR
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
[[ $# == 1 ]] || fail "usage: write-back.sh SOURCE_DIR"
need git strace g++ cmake patch
[[ -x /usr/bin/python3 ]] || skip "/usr/bin/python3 is not installed"
top=$1
strace=$(command -v strace)
git -C "$top" rev-parse --verify -q HEAD >/dev/null || skip "$top is not a git clone with a commit"
clone=$work/clone
git clone -q "$top" "$clone"
for tool in "$top"/tools/*; do
    [[ ! -f $tool ]] || cp "$tool" "$clone/tools/"
done
cp "$top/exercises/refresh-patches.sh" "$clone/exercises/"
in_clone() { git -C "$clone" -c user.name=write-back-test -c user.email=write-back-test@invalid "$@"; }
in_clone add -A tools exercises
in_clone diff --cached --quiet || in_clone commit -qm "the tools under test"

# The runs' tools: these alone, so that the slow parts are skipped (the
# program's run and the exercises but in the first run, the page in all).
# Their scratch copies in here too, which a killed run leaves.
mkdir "$work/bin" "$work/bin-exercises" "$work/tmp"
for tool in bash sh env patch diff cmp sed sha1sum wc cut cat cp mv rm mktemp chmod tail head \
    dirname git grep tr mkdir sort uname cmake; do
    found=$(command -v "$tool") && ln -s "$found" "$work/bin/$tool"
done
for tool in g++ as ld; do
    found=$(command -v "$tool") && ln -s "$found" "$work/bin-exercises/$tool"
done
status=0
update() {
    status=0
    (cd "$clone" && env -u NUMBER_SWAP_STRICT_CHECKS PATH="$PATH_FOR_RUN" TMPDIR="$work/tmp" "$@" \
        /usr/bin/python3 -B tools/update-copies) >"$work/out" 2>"$work/err" || status=$?
}
shown() { cat "$work/out" "$work/err"; }
reset() { in_clone checkout -q -- . && in_clone clean -qfdx -- exercises tools; }

# Someone's notes, named as an outcome of a standard that 1-hello lacks.
echo notes >"$clone/exercises/1-hello/c++20.txt"
PATH_FOR_RUN=$work/bin-exercises:$work/bin update
((status == 77)) || fail "update-copies exited $status, not 77 (its parts without clang++ and gdb skipped):" "$(shown)"
[[ $(cat "$clone/exercises/1-hello/c++20.txt" 2>/dev/null) == notes ]] ||
    fail "update-copies removed or changed exercises/1-hello/c++20.txt, a file it did not make:" "$(shown)"
grep -qx "tools/update-copies: left exercises/1-hello/c++20.txt, .*" "$work/err" ||
    fail "update-copies does not say that it left exercises/1-hello/c++20.txt:" "$(shown)"
rm "$clone/exercises/1-hello/c++20.txt"

# A line more near the top of main.cpp, committed: every patch is rewritten.
sed -i '5a // One more line.' "$clone/main.cpp"
in_clone commit -qam "a line more"
PATH_FOR_RUN=$work/bin
# Killed as it would write a patch in place: it never does, and so writes
# what a run makes.
update "$strace" -qq -o /dev/null -P "$clone/exercises/1-hello/change.patch" -e trace=%desc,%file \
    -e inject=write,pwrite64,writev,sendfile,copy_file_range,ftruncate,fallocate:signal=SIGKILL:when=1
((status == 77)) || fail "update-copies, killed as it wrote exercises/1-hello/change.patch in place, exited $status:" "$(shown)"
in_clone diff --quiet HEAD -- exercises/1-hello/change.patch &&
    fail "update-copies did not rewrite exercises/1-hello/change.patch after a line more in main.cpp:" "$(shown)"
cp -r "$clone" "$work/made"
patches=()
for patch in "$clone"/exercises/*/change.patch; do
    patches+=("exercises/${patch#"$clone"/exercises/}")
done
reset
# Each patch is as committed or as the run makes it, nothing between.
whole() {
    local name
    for name in "${patches[@]}"; do
        cmp -s "$clone/$name" "$work/made/$name" || in_clone show "HEAD:$name" | cmp -s - "$clone/$name" ||
            fail "$1: $name is neither as it was nor as update-copies makes it:" "$(shown)"
    done
}

# Edits while it runs, of a file it reads and of one it rewrites: the fake
# patch adds a line to each the first time the refresh calls it.
mkdir "$work/editing"
edited=(exercises/1-hello/change.patch exercises/README.md)
cat >"$work/editing/patch" <<SCRIPT
#!/bin/sh
[ -e "$work/edited" ] || for name in ${edited[*]}; do echo "# someone's line" >>"$clone/\$name"; done
touch "$work/edited"
exec $(command -v patch) "\$@"
SCRIPT
chmod +x "$work/editing/patch"
PATH_FOR_RUN=$work/editing:$work/bin update
((status == 1)) || fail "update-copies exited $status with files changed while it ran:" "$(shown)"
for name in "${edited[@]}"; do
    [[ $(tail -n 1 "$clone/$name") == "# someone's line" ]] ||
        fail "update-copies lost a line added to $name while it ran:" "$(shown)"
done
grep -qx "tools/update-copies: ${edited[0]}, ${edited[1]} changed while this ran.*nothing written.*" "$work/err" ||
    fail "update-copies does not refuse naming the files changed while it ran:" "$(shown)"
[[ $(in_clone status --porcelain --untracked-files=all | sort) == "$(printf ' M %s\n' "${edited[@]}")" ]] ||
    fail "update-copies wrote files though the clone changed under it:" "$(in_clone status --short)"
reset

# Killed between its second and third rename: each file whole.
at_rename() {
    update "$strace" -qq -o /dev/null -e trace=rename,renameat,renameat2 \
        -e "inject=rename,renameat,renameat2:signal=$1:when=3"
}
at_rename SIGKILL
((status == 137)) || fail "update-copies, sent SIGKILL at its third rename, exited $status:" "$(shown)"
whole "killed at its third rename"
reset

# Stopped there: it writes back every file, then stops, in one line.
for signal in INT HUP TERM; do
    at_rename "SIG$signal"
    number=$(kill -l "$signal")
    ((status == 128 + number)) || fail "update-copies, sent SIG$signal at its third rename, exited $status:" "$(shown)"
    if grep -q Traceback "$work/err" || ! tail -n 1 "$work/err" |
        grep -qx "tools/update-copies: stopped by SIG$signal, after writing all [0-9]* files it made, each whole"; then
        fail "update-copies, sent SIG$signal, does not end saying so in one line:" "$(cat "$work/err")"
    fi
    for name in "${patches[@]}"; do
        cmp -s "$clone/$name" "$work/made/$name" ||
            fail "update-copies, sent SIG$signal at its third rename, did not write back $name"
    done
    [[ -z $(in_clone status --porcelain --untracked-files=all -- ':!exercises/*/change.patch') ]] ||
        fail "update-copies, sent SIG$signal, left files of its own:" "$(in_clone status --short --untracked-files=all)"
    reset
done
echo "update-copies: kept a file of someone else's and an edit made while it ran, and left every file whole when stopped"
