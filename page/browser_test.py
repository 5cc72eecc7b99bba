# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
"""The lesson's page in each browser engine given, offline: what it shows at
each step, by the page's contract (#output, #caption, aria-current="step",
[data-object] with data-address and data-lifetime, data-pointer and
data-points-to, data-ub, the URL's fragments), its layout on a phone, a
laptop and in Large text, where a step link lands at the sizes a class
uses, the current line's contrast and the lifetimes' shapes, the keys, each
exercise's change before and after Reveal, the printed sheet (its pages of
A4 counted by pypdf, where the engine's WebDriver can print), and axe-core's
findings in light, dark and Large text. In Chromium it also prints the
page's figures beside a floor page of its own.

usage: /usr/bin/python3 browser_test.py [--checks-only] TOP PAGE AXE ENGINES
ENGINES is a comma-separated list of chromium, firefox and webkit (run by
browser-test.sh, which knows which are installed), checked side by side;
then, with chromium among them, the figures alone (not with --checks-only).
"""
import argparse
import base64
import io
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

import pypdf
from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.common.print_page_options import PrintOptions

import command
import exercises
import lifetimes

HOSTILE = ("%", "%ZZ", "%E0%A4%A")
SHEET = (1, 2, 5, 7, 13, 8, 11)

# Collects what each engine's page did wrong: every check adds to it, none
# stops the others.
FAILURES = []


def check(condition, message):
    if not condition:
        FAILURES.append(f"{ENGINE.name}: {message}")
    return condition


# Installed on each page as it loads (as early as the engine lets a script
# in): uncaught errors, policy violations and anything fetched.
WATCH = """
if (!window.__seen) {
  window.__seen = [];
  addEventListener("error", (e) => __seen.push(`uncaught: ${e.message}`));
  addEventListener("unhandledrejection", (e) => __seen.push(`unhandled rejection: ${e.reason}`));
  document.addEventListener("securitypolicyviolation",
    (e) => __seen.push(`policy violation: ${e.violatedDirective} ${e.blockedURI}`));
}
"""
# What the page asked for: where WebDriver has no way in before the page
# loads (WebKit), its elements that name a file to load say it too.
SEEN = """
const seen = (window.__seen || []).splice(0);
for (const entry of performance.getEntriesByType("resource")) seen.push(`fetched ${entry.name}`);
for (const node of document.querySelectorAll("[src], [srcset], [poster], link[href], object[data], image")) {
  for (const name of ["src", "srcset", "poster", "href", "data"]) {
    const value = node.getAttribute(name);
    if (value && !(node instanceof HTMLAnchorElement)) seen.push(`<${node.localName}> names ${value}`);
  }
}
return seen;
"""


class Selenium:
    """What Chromium and WebKit share: selenium's W3C WebDriver."""

    def run(self, body, *args):
        # Each script is a function body; a promise it returns is awaited.
        answer = self.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            f"Promise.resolve((function () {{{body}\n}}).apply(null, arguments[0]))"
            ".then((value) => done({value}), (error) => done({error: String(error)}));", list(args))
        if "error" in answer:
            raise RuntimeError(f"script failed: {answer['error']}")
        return answer.get("value")

    def inject(self, source):
        self.driver.execute_script(source)

    def key(self, name):
        ActionChains(self.driver).send_keys(getattr(Keys, name)).perform()

    def pdf(self):
        """The page printed on A4, as a PDF in base64 (WebDriver's margins of 1 cm)."""
        options = PrintOptions()
        options.page_width, options.page_height = 21.0, 29.7
        return self.driver.print_page(options)

    def shot(self, css):
        """A PNG of the element, and where in it the element is (None: all of it)."""
        return self.driver.find_element("css selector", css).screenshot_as_base64, None

    def size(self, width, height):
        # The window's frame around the viewport differs by engine, and a
        # window takes a moment to take a new size: the frame is measured
        # once the viewport's size has held still, and the window set again.
        frame, inner = (0, 0), None
        for _ in range(3):
            self.driver.set_window_size(width + frame[0], height + frame[1])
            inner, last = None, self.driver.execute_script("return [innerWidth, innerHeight]")
            for _ in range(40):
                time.sleep(0.05)
                inner, last = last, self.driver.execute_script("return [innerWidth, innerHeight]")
                if inner == last:
                    break
            if inner == [width, height]:
                break
            outer = self.driver.get_window_size()
            frame = (outer["width"] - inner[0], outer["height"] - inner[1])
        return inner

    def quit(self):
        self.driver.quit()


class Chromium(Selenium):
    name = "chromium"

    def __init__(self, profile, dark=False):
        options = webdriver.ChromeOptions()
        options.binary_location = shutil.which("chromium")
        for flag in ("--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                     "--disable-component-update", "--disable-sync", "--window-size=1200,900",
                     f"--user-data-dir={profile}"):
            options.add_argument(flag)
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
        self.driver = webdriver.Chrome(service=Service(shutil.which("chromedriver")), options=options)
        # No network at all: any request that leaves the file fails, and shows.
        self.driver.execute_cdp_cmd("Network.enable", {})
        self.driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
            "offline": True, "latency": 0, "downloadThroughput": 0, "uploadThroughput": 0})
        self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH})
        self.dark = dark
        self.media(print_media=False)

    def load(self, url):
        self.driver.get("about:blank")
        self.driver.get(url)

    def media(self, print_media):
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
            "media": "print" if print_media else "",
            "features": [{"name": "prefers-color-scheme", "value": "dark" if self.dark else "light"}]})

    def clock(self):
        """The paint timing's own figures are rounded to 4 ms, too coarse for
        a ratio of about 1.1: DevTools' lifecycle events give the same first
        paint to the microsecond, on the clock of the page's request."""
        self.driver.execute_cdp_cmd("Page.enable", {})
        self.driver.execute_cdp_cmd("Page.setLifecycleEventsEnabled", {"enabled": True})
        self.driver.get_log("performance")

    def first_paint(self, address):
        """Milliseconds from the request of the page last loaded to its first
        contentful paint."""
        asked = painted = None
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            params = message["params"]
            if message["method"] == "Network.requestWillBeSent" and params["request"]["url"] == address:
                asked, painted = params["timestamp"], None
            elif message["method"] == "Page.lifecycleEvent" and params["name"] == "firstContentfulPaint":
                painted = params["timestamp"]
        return None if asked is None or painted is None else 1000 * (painted - asked)

    def log(self):
        seen = [f"console: {e['message']}" for e in self.driver.get_log("browser") if e["level"] == "SEVERE"]
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            # The browser's own pages, such as its first tab, ask for theirs.
            params = message["params"]
            if message["method"] == "Network.requestWillBeSent" and params.get("documentURL", "").startswith("file:"):
                address = params["request"]["url"]
                if not address.startswith("file:"):
                    seen.append(f"asked for {address}")
        return seen


