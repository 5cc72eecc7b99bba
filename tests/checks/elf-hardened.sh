#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# The program is a PIE with full RELRO and a non-executable stack, linked as
# configure decided: a static PIE has no interpreter, and packed relative
# relocations exactly where the link asked for them, while configure's status
# line says so exactly where it did not; a dynamic link has an interpreter.
# Where the configuration expects a link (NUMBER_SWAP_EXPECTED_LINK, as the
# presets set it), configure must have decided that one.
source "${BASH_SOURCE%/*}/../lib.sh"
# shellcheck source=facts.sh.in
source "$1"
need readelf:binutils

expected=${expected_link:-$link}
[[ $link == "$expected" ]] || fail "$executable is linked $link, but this configuration links $expected"

headers=$(readelf -lW -dW "$executable")
problems=()
grep -q 'GNU_RELRO' <<<"$headers" || problems+=("no GNU_RELRO segment")
grep -q 'FLAGS.*BIND_NOW' <<<"$headers" || problems+=("no BIND_NOW: RELRO is only partial")
grep -q 'FLAGS_1.*PIE' <<<"$headers" || problems+=("not a PIE")
grep 'GNU_STACK' <<<"$headers" | grep -qv 'RWE' || problems+=("an executable stack")
if [[ $link == static-pie ]]; then
    ! grep -q 'INTERP' <<<"$headers" || problems+=("an interpreter: not static")
    if grep -q '(RELR)' <<<"$headers"; then packed=ON; else packed=OFF; fi
    asked=OFF
    [[ $link_options != *pack-relative-relocs* ]] || asked=ON
    said=OFF
    [[ $link_note != *'packed relative relocations'* ]] || said=ON
    [[ $packed == "$asked" ]] ||
        problems+=("packed relative relocations $packed, but the link asked for them: $asked")
    [[ $said != "$asked" ]] ||
        problems+=("configure's status line (\"$link_note\") and the link options disagree")
else
    grep -q 'INTERP' <<<"$headers" || problems+=("no interpreter, though linked dynamically")
fi
((${#problems[@]} == 0)) || fail "$executable ($link):" "${problems[@]}" "$headers"
echo "$executable: $link, PIE, full RELRO, non-executable stack, packed relocations ${packed:-OFF}"
