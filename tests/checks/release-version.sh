#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# A release shows one version and one date: the changelog's first entry, as
# dpkg reads it, against the version CMake took from it, the configured
# manual page's date and version, the Debian package's Version, the
# tarball's name, and any v* tag on the commit built. The first entry's
# version must come after the second's: dch -v with the version the first
# entry already has adds a second entry of it.
source "${BASH_SOURCE%/*}/../lib.sh"
# shellcheck source=facts.sh.in
source "$1"
need dpkg-parsechangelog:dpkg-dev dpkg-deb:dpkg dpkg

changelog=$source_dir/packaging/debian/changelog
release=$(dpkg-parsechangelog -l "$changelog" -S Version)
# The day as the trailer writes it, whatever its time zone.
trailer_date=$(dpkg-parsechangelog -l "$changelog" -S Date)
read -r _ day month year _ <<<"$trailer_date"
released=$(date -u -d "$day $month $year" +%F)

wrong=()
previous=$(dpkg-parsechangelog -l "$changelog" --offset 1 --count 1 -S Version)
if [[ -n $previous ]] && ! dpkg --compare-versions "$release" gt "$previous"; then
    order="the first entry, $release, does not come after the second, $previous"
    wrong+=("$changelog: $order; make them one, or give the first a later version")
fi
# agrees WHAT VALUE EXPECTED
agrees() { [[ $2 == "$3" ]] || wrong+=("$1 is \"$2\"; the changelog's first entry has \"$3\""); }
agrees "CMake's version" "$version" "$release"
heading=$(sed -n 's/^\.TH NUMBER\\-SWAP 1 \([^ ]*\) "number\\-swap \([^"]*\)".*/\1 \2/p' \
    "$build_dir/number-swap.1")
read -r page_date page_version <<<"$heading"
agrees "the manual page's date" "$page_date" "$released"
agrees "the manual page's version" "$page_version" "$release"
agrees "the Debian package's Version" "$(dpkg-deb -f "$deb" Version)" "$release"
name=$(basename "$tarball" .tar.gz)
tarball_version=${name#number-swap-}
agrees "the tarball's version" "${tarball_version%%-*}" "$release"
tags=
if [[ -e $source_dir/.git ]]; then
    need git
    tags=$(git -C "$source_dir" tag --points-at HEAD --list 'v*')
    for tag in $tags; do
        agrees "the version of the tag $tag on HEAD" "${tag#v}" "$release"
    done
fi
((${#wrong[@]} == 0)) || fail "${wrong[@]}"
echo "version $release of $released: CMake, the manual page, $(basename "$deb"), $name${tags:+, $tags}"