class WebKit(Selenium):
    name = "webkit"

    def __init__(self, profile, dark=False):
        # WebKitGTK takes its colour scheme from the GTK theme, which the
        # browser reads from the environment as it starts.
        os.environ["GTK_THEME"] = "Adwaita:dark" if dark else "Adwaita"
        # Its window is never narrower than its own toolbar: shrunk, so that
        # the page can be seen 320 px wide (the page's own controls are drawn
        # by WebKit, not by GTK).
        style = Path(profile) / "gtk-3.0" / "gtk.css"
        style.parent.mkdir(parents=True, exist_ok=True)
        style.write_text("headerbar, headerbar *, toolbar, toolbar *, entry, button "
                         "{ min-width: 0; min-height: 0; padding: 0; margin: 0; font-size: 1px; }\n",
                         encoding="utf-8")
        os.environ["XDG_CONFIG_HOME"] = str(profile)
        # No network: every request goes to a proxy on this machine's
        # loopback that is not there, and fails.
        options = webdriver.WebKitGTKOptions()
        options.set_capability("proxy", {"proxyType": "manual", "httpProxy": "127.0.0.1:9",
                                         "sslProxy": "127.0.0.1:9"})
        self.driver = webdriver.WebKitGTK(executable_path=shutil.which("WebKitWebDriver"), options=options)
        self.driver.set_script_timeout(60)

    def load(self, url):
        self.driver.get("about:blank")
        self.driver.get(url)
        # WebDriver has no way in before the page's own script: what that
        # script throws while loading shows in what the page shows.
        self.driver.execute_script(WATCH)

    def media(self, print_media):
        print_rules(self, print_media)

    def pdf(self):
        # Its WebDriver has no command to print.
        return None

    def shot(self, css):
        # Its screenshots of one element come out black: the window's, cut,
        # once what the page changed is painted.
        box = self.run(f"""const node = document.querySelector({json.dumps(css)});
node.scrollIntoView({{block: "center"}});
const r = node.getBoundingClientRect();
return new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(
  () => done([r.left, r.top, r.width, r.height].map(Math.round)), 50))));""")
        return self.driver.get_screenshot_as_base64(), box

    def log(self):
        return []


