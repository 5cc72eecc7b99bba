#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# Every C++ source is formatted as the committed .clang-format says.
source "${BASH_SOURCE%/*}/../lib.sh"
# shellcheck source=facts.sh.in
source "$1"
need clang-format

cd "$source_dir"
clang-format --dry-run --Werror "${cxx_sources[@]}"
