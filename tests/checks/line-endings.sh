#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# Every script (a file that starts with #!, or a .sh, .sh.in or .py file),
# every patch, and each file of the page and of an exercise, which the
# copies' check compares byte for byte with what it makes, keeps LF line
# endings in any checkout, also where git writes CR LF (core.autocrlf=true):
# a shell reads the CR as part of its words, patch refuses the hunks, and a
# made copy would differ. .gitattributes says so for each of them.
source "${BASH_SOURCE%/*}/../lib.sh"
# shellcheck source=facts.sh.in
source "$1"
need git

cd "$source_dir"
git rev-parse --is-inside-work-tree >/dev/null 2>&1 || skip "$source_dir is not a git clone"
mapfile -d '' files < <(git ls-files -z)
scripts=()
for file in "${files[@]}"; do
    [[ -f $file ]] || continue
    case $file in
    *.patch | *.sh | *.sh.in | *.py | page/* | exercises/*/*) scripts+=("$file") ;;
    *) [[ $(head -c 2 -- "$file") != '#!' ]] || scripts+=("$file") ;;
    esac
done
((${#scripts[@]} > 0)) || fail "line-endings: no script, patch or page file found in $source_dir"
not_lf=$(git check-attr eol -- "${scripts[@]}" | awk -F': ' '$3 != "lf" { print $1 }')
[[ -z $not_lf ]] ||
    fail "line-endings: .gitattributes does not keep LF for these files:" "$not_lf"
echo "line-endings: ${#scripts[@]} scripts, patches and files of the page and the exercises keep LF in every checkout"