class Firefox:
    """Debian's Firefox through WebDriver BiDi: firefox.mjs."""
    name = "firefox"

    def __init__(self, profile, dark=False):
        self.process = subprocess.Popen(
            ["node", str(Path(__file__).with_name("firefox.mjs")), shutil.which("firefox-esr"),
             "1" if dark else "0"], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def call(self, command, **arguments):
        self.process.stdin.write(json.dumps({"command": command, **arguments}) + "\n")
        self.process.stdin.flush()
        line = self.process.stdout.readline()
        if not line:
            raise RuntimeError("firefox.mjs ended")
        answer = json.loads(line)
        if "error" in answer:
            raise RuntimeError(f"firefox.mjs: {command}: {answer['error']}")
        return answer["value"]

    def load(self, url):
        self.call("load", url=url)
        self.run(WATCH)

    def run(self, body, *args):
        return self.call("run", body=body, args=list(args))

    def inject(self, source):
        self.call("inject", source=source)

    def key(self, name):
        self.call("key", key={"ARROW_LEFT": "ArrowLeft", "ARROW_RIGHT": "ArrowRight", "HOME": "Home",
                              "END": "End", "ENTER": "Enter"}[name])

    def shot(self, css):
        return self.call("shot", css=css), None

    def pdf(self):
        return self.call("pdf")

    def size(self, width, height):
        self.call("size", width=width, height=height)
        return self.run("return [innerWidth, innerHeight]")

    def media(self, print_media):
        print_rules(self, print_media)

    def log(self):
        seen = self.call("log")
        return seen["errors"] + [f"asked for {a}" for a in seen["requests"]
                                 if not a.startswith(("file:", "about:", "data:"))]

    def quit(self):
        # The end of its input closes the browser.
        self.process.stdin.close()
        self.process.wait(timeout=30)


def print_rules(engine, print_media):
    """Print media where WebDriver cannot emulate it: the page's own @media
    rules switched, print's on and screen's off (and back)."""
    engine.run("""
const [printing] = arguments;
for (const sheet of document.styleSheets) {
  for (const rule of sheet.cssRules) {
    if (!(rule instanceof CSSMediaRule)) continue;
    if (rule.__was === undefined) rule.__was = rule.media.mediaText;
    rule.media.mediaText = printing ? rule.__was.replace(/\\bprint\\b/g, "all").replace(/\\bscreen\\b/g, "not all")
                                    : rule.__was;
  }
}
""", print_media)


ENGINES = {"chromium": Chromium, "firefox": Firefox, "webkit": WebKit}
ENGINE = None


# The page as the contract reads it, each in one call: a call to the
# browser per element would make stepping every exercise take minutes.
# Text is trimmed: WebKit ends an element's text in a newline.
STEP = """
const all = (css) => Array.from(document.querySelectorAll(css));
const text = (id) => (document.getElementById(id).innerText || "").trim();
const names = all("#memory [data-object]").map((e) => e.dataset.object);
return {
  caption: text("caption"),
  objects: Object.fromEntries(all("#memory [data-object]").map((e) => [e.dataset.object, {
    text: e.innerText.trim(), address: e.getAttribute("data-address"), lifetime: e.getAttribute("data-lifetime")}])),
  names,
  pointers: Object.fromEntries(all("#memory [data-pointer]").map((e) => [e.dataset.pointer, e.dataset.pointsTo])),
  arrows: all("#memory [data-pointer]").map((e) => ({
    name: e.dataset.pointer, to: e.dataset.pointsTo, ended: e.hasAttribute("data-ended"), text: e.innerText.trim()})),
  dangling: all("#memory path.arrow.dangling").length,
  ub: all("[data-ub]").filter((e) => e.offsetParent !== null).length,
  output: document.getElementById("output").innerText.replace(/\\n$/, ""),
  last: document.getElementById("next").disabled,
  position: text("position"),
  current: all('#code [aria-current="step"]').length,
};
"""


def shown(e):
    return e.run(STEP)


def open_view(e, url, fragment):
    """The page at the fragment, as its first frame painted it: until then
    the page has not placed its arrows and its current line."""
    e.load(f"{url}#{fragment}")
    e.run("return new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(() => done(true))))")


def steps(e):
    """Each step of the run shown, from the first, stepped by the Next
    button (the keys have checks of their own)."""
    e.run('document.getElementById("first").click()')
    seen = [shown(e)]
    while not seen[-1]["last"]:
        seen.append(e.run('document.getElementById("next").click();' + STEP))
        if seen[-1]["position"] == seen[-2]["position"]:
            check(False, f"Next does not leave {seen[-1]['position']}")
            break
    return seen


def check_lifetimes(where, run):
    """The contract of every step: each object drawn once, with its address
    and one of the five lifetimes, never back to an earlier one, and drawn
    from its first appearance until at least the step after it ended, one
    name for each object and never one name for two; a pointer or this to
    an ended object drawn as an invalid pointer value and a reference to
    one as bound where it was, never as pointing or referring to it. Storage can hold a new object once the old one ended."""
    reached, ended_at, before = {}, {}, set()
    generation, name_of, object_of = {}, {}, {}  # address -> objects there before; (address, that) <-> name
    misnamed = set()  # said once each
    for number, step in enumerate(run, 1):
        at = f"{where}, step {number}"
        check(len(step["names"]) == len(set(step["names"])), f"{at}: an object drawn twice: {step['names']}")
        now = set()
        for name, drawn in step["objects"].items():
            lifetime, address = drawn["lifetime"], drawn["address"]
            if not check(lifetime in lifetimes.LIFETIMES and address,
                         f"{at}: {name} drawn with lifetime {lifetime!r} and address {address!r}"):
                continue
            check(address not in now, f"{at}: two objects drawn at {address}")
            now.add(address)
            level, old = lifetimes.LIFETIMES.index(lifetime), reached.get(address)
            # A new object in the storage of one that ended starts anew.
            anew = old == lifetimes.LIFETIMES.index("ended") and lifetime in ("not-yet", "constructing")
            if old is not None and level < old and not anew:
                check(False, f"{at}: {name} at {address} goes back from {lifetimes.LIFETIMES[old]} to {lifetime}")
            if anew:
                ended_at.pop(address, None)
            if old is None or anew:
                generation[address] = generation.get(address, -1) + 1
            known = (address, generation[address])
            if name_of.setdefault(known, name) != name or object_of.setdefault(name, known) != known:
                check(known in misnamed, f"{at}: {name} at {address}: an object renamed, or a name given to two objects")
                misnamed.add(known)
            reached[address] = level
            if lifetime == "ended":
                ended_at.setdefault(address, number)
        for arrow in step["arrows"]:
            gone = step["objects"].get(arrow["to"], {}).get("lifetime") == "ended"
            check(not gone or (arrow["ended"] and not any(f"{words}{arrow['to']}" in arrow["text"]
                                                          for words in ("points to ", "&", "refers to "))),
                  f"{at}: {arrow['name']} is drawn pointing to {arrow['to']}, which has ended: {arrow['text']!r}")
        dangling = [a for a in step["arrows"] if a["ended"] and a["to"] in step["objects"]]
        check(step["dangling"] == len(dangling),
              f"{at}: {step['dangling']} arrows drawn dangling, for {len(dangling)} to ended objects")
        for address in before - now:
            check(address in ended_at and ended_at[address] < number - 1,
                  f"{at}: the object at {address} no longer drawn, though it had not ended a step before")
        before = now


def check_program(e, url, top):
    e.load(url)
    policy = e.run("const m = document.querySelector('meta[http-equiv=\"Content-Security-Policy\"]');"
                   "return m && m.content")
    parts = sorted((policy or "").split("; "))
    check(len(parts) == 3 and parts[0] == "default-src 'none'"
          and all(re.fullmatch(rf"{kind}-src 'sha256-[A-Za-z0-9+/=]+'", part)
                  for kind, part in zip(("script", "style"), parts[1:])),
          f"the page's Content-Security-Policy is {policy!r}")
    check(e.run("const m = document.querySelector('meta[name=description]'); return !!(m && m.content.trim())"),
          "the page has no meta description")
    first = shown(e)
    open_view(e, url, "main")
    check(first["caption"] and shown(e)["caption"] == first["caption"]
          and e.run('return document.getElementById("exercise").hidden'),
          "the page without a fragment does not show the program as #main does")
    expected = (top / "tests" / "expected_output.txt").read_text(encoding="utf-8").splitlines()
    e.run('document.getElementById("next").focus()')
    e.key("END")
    end = shown(e)
    check(end["output"].splitlines() == expected,
          f"End shows {end['output']!r} in #output, not tests/expected_output.txt")
    e.key("ARROW_LEFT")
    before = shown(e)
    check(before["position"] != end["position"] and before["caption"] != end["caption"],
          f"← from End stayed at {end['position']}")
    check(before["current"] == 1, "the step before the end marks no source line")
    e.key("HOME")
    home = shown(e)
    check(home["position"].startswith("Step 1 of") and home["caption"] == first["caption"],
          f"Home shows {home['position']}, not the first step")

    run = steps(e)
    check_lifetimes("#main", run)
    in_swap = [s["pointers"] for s in run if "this" in s["pointers"] and "n" in s["pointers"]]
    check(in_swap and all(p["this"] == "A" and p["n"] == "B" for p in in_swap),
          f"during swap this and n point to {in_swap}, not A and B")
    ended = []
    for step in run:
        ended += [n for n, o in step["objects"].items() if o["lifetime"] == "ended" and n not in ended]
    check(ended == ["B", "A"], f"objects ended in the order {ended}, not B then A")
    return run


def check_fragments(e, url, run):
    """#main/N and #STEM/N open step N; a malformed fragment, loaded or
    reached by a change of fragment, still shows a lesson, with no error."""
    total = len(run)
    for n in sorted({1, 2, total}):
        open_view(e, url, f"main/{n}")
        at = shown(e)
        check(at["position"].startswith(f"Step {n} of {total}") and at["caption"] == run[n - 1]["caption"],
              f"#main/{n} shows {at['position']!r}, not step {n}")
    for fragment in HOSTILE:
        open_view(e, url, fragment)
        at = shown(e)
        check(at["caption"] and at["position"], f"#{fragment} shows no lesson")
        e.run('document.getElementById("next").click()')
        check(shown(e)["position"] != at["position"], f"#{fragment}: Next does nothing")
        e.run("location.hash = arguments[0]", "main")
        e.run("location.hash = arguments[0]", fragment)
        check(shown(e)["caption"], f"#{fragment}, reached from #main, shows no lesson")
        check_seen(e, f"#{fragment}")


def check_seen(e, where):
    for problem in e.run(SEEN) + e.log():
        check(False, f"{where}: {problem}")


def reveal(e, url, stem):
    open_view(e, url, stem)
    check(e.run('return document.getElementById("exercise-title").textContent.trim()'), f"#{stem} shows no exercise")
    e.run('document.getElementById("reveal").click()')
    return e.run('return document.getElementById("outcome").innerText.trim()')


def check_explorer(e, entry):
    """The Compiler Explorer link holds the changed main.cpp (each line the
    patch adds) and, for each compiler, an executor that runs it."""
    link = e.run('return document.getElementById("explorer").href')
    prefix = "https://godbolt.org/clientstate/"
    try:
        session = json.loads(base64.b64decode(link[len(prefix):]))["sessions"][0]
        source, compilers, executors = session["source"], session["compilers"], session.get("executors", [])
    except (ValueError, KeyError, IndexError, TypeError):
        source, compilers, executors = None, [], []
    added = [line[1:] for line in entry["patch"].read_text(encoding="utf-8").splitlines()
             if line.startswith("+") and not line.startswith("+++")]
    check(link.startswith(prefix) and source is not None and all(line in source for line in added),
          f"#{entry['stem']}: the Compiler Explorer link does not hold the changed main.cpp")
    ran = sorted(x.get("compiler", {}).get("id", "") for x in executors)
    check(compilers and ran == sorted(c.get("id", "") for c in compilers),
          f"#{entry['stem']}: the Compiler Explorer link runs {ran}, not each of its compilers")


# A line of C++ and its comment: the first // outside a string or character literal.
COMMENTED = re.compile(r"""^((?:[^"'/]|"(?:\\.|[^"\\])*"|'(?:\\.|[^'\\])*'|/(?!/))*?)\s*(//.*)$""")


def check_patch_shown(e, url, entry):
    """Before Reveal the change shows each line the patch adds without the
    comment it adds, which answers the question; after, with it."""
    stem = entry["stem"]
    added = [line[1:] for line in entry["patch"].read_text(encoding="utf-8").splitlines()
             if line.startswith("+") and not line.startswith("+++")]
    split = [COMMENTED.match(line) for line in added]
    comments = [m.group(2) for m in split if m]
    code = [(m.group(1) if m else line).strip() for m, line in zip(split, added)]
    # The lines shown as added, whatever the lines that go say.
    patch_text = 'return Array.from(document.querySelectorAll("#exercise-patch .added .text"), (n) => n.textContent).join("\\n")'
    open_view(e, url, stem)
    before = e.run(patch_text)
    given = [c for c in comments if c in before]
    check(not given, f"#{stem}: before Reveal the change shows its comments {given[:2]}")
    lost = [c for c in code if c and c not in before]
    check(not lost, f"#{stem}: before Reveal the change lacks its lines {lost[:2]}")
    e.run('document.getElementById("reveal").click()')
    after = e.run(patch_text)
    check(all(c in after for c in comments + code), f"#{stem}: after Reveal the change lacks a line or a comment")


def check_exercises(e, url, entries):
    for entry in entries:
        stem = entry["stem"]
        check_patch_shown(e, url, entry)
        outcome = reveal(e, url, stem)
        check_explorer(e, entry)
        stepped = False
        for standard in entry["standards"]:
            expected = entry["outcomes"][standard]
            if expected["kind"] == "compile":
                for compiler, error in expected["errors"].items():
                    for line in error.splitlines():
                        check(line in outcome, f"#{stem}: the outcome lacks {compiler}'s {line!r}")
            elif not entry.get("sanitizer"):
                # The status as the outcome file says it, and in a block
                # of its own what standard error held (a shell's "Aborted").
                blocks = [b.splitlines() for b in e.run(
                    'return Array.from(document.querySelectorAll("#outcome .built pre"), (b) => b.textContent)')]
                status = expected["output"][-1]
                check(any(line == status or line.startswith(f"{status} (") for b in blocks for line in b),
                      f"#{stem}: no block of the outcome ends in {status!r}")
                check(not entry["stderr_holds"] or any(set(entry["stderr_holds"]) <= set(b) for b in blocks),
                      f"#{stem}: no block of the outcome shows standard error's {entry['stderr_holds']}")
            if expected["kind"] == "run" and not stepped:
                stepped = True  # the page steps the first standard that runs
                check_run(e, url, stem, expected["output"][:-1], sanitized=bool(entry.get("sanitizer")))


def check_run(e, url, stem, output, sanitized):
    """The run stepped ends in its outcome's output; where the outcome is
    the sanitizer's, which stops the program, the run stepped without it
    begins so and may go on past the undefined behaviour."""
    run = steps(e)
    check_lifetimes(f"#{stem}", run)
    shown_lines = run[-1]["output"].splitlines()
    check(shown_lines[:len(output)] == output if sanitized else shown_lines == output,
          f"#{stem}: End shows {run[-1]['output']!r}, its outcome file says {output}")
    if stem == "7-by-value-copyable":
        check(max(len(s["objects"]) for s in run) >= 3, f"#{stem}: never three objects at once")
    if stem in ("11-nullptr", "12-null-reference"):
        check(any(s["ub"] for s in run), f"#{stem}: no step marked data-ub")
    open_view(e, url, f"{stem}/2")
    at = shown(e)
    check(at["position"].startswith("Step 2 of") and at["caption"] == run[1]["caption"],
          f"#{stem}/2 shows {at['position']!r}, not its step 2")


def check_print(e, url, entries):
    """Printed, the page is the prediction sheet: every question, or those
    of the list the fragment names in its order, a name line, no outcome;
    and the answer key of a list, each item its exercise's outcome."""
    by_number = {int(re.match(r"\d+", x["stem"]).group()): x for x in entries}
    for fragment, chosen in (("7-by-value-copyable", sorted(by_number)), ("sheet/" + ",".join(map(str, SHEET)), SHEET)):
        if fragment.startswith("sheet"):
            open_view(e, url, fragment)
        else:
            reveal(e, url, fragment)
        e.media(print_media=True)
        printed = e.run("""
const visible = (node) => node.getClientRects().length > 0;
const items = Array.from(document.querySelectorAll("#sheet li")).filter(visible).filter((li) => !li.parentElement.closest("#sheet li"));
return {items: items.map((li) => li.innerHTML), text: document.body.innerText,
        outcome: visible(document.getElementById("outcome"))};""")
        e.media(print_media=False)
        where = f"#{fragment}, printed"
        questions = [by_number[n]["question"] for n in chosen]
        found = [next((i for i, q in enumerate(questions) if q in item), None) for item in printed["items"]]
        check(found == list(range(len(chosen))),
              f"{where}: its items hold the questions of exercises {[chosen[i] if i is not None else '?' for i in found]}, "
              f"not {list(chosen)}")
        check(re.search(r"\bName\b", printed["text"]), f"{where}: no name line")
        check(not printed["outcome"] and "exit status" not in printed["text"], f"{where}: it shows an outcome")
    # On paper: the sheet of the list on two pages of A4 at most.
    open_view(e, url, "sheet/" + ",".join(map(str, SHEET)))
    printed = e.pdf()
    if printed is None:
        print(f"{e.name}: the printed sheet's pages not counted: its WebDriver cannot print")
    else:
        pages = len(pypdf.PdfReader(io.BytesIO(base64.b64decode(printed))).pages)
        check(1 <= pages <= 2, f"#sheet/{','.join(map(str, SHEET))} prints on {pages} pages of A4, not two at most")
    # The answer key of the same list: each item the outcome of its exercise.
    open_view(e, url, "key/" + ",".join(map(str, SHEET)))
    e.media(print_media=True)
    items = e.run("""
const visible = (node) => node.getClientRects().length > 0;
return Array.from(document.querySelectorAll("#key li")).filter(visible)
  .filter((li) => !li.parentElement.closest("#key li")).map((li) => li.innerText);""")
    e.media(print_media=False)
    check(len(items) == len(SHEET), f"#key/{','.join(map(str, SHEET))}, printed: {len(items)} items, not {len(SHEET)}")
    for number, item in zip(SHEET, items):
        lines = []
        for outcome in by_number[number]["outcomes"].values():
            if outcome["kind"] == "run":
                lines += [line for line in outcome["output"] if not line.startswith("exit status")]
            else:
                lines += [line for error in outcome["errors"].values() for line in error.splitlines()]
        missing = [line for line in lines if line.strip() not in item]
        check(not missing, f"#key/…, printed: the item of exercise {number} lacks {missing[:2]}")


# Layout, at each size given: what must hold there, as one in-page test.
LAYOUT = {
    "no sideways scroll": "return document.documentElement.scrollWidth <= innerWidth",
    # Next and what it changes on one screen: the button and the first object.
    "Next beside memory": """
const next = document.getElementById("next");
next.scrollIntoView({block: "nearest"});
const object = document.querySelector("#memory [data-object]");
if (!object) return false;
const a = next.getBoundingClientRect(), b = object.getBoundingClientRect();
return Math.max(a.bottom, b.bottom) - Math.min(a.top, b.top) <= innerHeight;""",
    # Where the panes are not side by side, memory comes first.
    "memory above or beside the code": """
const drawing = document.getElementById("memory-pane").getBoundingClientRect();
const code = document.getElementById("code-pane").getBoundingClientRect();
return drawing.bottom <= code.top + 1 || drawing.left >= code.right - 1 || [drawing.top, code.top];""",
    # A code line may wrap, but only at a space or after punctuation that
    # ends a token, never inside a name or an operator such as ->.
    "no token broken": """
const broken = [];
for (const li of document.querySelectorAll("#code li")) {
  const node = li.firstChild;
  if (!node || node.nodeType !== Node.TEXT_NODE || li.getClientRects().length === 0) continue;
  const range = document.createRange();
  let top = null;
  for (let i = 0; i < node.length; i++) {
    range.setStart(node, i); range.setEnd(node, i + 1);
    const rect = range.getBoundingClientRect();
    if (!rect.height) continue;
    if (top !== null && rect.top > top + rect.height / 2 && /\\S/.test(node.data[i]) && /\\S/.test(node.data[i - 1] || " "))
      broken.push(li.textContent.trim());
    top = rect.top;
  }
}
return broken.length ? broken : true;""",
}
# (width, height, large text, the layout tests)
SIZES = [(w, 800, True, ["no sideways scroll", "memory above or beside the code"]) for w in (320, 375, 464, 768, 1024, 1600)] + [
    (320, 800, False, ["no sideways scroll"]),
    (360, 740, False, ["Next beside memory"]),
    (1280, 800, False, ["no token broken", "memory above or beside the code"]),
]


def check_layout(e, url):
    for width, height, large, tests in SIZES:
        inner = e.size(width, height)
        where = f"at {width}×{height}{' in Large text' if large else ''}"
        if not check(inner[0] <= width, f"{where}: not checked, the window is never narrower than {inner[0]} px"):
            continue
        open_view(e, url, "main/3")
        e.run('const large = document.getElementById("large"); if (large.checked !== arguments[0]) large.click()',
              large)
        for name in tests:
            result = e.run(LAYOUT[name])
            check(result is True, f"{where}: {name}: {result}")
        e.run('const large = document.getElementById("large"); if (large.checked) large.click()')
    e.size(1200, 900)


# A step link as a class opens it: a projector (and the same at 150 %), a
# laptop, a phone; the phone only needs the caption to name the line.
LANDINGS = [(1024, 768, "main/6"), (683, 512, "main/6"), (1366, 768, "main/6"), (390, 844, "main/6"),
            (390, 844, "8-by-reference/5")]
# What is on screen as the page lands, without scrolling: the caption, with
# the focus; the current line; 90 % of the drawing, above or beside the
# code; Next. The controls stick to the bottom, over what is under them.
LANDED = """
const [phone] = arguments;
const box = (id) => document.getElementById(id).getBoundingClientRect();
const faults = [];
if (document.activeElement !== document.getElementById("caption"))
  faults.push(`the focus is on ${document.activeElement && (document.activeElement.id || document.activeElement.localName)}`);
const controls = document.querySelector(".controls").getBoundingClientRect();
const seen = Math.min(innerHeight, controls.top);
const caption = box("caption");
if (caption.top < 0 || caption.bottom > seen) faults.push(`the caption is at ${caption.top}–${caption.bottom}`);
const next = box("next");
if (next.top < 0 || next.bottom > innerHeight || next.right > innerWidth) faults.push(`Next is at ${next.top}–${next.bottom}`);
const memory = box("memory");
const part = (Math.min(memory.bottom, seen) - Math.max(memory.top, 0)) / memory.height;
if (!(part >= 0.9)) faults.push(`${Math.round(100 * Math.max(part, 0))} % of the drawing is on screen`);
const drawing = box("memory-pane"), code = box("code-pane");
if (!(drawing.bottom <= code.top + 1 || drawing.left >= code.right - 1)) faults.push("the drawing is below the code");
const line = document.querySelector('#code [aria-current="step"]');
if (!line) return faults.concat("no line is marked");
const number = Array.prototype.indexOf.call(line.parentElement.children, line) + 1;
const at = line.getBoundingClientRect(), within = box("code");
const shown = at.top >= Math.max(0, within.top) - 1 && at.bottom <= Math.min(seen, within.bottom) + 1;
if (!shown && !(phone && new RegExp(`\\\\bline ${number}\\\\b`).test(document.getElementById("caption").textContent)))
  faults.push(`line ${number} is at ${at.top}–${at.bottom}, not on screen${phone ? " nor named by the caption" : ""}`);
return faults;
"""


def check_landing(e, url):
    """Each step link, loaded at each size of LANDINGS, and one reached by a
    change of the fragment, lands on its step with all LANDED asks."""
    for width, height, fragment in LANDINGS:
        inner = e.size(width, height)
        where = f"#{fragment} at {width}×{height}"
        if not check(inner[0] <= width, f"{where}: not checked, the window is never narrower than {inner[0]} px"):
            continue
        open_view(e, url, fragment)
        faults = e.run(LANDED, width < 500)
        check(not faults, f"{where}: {'; '.join(faults)}")
    e.size(1024, 768)
    open_view(e, url, "main")
    e.run("""return new Promise((done) => {
  addEventListener("hashchange", () => setTimeout(done, 0), {once: true});
  location.hash = arguments[0];
});""", "main/6")
    faults = e.run(LANDED, False)
    check(not faults, f"#main/6, reached from #main at 1024×768: {'; '.join(faults)}")
    # Large text, kept from an earlier visit, is taken up after the first
    # paint: the step link lands again in it.
    e.run("localStorage.setItem('number-swap:large', '1')")
    open_view(e, url, "main/6")
    landed = e.run("""return new Promise((done) => setTimeout(() => done([document.documentElement.classList.contains("large"),
  document.getElementById("caption").getBoundingClientRect().top, document.activeElement.id]), 100));""")
    e.run("localStorage.clear()")
    check(landed[0] and 0 <= landed[1] < 50 and landed[2] == "caption",
          f"#main/6 in Large text kept: its caption is at {landed[1]}, the focus on {landed[2]!r}")
    e.size(1200, 900)


# WCAG's contrast of two colours, and of two luminances seen on a projector in
# a lit room: a quarter of white's luminance added to each, the room's light
# on the screen.
CONTRAST = """
const linear = (v) => (v <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4);
const luminance = (r, g, b) => 0.2126 * linear(r / 255) + 0.7152 * linear(g / 255) + 0.0722 * linear(b / 255);
const ratio = (a, b, room = 0) => (Math.max(a, b) + 0.05 + room) / (Math.min(a, b) + 0.05 + room);
const colour = (text) => luminance(...(text.match(/[\\d.]+/g) || []).map(Number));
const WASHED = 0.25;
"""
# The current line's fill, or a bar at its left, against the other lines.
CURRENT_LINE = CONTRAST + """
const line = document.querySelector('#code [aria-current="step"]');
if (!line) return "no line is marked";
const style = getComputedStyle(line), others = colour(getComputedStyle(document.getElementById("code")).backgroundColor);
const fill = /rgba\\(.*, 0\\)$/.test(style.backgroundColor) ? 1 : ratio(colour(style.backgroundColor), others);
const bar = parseFloat(style.borderLeftWidth) >= 4 ? ratio(colour(style.borderLeftColor), others) : 1;
return Math.max(fill, bar);
"""
# Two images (a PNG, and the element's box in it or null for all of it): how
# many pixels of the top left part that they share stay 3:1 apart on a washed-out projector.
APART = CONTRAST + """
const [first, second] = arguments;
const pixels = async ([png, box]) => {
  const bytes = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
  const image = await createImageBitmap(new Blob([bytes], {type: "image/png"}));
  const [x, y, width, height] = box || [0, 0, image.width, image.height];
  const canvas = document.createElement("canvas");
  canvas.width = width;
  canvas.height = height;
  const context = canvas.getContext("2d");
  context.drawImage(image, x, y, width, height, 0, 0, width, height);
  return context.getImageData(0, 0, width, height);
};
return Promise.all([pixels(first), pixels(second)]).then(([a, b]) => {
  const width = Math.min(a.width, b.width), height = Math.min(a.height, b.height);
  let apart = 0;
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const i = 4 * (y * a.width + x), j = 4 * (y * b.width + x);
      const la = luminance(a.data[i], a.data[i + 1], a.data[i + 2]), lb = luminance(b.data[j], b.data[j + 1], b.data[j + 2]);
      if (ratio(la, lb, WASHED) >= 3) apart += 1;
    }
  }
  return apart;
});
"""
# A step of #main where each lifetime is drawn, and the object drawn so.
STATES = [(1, "A", "not-yet"), (2, "A", "constructing"), (3, "A", "alive"), (13, "B", "destroying"), (14, "B", "ended")]


def check_marks(e, url):
    """The current line stands out by 3:1; each lifetime, with its word
    hidden, differs from the next by a shape or fill of a quarter of a
    letter's square at least, still 3:1 apart on a washed-out projector; and
    Home and End, with the focus on no control of the stepper, scroll the
    page rather than step."""
    open_view(e, url, "main/6")
    stands = e.run(CURRENT_LINE)
    check(isinstance(stands, (int, float)) and stands >= 3, f"#main/6: the current line stands out by {stands}, not 3:1")
    shots = []
    for number, name, state in STATES:
        open_view(e, url, f"main/{number}")
        drawn = e.run(f'const o = document.querySelector(\'#memory [data-object="{name}"]\'); return o && o.dataset.lifetime')
        if not check(drawn == state, f"#main/{number}: {name} is drawn {drawn}, not {state}"):
            return
        letter = e.run("""
for (const n of document.querySelectorAll("#memory .lifetime, #memory .lifetime *")) n.style.color = "transparent";
return parseFloat(getComputedStyle(document.querySelector("#memory .lifetime")).fontSize);""")
        shots.append((e.shot(f'#memory [data-object="{name}"] .lifetime'), letter))
    for (_, _, one), (_, _, other), (a, letter), (b, _) in zip(STATES, STATES[1:], shots, shots[1:]):
        apart = e.run(APART, a, b)
        check(apart >= letter * letter / 4,
              f"{one} and {other}, their words hidden, differ in {apart} pixels on a washed-out projector, "
              f"not a quarter of a letter's {letter:.0f}×{letter:.0f}")
    open_view(e, url, "main/3")
    e.run("document.activeElement.blur(); scrollTo(0, 0);")
    # Where the page's scrolling comes to rest: the same for ten frames.
    settled = """
return new Promise((done) => {
  let last = scrollY, still = 0;
  const started = performance.now();
  const look = () => {
    still = scrollY === last ? still + 1 : 0;
    last = scrollY;
    if (still >= 10 || performance.now() - started > 3000) done(scrollY);
    else requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
});"""
    for key, far in (("END", True), ("HOME", False)):
        e.key(key)
        scrolled = e.run(settled)
        at = shown(e)["position"]
        check((scrolled > 0) == far and at.startswith("Step 3 of"),
              f"{key} with the focus on the page: scrolled to {scrolled}, {at}, not the page's {'end' if far else 'top'} at step 3")


def check_interaction(e, url):
    """Focus stays on a control when a button disables itself; a step is
    announced as Step N of M; every in-page link has its target."""
    open_view(e, url, "main")
    total = int(re.search(r"of (\d+)", shown(e)["position"]).group(1))
    open_view(e, url, f"main/{total - 1}")
    e.run('document.getElementById("next").focus()')
    e.key("ENTER")
    check(e.run("return document.activeElement !== document.body && document.activeElement !== null"),
          "Enter on Next at the step before the last leaves focus on <body>")
    open_view(e, url, "main")
    e.run('document.getElementById("next").click()')
    announced = e.run("""
return Array.from(document.querySelectorAll('[aria-live], [role=status]')).filter(
  (e) => e.getAttribute("aria-live") !== "off").map((e) => e.textContent);""")
    check(any(re.search(rf"\bStep 2 of {total}\b", a) for a in announced),
          f"Next announces {announced}, no live region says Step 2 of {total}")
    dangling = e.run("""
return Array.from(document.querySelectorAll('a[href^="#"]')).map((a) => a.getAttribute("href"))
  .filter((h) => h.length > 1 && !document.getElementById(decodeURIComponent(h.slice(1))));""")
    check(not dangling, f"in-page links with no target: {dangling}")


# What keeps axe from telling a colour, set aside with no colour changed:
# the arrows' overlay and the controls that stick to the bottom of the
# window over the text.
UNCOVER = """
for (const svg of document.querySelectorAll("#memory svg")) svg.style.display = "none";
for (const node of document.querySelectorAll("body *")) {
  const style = getComputedStyle(node);
  if (style.position === "sticky" || style.position === "fixed") node.style.position = "static";
}
"""
# What axe leaves undecided for reasons other than the colours: a key's
# arrow glyph (only "non-text characters"), and a code line scrolled out of
# its box's view, whose colours are those of the lines in view.
UNDECIDABLE = ["nonBmp", "elmPartiallyObscured"]


def check_axe(e, url, axe, dark):
    """axe-core, all its rules, with nothing over the text (UNCOVER), so
    that it can tell every colour behind it: a contrast it cannot decide
    (but for UNDECIDABLE) fails as one it finds too low."""
    modes = [("dark", False)] if dark else [("light", False), ("Large text", True)]
    for mode, large in modes:
        for fragment in ("main/3", "7-by-value-copyable", "11-nullptr"):
            if fragment.startswith("main"):
                open_view(e, url, fragment)
            else:
                reveal(e, url, fragment)
            if large:
                e.run('document.getElementById("large").click()')
            e.run(UNCOVER)
            e.inject(axe)
            found = e.run("""
const rules = axe.getRules().map((r) => r.ruleId);
return axe.run(document, {runOnly: {type: "rule", values: rules}}).then((r) => [
  ...r.violations.map((v) => [v.impact, v.id, v.help, v.nodes.length]),
  ...r.incomplete.filter((v) => v.id === "color-contrast").map((v) => [
    "undecided", v.id, v.help, v.nodes.filter((n) => !n.any.some((c) => c.data && arguments[0].includes(c.data.messageKey))).length])
  ].filter((found) => found[3] > 0));""", UNDECIDABLE)
            for impact, rule, help_text, count in found:
                # AA is the bar: the enhanced (AAA) contrast rule only informs.
                if rule == "color-contrast-enhanced":
                    continue
                check(impact not in ("serious", "critical", "undecided") and rule != "aria-prohibited-attr",
                      f"axe, #{fragment}, {mode}: {impact}: {rule}: {help_text} ({count} elements)")


# Loads of each page for the figures: enough that the median of each holds
# still under the machine's other work.
LOADS = 31


def figures(engine, url, page, scratch):
    """The page's size and its time to the first step drawn, beside a floor
    page: the same first step as drawn, with no script and no data. Each a
    median of several loads, in one run; the page must stay within 1.25x."""
    global ENGINE
    ENGINE = e = engine(scratch / "figures-profile")
    try:
        measure(e, url, page, scratch)
    finally:
        e.quit()


def measure(e, url, page, scratch):
    open_view(e, url, "main")
    floor = e.run("""
const copy = document.documentElement.cloneNode(true);
for (const s of copy.querySelectorAll("script")) s.remove();
return "<!DOCTYPE html>\\n" + copy.outerHTML;""")
    floor_page = scratch / "floor.html"
    floor_page.write_text(floor, encoding="utf-8")
    # Painted, and for the page its first step marked before that paint
    # (the step's script runs as the page is read, so it always is unless
    # the page paints before it has drawn its step).
    painted = """
return new Promise((resolve) => {
  const painted = () => {
    const paint = performance.getEntriesByName("first-contentful-paint")[0];
    const step = performance.getEntriesByName("first-step")[0];
    if (paint) resolve(step ? step.startTime <= paint.startTime : "no step");
  };
  new PerformanceObserver(painted).observe({type: "paint", buffered: true});
  painted();
  setTimeout(() => resolve(null), 5000);
});"""
    e.clock()
    times = {"page": [], "floor": []}
    pages = (("page", f"{url}#main"), ("floor", floor_page.as_uri()))
    unmarked = []
    # One load of each first, left out, warms the engine's caches; then the
    # two interleaved, so that the machine's load weighs on both alike.
    for load in range(LOADS + 1):
        for name, address in pages:
            e.load(address)
            # Waited for, so that the paint is in the log that first_paint reads.
            if e.run(painted) is not True and name == "page":
                unmarked.append(load)
            if load:
                times[name].append(e.first_paint(address.split("#")[0]))
    check(not unmarked, f"the page painted before its first step was drawn, in loads {unmarked}")
    size = page.stat().st_size
    check(size < 512 * 1024, f"the page is {size} bytes, not under 512 KB")
    if not check(all(times["page"] + times["floor"]), "no first paint measured"):
        return
    ours, base = statistics.median(times["page"]), statistics.median(times["floor"])
    data = sum(len(m.encode()) for m in re.findall(r'<script type="application/json"[^>]*>(.*?)</script>',
                                                   page.read_text(encoding="utf-8"), re.S))
    print(f"figure: the page is {size} bytes ({data} of them data), the floor page {floor_page.stat().st_size} bytes")
    print(f"figure: the first step drawn, median of {len(times['page'])} loads: page {ours:.2f} ms, "
          f"floor {base:.2f} ms, ratio {ours / base:.2f}")
    check(ours <= 1.25 * base, f"the first step is drawn {ours / base:.2f}x as late as the floor's, over 1.25x")


def load_exercises(top):
    """Each exercise as its folder gives it (exercises.py), with its
    question as the page writes it."""
    return [dict(entry, question=exercises.inline(entry["predict"])) for entry in exercises.load(top)["exercises"]]


def check_engine(engine, url, top, entries, axe, scratch):
    global ENGINE
    ENGINE = e = engine(scratch / f"{engine.name}-profile")
    try:
        run = check_program(e, url, top)
        check_fragments(e, url, run)
        check_exercises(e, url, entries)
        check_print(e, url, entries)
        check_layout(e, url)
        check_landing(e, url)
        check_marks(e, url)
        check_interaction(e, url)
        check_axe(e, url, axe, dark=False)
        check_seen(e, "the page")
    finally:
        e.quit()
    # The dark colour scheme is the browser's as it starts, in Firefox and WebKit.
    ENGINE = e = engine(scratch / f"{engine.name}-dark-profile", dark=True)
    try:
        e.load(url)
        check(e.run("return matchMedia('(prefers-color-scheme: dark)').matches"),
              "the dark colour scheme is not in effect")
        check_axe(e, url, axe, dark=True)
        check_seen(e, "the page, dark")
    finally:
        e.quit()


def main():
    parser = argparse.ArgumentParser(prog="browser_test.py", description=__doc__.split("\n\n")[0])
    parser.add_argument("--checks-only", action="store_true",
                        help="the checks alone, without the figures")
    parser.add_argument("top", metavar="TOP", help="the top of the clone")
    parser.add_argument("page", metavar="PAGE", help="the page, docs/index.html")
    parser.add_argument("axe", metavar="AXE", help="axe-core's axe.min.js")
    parser.add_argument("engines", metavar="ENGINES", help="the engines, comma-separated")
    given = parser.parse_args()
    checks_only = given.checks_only
    arguments = [given.top, given.page, given.axe]
    top, page, axe_path, names = Path(given.top), Path(given.page).resolve(), given.axe, given.engines
    names = names.split(",")
    url = page.as_uri()
    if len(names) > 1:
        # The engines side by side, each in a process of its own.
        runs = [subprocess.Popen([sys.executable, "-B", __file__, "--checks-only", *arguments[:3], name],
                                 stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True) for name in names]
        failed = False
        for run in runs:
            print(run.communicate()[0], end="")
            failed = failed or run.returncode != 0
    else:
        entries = load_exercises(top)
        axe = Path(axe_path).read_text(encoding="utf-8")
        with tempfile.TemporaryDirectory() as scratch:
            run_engine(names[0], lambda e, scratch: check_engine(e, url, top, entries, axe, scratch), Path(scratch))
        failed = bool(FAILURES)
    # Then the figures alone, so that no other engine's work slows them.
    if "chromium" in names and not checks_only:
        FAILURES.clear()
        with tempfile.TemporaryDirectory() as scratch:
            run_engine("chromium", lambda e, scratch: figures(e, url, page, scratch), Path(scratch))
        failed = failed or bool(FAILURES)
    sys.exit(1 if failed else 0)


def run_engine(name, checks, scratch):
    """Runs the checks in the engine named, and prints what failed; a
    breakdown of the engine is one failure more."""
    started = time.monotonic()
    try:
        checks(ENGINES[name], scratch)
    except Exception as error:  # the engine's breakdown, as a failure
        FAILURES.append(f"{name}: stopped: {type(error).__name__}: {error}")
    for failure in FAILURES:
        print(f"browser_test.py: {failure}", file=sys.stderr)
    print(f"{name}: {len(FAILURES)} failures, in {time.monotonic() - started:.0f} s")


if __name__ == "__main__":
    command.run(main)
