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
#   line, and leaves nothing of its own behind;
# - a failure's message names no scratch copy, which is gone when it is read.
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
clone_with_tools "$top" "$clone" write-back-test
in_clone() { git -C "$clone" -c user.name=write-back-test -c user.email=write-back-test@invalid "$@"; }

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
# run_in DIR [PREFIX...]: update-copies in the clone DIR, under PREFIX; its
# output in DIR.out and DIR.err, its status in DIR.status.
run_in() {
    local dir=$1 status=0
    shift
    (cd "$dir" && env -u NUMBER_SWAP_STRICT_CHECKS PATH="$PATH_FOR_RUN" TMPDIR="$work/tmp" "$@" \
        /usr/bin/python3 -B tools/update-copies) >"$dir.out" 2>"$dir.err" || status=$?
    echo "$status" >"$dir.status"
}
shown() { cat "$1.out" "$1.err"; }
# A copy of the clone, for one case: the cases then run side by side.
case_clone() {
    cp -r "$clone" "$work/$1"
    echo "$work/$1"
}

# Someone's notes, named as an outcome of a standard that 1-hello lacks.
echo notes >"$clone/exercises/1-hello/c++20.txt"
PATH_FOR_RUN=$work/bin-exercises:$work/bin run_in "$clone"
[[ $(cat "$clone.status") == 77 ]] ||
    fail "update-copies exited $(cat "$clone.status"), not 77 (its parts without clang++ and gdb skipped):" "$(shown "$clone")"
[[ $(cat "$clone/exercises/1-hello/c++20.txt" 2>/dev/null) == notes ]] ||
    fail "update-copies removed or changed exercises/1-hello/c++20.txt, a file it did not make:" "$(shown "$clone")"
grep -qx "tools/update-copies: left exercises/1-hello/c++20.txt, .*" "$clone.err" ||
    fail "update-copies does not say that it left exercises/1-hello/c++20.txt:" "$(shown "$clone")"
rm "$clone/exercises/1-hello/c++20.txt"

# A line more near the top of main.cpp, committed: every patch is rewritten.
sed -i '5a // One more line.' "$clone/main.cpp"
in_clone commit -qam "a line more"
PATH_FOR_RUN=$work/bin
# Killed as it would write a patch in place: it never does, and so writes
# what a run makes, the other cases' reference.
made=$(case_clone made)
run_in "$made" "$strace" -qq -o /dev/null -P "$made/exercises/1-hello/change.patch" -e trace=%desc,%file \
    -e inject=write,pwrite64,writev,sendfile,copy_file_range,ftruncate,fallocate:signal=SIGKILL:when=1
[[ $(cat "$made.status") == 77 ]] ||
    fail "update-copies, killed as it wrote exercises/1-hello/change.patch in place, exited $(cat "$made.status"):" "$(shown "$made")"
git -C "$made" diff --quiet HEAD -- exercises/1-hello/change.patch &&
    fail "update-copies did not rewrite exercises/1-hello/change.patch after a line more in main.cpp:" "$(shown "$made")"
patches=()
for patch in "$made"/exercises/*/change.patch; do
    patches+=("exercises/${patch#"$made"/exercises/}")
done

# Edits while it runs, of a file it reads and of one it rewrites: the fake
# patch adds a line to each the first time the refresh calls it.
edit=$(case_clone edit)
mkdir "$work/editing"
edited=(exercises/1-hello/change.patch exercises/README.md)
cat >"$work/editing/patch" <<SCRIPT
#!/bin/sh
[ -e "$work/edited" ] || for name in ${edited[*]}; do echo "# someone's line" >>"$edit/\$name"; done
touch "$work/edited"
exec $(command -v patch) "\$@"
SCRIPT
chmod +x "$work/editing/patch"
PATH_FOR_RUN=$work/editing:$work/bin run_in "$edit" &
# Killed, or stopped, between its second and third rename.
for signal in KILL INT HUP TERM; do
    run_in "$(case_clone "$signal")" "$strace" -qq -o /dev/null -e trace=rename,renameat,renameat2 \
        -e "inject=rename,renameat,renameat2:signal=SIG$signal:when=3" &
done
# A failure whose message would name the scratch copy, which is gone when
# it is read: a main.cpp that does not compile.
broken=$(case_clone broken)
sed -i 's/A\.swap(&B);/A.swap(\&B)/' "$broken/main.cpp"
PATH_FOR_RUN=$work/bin-exercises:$work/bin run_in "$broken" &
wait

if [[ $(cat "$broken.status") != 1 ]] || ! grep -q '(the scratch copy)/runs/number-swap' "$broken.err"; then
    fail "update-copies with a main.cpp that does not compile exited $(cat "$broken.status"), or did not say (the scratch copy):" "$(shown "$broken")"
fi
! grep -qF "$work/tmp" "$broken.err" ||
    fail "update-copies names its scratch copy, which is gone by the time it is read:" "$(shown "$broken")"

[[ $(cat "$edit.status") == 1 ]] ||
    fail "update-copies exited $(cat "$edit.status") with files changed while it ran:" "$(shown "$edit")"
for name in "${edited[@]}"; do
    [[ $(tail -n 1 "$edit/$name") == "# someone's line" ]] ||
        fail "update-copies lost a line added to $name while it ran:" "$(shown "$edit")"
done
grep -qx "tools/update-copies: ${edited[0]}, ${edited[1]} changed while this ran.*nothing written.*" "$edit.err" ||
    fail "update-copies does not refuse naming the files changed while it ran:" "$(shown "$edit")"
[[ $(git -C "$edit" status --porcelain --untracked-files=all | sort) == "$(printf ' M %s\n' "${edited[@]}")" ]] ||
    fail "update-copies wrote files though the clone changed under it:" "$(git -C "$edit" status --short)"

# Killed: each patch as committed or as the run makes it, nothing between.
killed=$work/KILL
[[ $(cat "$killed.status") == 137 ]] ||
    fail "update-copies, sent SIGKILL at its third rename, exited $(cat "$killed.status"):" "$(shown "$killed")"
for name in "${patches[@]}"; do
    cmp -s "$killed/$name" "$made/$name" || git -C "$killed" show "HEAD:$name" | cmp -s - "$killed/$name" ||
        fail "update-copies, killed at its third rename, left $name neither as it was nor as it makes it"
done

# Stopped: it writes back every file, then stops, in one line, leaving
# nothing of its own.
for signal in INT HUP TERM; do
    stopped=$work/$signal
    [[ $(cat "$stopped.status") == $((128 + $(kill -l "$signal"))) ]] ||
        fail "update-copies, sent SIG$signal at its third rename, exited $(cat "$stopped.status"):" "$(shown "$stopped")"
    if grep -q Traceback "$stopped.err" || ! tail -n 1 "$stopped.err" |
        grep -qx "tools/update-copies: stopped by SIG$signal, after writing all [0-9]* files it made, each whole"; then
        fail "update-copies, sent SIG$signal, does not end saying so in one line:" "$(cat "$stopped.err")"
    fi
    for name in "${patches[@]}"; do
        cmp -s "$stopped/$name" "$made/$name" ||
            fail "update-copies, sent SIG$signal at its third rename, did not write back $name"
    done
    [[ -z $(git -C "$stopped" status --porcelain --untracked-files=all -- ':!exercises/*/change.patch') ]] ||
        fail "update-copies, sent SIG$signal, left files of its own:" "$(git -C "$stopped" status --short --untracked-files=all)"
done
echo "update-copies: kept a file of someone else's and an edit made while it ran, and left every file whole when stopped"
