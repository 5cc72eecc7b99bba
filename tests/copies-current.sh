#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# The test copies-current: tools/update-copies --check, which makes every
# copy again in a scratch tree and names each stale one. The copies are of
# the committed program: where a learner's edit of main.cpp is the clone's
# one change (exercises/main-committed/main-committed.cmake decides), it
# checks a copy of the clone with the committed main.cpp instead, so that
# the edit, which the program's own tests judge, fails nothing here. That
# copy has no git, so update-copies takes its files as a tarball's; the
# patches, made for the committed main.cpp, apply to it as they are.
#   copies-current.sh --cmake CMAKE --top CLONE [--python PYTHON]
# PYTHON is Debian's /usr/bin/python3 unless given.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

usage="usage: copies-current.sh --cmake CMAKE --top CLONE [--python PYTHON]"
cmake='' top='' python=/usr/bin/python3
while (($#)); do
    case $1 in
    --cmake | --top | --python)
        (($# > 1)) || fail "copies-current.sh: $1 needs a value" "$usage"
        case $1 in
        --cmake) cmake=$2 ;;
        --top) top=$2 ;;
        --python) python=$2 ;;
        esac
        shift 2
        ;;
    *) fail "copies-current.sh: unknown argument $1" "$usage" ;;
    esac
done
[[ -n $cmake && -d $top ]] || fail "$usage"
[[ -x $python ]] || skip "$python is not installed (Debian's package python3)"

"$cmake" "-DSOURCE_DIR=$top" "-DOUTPUT=$work/main.cpp" \
    -P "$top/exercises/main-committed/write-committed-main.cmake"
checked=$top
if ! cmp -s "$work/main.cpp" "$top/main.cpp"; then
    echo "main.cpp differs from the committed one, and no other file does: the copies are checked" \
        "with the committed main.cpp, in a copy of the clone"
    checked=$work/clone
    copy_clone_files "$top" "$checked"
    cp "$work/main.cpp" "$checked/main.cpp"
fi
status=0
"$python" -B "$checked/tools/update-copies" --check || status=$?
exit "$status"
