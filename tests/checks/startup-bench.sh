#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# The start-up benchmark runs and measures everything it reports. It judges
# no figure: a slow machine gives slow figures, never a failure.
source "${BASH_SOURCE%/*}/lib.sh" "$@"
need valgrind
# Page faults come from perf where the kernel lets it count, else GNU time.
perf stat -x, -e page-faults true >/dev/null 2>&1 || need /usr/bin/time

"$source_dir/bench/startup.sh" "$executable" 20 | tee "$work/figures"
! grep -q 'not measured' "$work/figures" || fail "the benchmark left figures out"
