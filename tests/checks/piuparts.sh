#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# Debian's piuparts installs, removes and purges the package in a minimal
# Debian (debootstrap --variant=minbase) of this machine's release, fetched
# from the mirror that this machine's apt sources name. Needs root and the
# network, so CI runs it as a step of its own.
source "${BASH_SOURCE%/*}/../lib.sh"
# shellcheck source=facts.sh.in
source "$1"
need piuparts debootstrap
((EUID == 0)) || skip "piuparts needs root"

# The first mirror that the apt sources name for the suite $1, in the deb822
# format or the one-line one; either kind of file may be missing.
debian_mirror() {
    {
        { cat /etc/apt/sources.list.d/*.sources 2>/dev/null || true; } | awk -v suite="$1" 'BEGIN { RS = "" }
            $0 ~ "(^|\n)Types:[^\n]*[[:space:]]deb([[:space:]]|$)" &&
            $0 ~ "(^|\n)Suites:([^\n]*[[:space:]])?" suite "([[:space:]]|$)" &&
            match($0, /(^|\n)URIs:[[:space:]]*[^[:space:]]+/) {
                uri = substr($0, RSTART, RLENGTH)
                sub(/.*URIs:[[:space:]]*/, "", uri)
                print uri
            }'
        { cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null || true; } | awk -v suite="$1" '
            $1 == "deb" {
                i = 2
                if ($i ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
                if ($(i + 1) == suite) print $i
            }'
    } | sed -n 1p
}

codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
mirror=$(debian_mirror "$codename")
[[ -n $mirror ]] || fail "the apt sources name no Debian mirror for $codename"
piuparts --distribution="$codename" --mirror="$mirror" "$deb"
