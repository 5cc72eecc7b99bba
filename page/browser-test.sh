#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# The lesson's page in three engines (browser_test.py): Debian's headless
# Chromium, Firefox through WebDriver BiDi (puppeteer-core, from npm ci)
# and WebKitGTK's WebDriver under a virtual display. An engine whose
# package is missing is named and left out; the test is then skipped, or
# with NUMBER_SWAP_STRICT_CHECKS=1 it fails.
#
# usage: browser-test.sh TOP PAGE AXE
# AXE is axe-core's axe.min.js, which npm ci installs.
source "${BASH_SOURCE%/*}/../tests/lib.sh"
here=${BASH_SOURCE%/*}
# Debian's own interpreter, which has Debian's selenium module, and pypdf,
# which counts the printed sheet's pages.
/usr/bin/python3 -c 'import selenium' 2>/dev/null || skip "Debian's python3-selenium is not installed"
/usr/bin/python3 -c 'import pypdf' 2>/dev/null || skip "Debian's python3-pypdf is not installed"
[[ -f $3 ]] || skip "axe-core is not installed: run npm ci at the top of the tree"

# Each engine: its name, its package, and the commands it needs.
engines=()
missing=()
engine() {
    local name=$1 package=$2 tool
    shift 2
    for tool; do
        if ! command -v "$tool" >/dev/null; then
            missing+=("$name ($package)")
            echo "skipped: $name: $tool is not installed (package $package)"
            return
        fi
    done
    engines+=("$name")
}
engine chromium chromium-driver chromium chromedriver
engine firefox firefox-esr firefox-esr node
[[ -f $1/node_modules/puppeteer-core/package.json ]] || {
    engines=("${engines[@]/firefox/}")
    missing+=("firefox (puppeteer-core)")
    echo "skipped: firefox: puppeteer-core is not installed: run npm ci at the top of the tree"
}
engine webkit webkit2gtk-driver WebKitWebDriver xvfb-run
read -ra engines <<<"${engines[*]}"
((${#engines[@]} > 0)) || skip "no browser engine is installed (Debian's packages chromium and chromium-driver, firefox-esr, or webkit2gtk-driver and xvfb)"
[[ ${NUMBER_SWAP_STRICT_CHECKS:-} != 1 || ${#missing[@]} == 0 ]] || fail "not installed: ${missing[*]}"

# WebKitGTK needs a display, even for a page nobody sees.
display=()
[[ " ${engines[*]} " != *" webkit "* ]] || display=(xvfb-run --auto-servernum)
engine_list=$(IFS=,; echo "${engines[*]}")
"${display[@]}" /usr/bin/python3 -B "$here/browser_test.py" "$1" "$2" "$3" "$engine_list"
((${#missing[@]} == 0)) || skip "not installed: ${missing[*]}"
