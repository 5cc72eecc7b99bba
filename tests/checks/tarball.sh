#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# The tarball holds one top-level directory named as the tarball itself (for
# the machine it runs on), and a program in it that works.
source "${BASH_SOURCE%/*}/../lib.sh"
# shellcheck source=facts.sh.in
source "$1"
need tar

top=$(basename "$tarball" .tar.gz)
tops=$(tar -tzf "$tarball" | cut -d/ -f1 | sort -u)
[[ $tops == "$top" ]] || fail "$tarball should hold only $top/, not: $tops"
tar -xzf "$tarball" -C "$work"
prints_the_lines "$work/$top/bin/number-swap"
echo "$tarball: $top/, and its program prints the lines"
