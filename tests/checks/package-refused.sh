#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# A build whose program is the static PIE makes no Debian package, and says why.
source "${BASH_SOURCE%/*}/../lib.sh"
# shellcheck source=facts.sh.in
source "$1"

if out=$("$cpack" --config "$build_dir/CPackConfig.cmake" -G DEB -B "$work" 2>&1); then
    fail "cpack -G DEB made a package of the static PIE:" "$out"
fi
grep -q 'the Debian package needs the dynamic link' <<<"$out" || fail "$out"
! compgen -G "$work/*.deb" >/dev/null || fail "cpack failed, but left a .deb behind"
echo "refused: $(grep -o 'the Debian package needs the dynamic link' <<<"$out")"
