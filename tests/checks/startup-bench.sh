#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# The start-up benchmark runs and measures everything it reports. It judges
# no figure: a slow machine gives slow figures, never a failure.
source "${BASH_SOURCE%/*}/lib.sh" "$@"
need valgrind perf hyperfine
perf stat -x, -e page-faults true >/dev/null 2>&1 ||
    skip "perf may not count page faults here (kernel.perf_event_paranoid)"

"$source_dir/bench/startup.sh" "$executable" 20 | tee "$work/figures"
! grep -q '^skipped:' "$work/figures" || fail "the benchmark left figures out"
