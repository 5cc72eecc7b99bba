#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# The lesson's page in Debian's headless Chromium (browser_test.py), or
# skipped when a tool it needs is missing.
#
# usage: browser-test.sh TOP PAGE AXE [NAME=VALUE...]
# AXE is axe-core's axe.min.js, which npm ci installs; NAME=VALUE are the
# CMake variables that exercises/CMakeLists.txt uses.
source "${BASH_SOURCE%/*}/../tests/lib.sh"
here=${BASH_SOURCE%/*}
need chromium chromedriver
# Debian's own interpreter, which has Debian's selenium module.
/usr/bin/python3 -c 'import selenium' 2>/dev/null || skip "Debian's python3-selenium is not installed"
[[ -f $3 ]] || skip "axe-core is not installed: run npm ci at the top of the tree"
/usr/bin/python3 -B "$here/browser_test.py" "$@"
