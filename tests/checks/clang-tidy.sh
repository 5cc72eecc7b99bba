#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# clang-tidy with the committed .clang-tidy, on every C++ source, with this
# build's compile_commands.json.
source "${BASH_SOURCE%/*}/../lib.sh"
# shellcheck source=facts.sh.in
source "$1"
need clang-tidy

cd "$source_dir"
clang-tidy -p "$build_dir" --quiet "${cxx_sources[@]}"
