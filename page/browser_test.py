# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
"""The lesson's page in headless Chromium, offline: what it shows at each
step, by the page's contract (#output, #caption, aria-current="step",
data-object, data-pointer and data-points-to, the URL's fragment), and
axe-core's accessibility findings. Prints the page's size and its time to
the first step drawn as figures.

usage: /usr/bin/python3 browser_test.py TOP PAGE AXE   (run by browser-test.sh)
"""
import base64
import json
import os
import re
import shutil
import statistics
import sys
import tempfile
from pathlib import Path

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import exercises

FAILURES = []


def check(condition, message):
    if not condition:
        FAILURES.append(message)
    return condition


def browser(profile):
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium")
    for flag in ("--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--window-size=1200,900",
                 f"--user-data-dir={profile}"):
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
    driver = webdriver.Chrome(service=Service(shutil.which("chromedriver")), options=options)
    # No network at all: any request that leaves the file fails, and shows.
    driver.execute_cdp_cmd("Network.enable", {})
    driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
        "offline": True, "latency": 0, "downloadThroughput": 0, "uploadThroughput": 0})
    return driver


def text(driver, css):
    return driver.find_element(By.CSS_SELECTOR, css).text


def press(driver, key):
    driver.find_element(By.TAG_NAME, "body").send_keys(key)


# The step shown, read in one call: a call to the browser per element would
# make stepping through every exercise take minutes.
STEP = """
const all = (css) => Array.from(document.querySelectorAll(css));
return [
  document.getElementById("caption").innerText,
  Object.fromEntries(all("#memory [data-object]").map((e) => [e.dataset.object, e.innerText])),
  Object.fromEntries(all("#memory [data-pointer]").map((e) => [e.dataset.pointer, e.dataset.pointsTo])),
  document.getElementById("output").innerText,
  document.getElementById("next").disabled,
  document.getElementById("position").innerText,
];
"""


def drawn(driver):
    """The objects and pointers of the step shown: {name: text}, {name: target}."""
    _, objects, pointers, _, _, _ = driver.execute_script(STEP)
    return objects, pointers


def steps(driver):
    """Each step of the run shown, from the first, stepped by the Next button
    (the keys have their own checks): (caption, objects, pointers, output)."""
    press(driver, Keys.HOME)
    seen = []
    caption, objects, pointers, output, last, position = driver.execute_script(STEP)
    while True:
        seen.append((caption, objects, pointers, output))
        if last:
            return seen
        shown = position
        caption, objects, pointers, output, last, position = driver.execute_script(
            'document.getElementById("next").click();' + STEP)
        if position == shown:
            check(False, f"Next does not leave {shown}")
            return seen


def open_view(driver, url, fragment):
    driver.get(f"{url}#{fragment}")
    driver.refresh()  # a fragment alone does not load the page again


def check_policy(driver):
    """Nothing but the page's own script and style, each by its hash; that
    they run at all shows that the hashes are theirs."""
    policy = driver.execute_script(
        "const m = document.querySelector('meta[http-equiv=\"Content-Security-Policy\"]');"
        "return m && m.content")
    parts = sorted((policy or "").split("; "))
    check(len(parts) == 3 and parts[0] == "default-src 'none'"
          and all(re.fullmatch(rf"{kind}-src 'sha256-[A-Za-z0-9+/=]+'", part)
                  for kind, part in zip(("script", "style"), parts[1:])),
          f"the page's Content-Security-Policy is {policy!r}")


def check_program(driver, url, top):
    driver.get(url)
    check_policy(driver)
    first = text(driver, "#caption")
    open_view(driver, url, "main")
    check(first and text(driver, "#caption") == first and not driver.find_element(By.ID, "exercise").is_displayed(),
          "the page without a fragment does not show the program as #main does")
    expected = (top / "tests" / "expected_output.txt").read_text(encoding="utf-8").splitlines()
    press(driver, Keys.END)
    check(text(driver, "#output").splitlines() == expected,
          f"End shows {text(driver, '#output')!r} in #output, not tests/expected_output.txt")
    last = text(driver, "#position")
    caption = text(driver, "#caption")
    press(driver, Keys.ARROW_LEFT)
    check(text(driver, "#position") != last and text(driver, "#caption") != caption,
          f"← from End stayed at {last}")
    check(driver.find_elements(By.CSS_SELECTOR, '#code [aria-current="step"]'),
          "the step before the end marks no source line")
    press(driver, Keys.HOME)
    check(text(driver, "#position").startswith("Step 1 of") and text(driver, "#caption") == first,
          f"Home shows {text(driver, '#position')}, not the first step")

    run = steps(driver)
    in_swap = [p for _, o, p, _ in run if "this" in p and "n" in p]
    check(in_swap and all(p["this"] == "A" and p["n"] == "B" for p in in_swap),
          f"during swap this and n point to {in_swap}, not A and B")
    gone = []
    for (_, before, _, _), (_, after, _, output) in zip(run, run[1:]):
        gone += [(name, output.splitlines()[-1]) for name in before if name not in after]
    check([name for name, _ in gone] == ["B", "A"] and gone[0][1].endswith("= 1"),
          f"objects left in the order {gone}, not B (saying goodbye with 1) then A")
    check(all(v.split("val = ")[-1].isdigit() for _, o, _, _ in run for v in o.values() if "val =" in v),
          "an object drawn without its value")


def reveal(driver, url, stem):
    open_view(driver, url, stem)
    check(text(driver, "#exercise-title"), f"#{stem} shows no exercise")
    driver.find_element(By.ID, "reveal").click()
    # What the builds did, not the exercises page's copy in its explanation.
    return text(driver, "#outcome .built")


