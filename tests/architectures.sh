#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# INSTALL.md's table of architectures, the one list the other pages link to,
# has a row for each Linux toolchain file, with its Debian architecture and
# processor, one row for the native build, a row for the build that runs
# this, and no row for a file that is gone; the row of a toolchain file that
# names a target root (tested with the cross compiler's C library, never
# packaged) says "tested only", and no other row does. Reads only the sources, so it
# runs in every build with tests.
#
# Usage: architectures.sh --package DEBIAN-ARCH --processor PROCESSOR
#   the Debian architecture and processor of the build that runs the check;
#   an empty package for a build that makes no Debian package.
source "${BASH_SOURCE%/*}/lib.sh"

package='' processor=''
while (($# > 0)); do
    case $1 in
    --package) package=${2-} ;;
    --processor) processor=${2-} ;;
    *) fail "usage: architectures.sh --package DEBIAN-ARCH --processor PROCESSOR" ;;
    esac
    shift 2 || fail "architectures.sh: $1 needs a value"
done

cd "${BASH_SOURCE%/*}/.."
# The table's rows: architecture, processor, toolchain file, one per line,
# and in a file of their own the toolchain files whose row says "tested only".
awk -F'|' -v tested_only="$work/tested-only" '/^\| architecture \(Debian/ { table = 1; next }
    table && !/^\|/ { exit }
    table && !/^\|---/ { gsub(/[ `]/, "", $2); gsub(/[ `]/, "", $3); gsub(/[ `]/, "", $4)
        print $2 " " $3 " " $4; if ($5 ~ /^ *tested only/) print $4 >tested_only }' \
    INSTALL.md >"$work/rows"
[[ -s $work/rows ]] ||
    fail "INSTALL.md: no table of architectures (a row \"| architecture (Debian's name) |\")"
wanted=() tested_only=()
for toolchain in cmake/toolchains/*.cmake; do
    arch=$(toolchain_fact NUMBER_SWAP_DEBIAN_ARCH "$toolchain")
    [[ -n $arch ]] || continue
    wanted+=("$arch $(toolchain_fact CMAKE_SYSTEM_PROCESSOR "$toolchain") ${toolchain##*/}")
    [[ -z $(toolchain_fact NUMBER_SWAP_TARGET_ROOT "$toolchain") ]] ||
        tested_only+=("${toolchain##*/}")
done
failed=0
for row in "${wanted[@]}"; do
    grep -qxF -- "$row" "$work/rows" || {
        echo "INSTALL.md: the table of architectures lacks the row of ${row##* }: ${row% *}"
        failed=1
    }
done
touch "$work/tested-only"
if [[ $(printf '%s\n' "${tested_only[@]}" | sort) != $(sort "$work/tested-only") ]]; then
    echo "INSTALL.md: the rows that say \"tested only\" must be those of the toolchain files" \
        "with a target root: ${tested_only[*]:-none}"
    failed=1
fi
natives=0
while read -r _ _ file; do
    if [[ $file == none:* ]]; then
        natives=$((natives + 1))
    elif [[ ! -f cmake/toolchains/$file ]]; then
        echo "INSTALL.md: the table of architectures names $file, which cmake/toolchains/ lacks"
        failed=1
    fi
done <"$work/rows"
if ((natives != 1)); then
    echo "INSTALL.md: the table of architectures has $natives rows for the native build" \
        "(\"none: the native build\" as its toolchain file), not one"
    failed=1
fi
if [[ -n $package ]] &&
    ! awk -v package="$package" -v processor="$processor" '$1 == package && $2 == processor \
        { found = 1 } END { exit !found }' "$work/rows"; then
    echo "INSTALL.md: the table of architectures lacks the row of this build: $package $processor"
    failed=1
fi
((failed == 0)) || fail "architectures.sh: fix the table in INSTALL.md"
this_build=
[[ -z $package ]] || this_build=", this build's ($package $processor)"
echo "INSTALL.md's table has a row for each of ${#wanted[@]} cross builds, one for the" \
    "native build$this_build, and no other"
