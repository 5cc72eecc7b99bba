#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# cmake --install --strip gives a program without symbol tables, and the
# manual page beside it.
source "${BASH_SOURCE%/*}/../lib.sh"
# shellcheck source=facts.sh.in
source "$1"
need readelf:binutils

prefix=$work/prefix
"$cmake" --install "$build_dir" --prefix "$prefix" --strip
sections=$(readelf -SW "$prefix/bin/number-swap")
! grep -q '\.symtab' <<<"$sections" ||
    fail "the stripped install's bin/number-swap still has a symbol table"
[[ -f $prefix/share/man/man1/$manual_page ]] ||
    fail "the install lacks share/man/man1/$manual_page:" "$(find "$prefix")"
prints_the_lines "$prefix/bin/number-swap"
echo "stripped bin/number-swap and its manual page"