def check_explorer(driver, entry):
    """The Compiler Explorer link holds the changed main.cpp: each line the
    patch adds."""
    link = driver.find_element(By.ID, "explorer").get_attribute("href")
    prefix = "https://godbolt.org/clientstate/"
    try:
        state = json.loads(base64.b64decode(link[len(prefix):]))
        source = state["sessions"][0]["source"]
    except (ValueError, KeyError, IndexError):
        source = None
    added = [line[1:] for line in entry["patch"].read_text(encoding="utf-8").splitlines()
             if line.startswith("+") and not line.startswith("+++")]
    check(link.startswith(prefix) and source is not None and all(line in source for line in added),
          f"#{entry['stem']}: the Compiler Explorer link does not hold the changed main.cpp")


def check_exercises(driver, url, top):
    for entry in exercises.load(top)["exercises"]:
        stem = entry["stem"]
        shown = reveal(driver, url, stem)
        check_explorer(driver, entry)
        for standard in entry["standards"]:
            expected = entry["outcomes"][standard]
            if expected["kind"] == "compile":
                # Each compiler's first error, with its notes.
                for compiler, error in expected["errors"].items():
                    for line in error.splitlines():
                        check(line in shown, f"#{stem}: the outcome lacks {compiler}'s {line!r}")
                continue
            run = steps(driver)
            output = expected["output"][:-1]
            shown_lines = run[-1][3].splitlines()
            # A sanitizer stops the run at its undefined behaviour; the
            # stepped run, without one, goes on with one possible outcome.
            if entry["sanitizer"]:
                shown_lines = shown_lines[:len(output)]
            check(shown_lines == output,
                  f"#{stem}: End shows {run[-1][3]!r}, exercises/{stem}/c++{standard}.txt says {output}")
            if stem == "7-by-value-copyable":
                check(max(len(o) for _, o, _, _ in run) == 3, f"#{stem}: never three objects at once")


def check_print(driver, url, top):
    """Printed, the page is the prediction sheet: every question, no outcome."""
    reveal(driver, url, "7-by-value-copyable")
    driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "print"})
    sheet = text(driver, "#sheet")
    for entry in exercises.load(top)["exercises"]:
        question = exercises.inline(entry["predict"])
        check(driver.execute_script("return document.getElementById('sheet').innerHTML.includes(arguments[0])",
                                    question), f"the printed sheet lacks the question of {entry['stem']}")
    check(not driver.find_element(By.ID, "outcome").is_displayed() and "exit status" not in sheet,
          "the printed page shows an outcome")
    driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": ""})


def check_narrow(driver, url):
    driver.set_window_size(320, 800)
    open_view(driver, url, "main")
    press(driver, Keys.END)
    width = driver.execute_script("return [document.documentElement.scrollWidth, window.innerWidth]")
    check(width[0] <= width[1], f"at 320 px wide the page is {width[0]} px wide")
    driver.set_window_size(1200, 900)


def check_axe(driver, url, axe):
    script = Path(axe).read_text(encoding="utf-8")
    for fragment in ("main", "7-by-value-copyable", "3-explicit"):
        if fragment == "main":
            open_view(driver, url, fragment)
        else:
            reveal(driver, url, fragment)
        driver.execute_script(script)
        found = driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "axe.run(document).then(r => done(r.violations.map(v => [v.impact, v.id, v.help])))")
        for impact, rule, help_text in found:
            check(impact not in ("serious", "critical"), f"axe, #{fragment}: {impact}: {rule}: {help_text}")


def check_log(driver, url):
    """No console error, and nothing asked for but the page's own file
    (the browser's own pages, such as its first tab, ask for theirs)."""
    for entry in driver.get_log("browser"):
        check(entry["level"] != "SEVERE", f"console: {entry['message']}")
    for entry in driver.get_log("performance"):
        message = json.loads(entry["message"])["message"]
        if message["method"] != "Network.requestWillBeSent":
            continue
        params = message["params"]
        if params.get("documentURL", "").startswith(url):
            address = params["request"]["url"]
            check(address.split("#")[0] == url, f"the page asked for {address}")


def figures(driver, url, page):
    """The page's size and its time to the first step drawn, as figures;
    the size must also stay under 512 KB."""
    times = []
    for _ in range(7):
        open_view(driver, url, "main")
        times.append(driver.execute_script(
            "return performance.getEntriesByName('first-step')[0].startTime"))
    size = page.stat().st_size
    print(f"figure: the page is {size} bytes")
    check(size < 512 * 1024, f"the page is {size} bytes, not under 512 KB")
    print(f"figure: navigation start to the first step drawn, median of {len(times)} loads: "
          f"{statistics.median(times):.1f} ms")


def main():
    top, page, axe = Path(sys.argv[1]), Path(sys.argv[2]).resolve(), sys.argv[3]
    url = page.as_uri()
    with tempfile.TemporaryDirectory() as profile:
        driver = browser(profile)
        try:
            check_program(driver, url, top)
            check_exercises(driver, url, top)
            check_print(driver, url, top)
            check_narrow(driver, url)
            check_axe(driver, url, axe)
            check_log(driver, url)
            figures(driver, url, page)
        finally:
            driver.quit()
    for failure in FAILURES:
        print(f"browser_test.py: {failure}", file=sys.stderr)
    sys.exit(1 if FAILURES else 0)


if __name__ == "__main__":
    main()
