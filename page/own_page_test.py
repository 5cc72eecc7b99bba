# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
"""The build's target page on a learner's own edits of main.cpp. A scratch
copy of the tree, committed there as it is but for main.cpp, which is as
committed in TOP where git can tell, is configured as the README configures
a build. Unedited, `cmake --build build --target page` must write
build/page/index.html byte for byte as docs/index.html; for each edit below,
uncommitted, it must write a page that holds the edited main.cpp, draws
its constructions and destructions as gdb's own record of each run has them
(lifetimes_test.py), shows at its last step what the edited program built
by that build writes, says that main.cpp is changed, and says in its one
line what it does not draw: what each edit brings, and nothing else.

usage: own_page_test.py TOP
"""
import argparse
import html
import re
import subprocess
import sys
import tempfile
from pathlib import Path

import command
import lifetimes_test

HERE = Path(__file__).resolve().parent
# What the page's one line says of each thing the tracer cannot follow.
LIMITS = {"types": "types other than Number", "input": "reads standard input",
          "threads": "starts threads", "alone": "outside the debugger"}
# Each edit: its name, the text it replaces and with what, and what it
# brings that the page cannot draw.
EDITS = [
    ("A swaps with itself", [("A.swap(&B);", "A.swap(&A);")], []),
    ("a class of main's own", [("Number B{2};", "Number B{2};\n        struct Pair { int a; } p{3};\n"
                                                "        static_cast<void>(p);")], ["types"]),
    ("a read of standard input", [("A.swap(&B);", "A.swap(&B);\n        std::cin.get();")], ["input"]),
    ("a thread", [("#include <string_view>", "#include <string_view>\n#include <thread>"),
                  ("A.swap(&B);", "std::thread swapping([&] { A.swap(&B); });\n        swapping.join();")],
     ["types", "threads"]),
]


def run(command, cwd, what):
    ran = subprocess.run(command, cwd=cwd, capture_output=True, text=True, check=False)
    if ran.returncode != 0:
        sys.exit(f"own_page_test.py: {what} failed (status {ran.returncode}):\n{ran.stdout}{ran.stderr}")
    return ran.stdout


def scratch_tree(top, tree):
    """The tree without its builds and git's files, committed in a
    repository of its own, so that the page can tell main.cpp changed."""
    packed = subprocess.run(["tar", "-C", str(top), "--exclude=./.git", "--exclude=./build*",
                             "--exclude=./node_modules", "-cf", "-", "."], capture_output=True, check=True)
    subprocess.run(["tar", "-C", str(tree), "-xf", "-"], input=packed.stdout, check=True)
    if subprocess.run(["git", "-C", str(top), "rev-parse", "--verify", "-q", "HEAD"],
                      capture_output=True, check=False).returncode == 0:
        (tree / "main.cpp").write_bytes(run(["git", "-C", str(top), "show", "HEAD:main.cpp"], top,
                                            "git show HEAD:main.cpp").encode())
    git = ["git", "-c", "user.name=number-swap", "-c", "user.email=number-swap@example.org",
           "-c", "commit.gpgsign=false"]
    for arguments in (["init", "-q"], ["add", "-A"], ["commit", "-q", "-m", "the tree tested"]):
        run(git + arguments, tree, f"git {arguments[0]} in the scratch tree")


def check(name, tree, expected_limits):
    faults = []
    page = tree / "build" / "page" / "index.html"
    run(["cmake", "--build", "build", "--target", "page"], tree, f"{name}: the target page")
    text = page.read_text(encoding="utf-8")
    program = lifetimes_test.page_data(page)[0]
    if program["source"] != (tree / "main.cpp").read_text(encoding="utf-8"):
        faults.append(f"{name}: the page holds another main.cpp than the edited one")
    # What the program built by the build writes, against the page's output at its last step.
    run(["cmake", "--build", "build", "--target", "number-swap"], tree, f"{name}: the build")
    written = subprocess.run([str(tree / "build" / "number-swap")], cwd=tree, stdin=subprocess.DEVNULL,
                             capture_output=True, text=True, timeout=60, check=False).stdout
    last = program["output"][:program["steps"][-1]["output"]]
    if last != written:
        faults.append(f"{name}: the page's last step shows the output {last!r}, the program writes {written!r}")
    if '<p class="own">' not in text:
        faults.append(f"{name}: the page does not say that main.cpp is changed")
    found = re.search(r'<p class="not-drawn">(.*?)</p>', text)
    line = html.unescape(re.sub(r"<[^>]*>", "", found.group(1))) if found else ""
    for limit, words in LIMITS.items():
        if (words in line) != (limit in expected_limits):
            faults.append(f"{name}: the page's line of what it does not draw "
                          f"{'lacks' if limit in expected_limits else 'says'} “{words}”: {line!r}")
    checked = subprocess.run(["/usr/bin/python3", "-B", str(HERE / "lifetimes_test.py"), str(page)],
                             capture_output=True, text=True, check=False)
    if checked.returncode != 0:
        faults.append(f"{name}: page-lifetimes' check fails:\n{checked.stdout}{checked.stderr}")
    print(f"{name}: {f'{len(faults)} faults' if faults else 'drawn as the run makes it'}; {line or 'nothing left undrawn'}")
    return faults


def main():
    parser = argparse.ArgumentParser(prog="own_page_test.py", description=__doc__.split("\n\n")[0])
    parser.add_argument("top", metavar="TOP", type=Path, help="the top of the clone")
    top = parser.parse_args().top.resolve()
    faults = []
    with tempfile.TemporaryDirectory() as scratch:
        tree = Path(scratch) / "tree"
        tree.mkdir()
        scratch_tree(top, tree)
        committed = (tree / "main.cpp").read_text(encoding="utf-8")
        # The README's configure line.
        run(["cmake", "-S", ".", "-B", "build", "-DBUILD_TESTING=OFF"], tree, "configure")
        # Unedited, the target's page is the lesson's, byte for byte.
        run(["cmake", "--build", "build", "--target", "page"], tree, "the target page, unedited")
        if (tree / "build" / "page" / "index.html").read_bytes() != (tree / "docs" / "index.html").read_bytes():
            faults.append("unedited, the target page writes another page than docs/index.html "
                          "(tools/update-copies writes that one anew)")
        print(f"unedited: {'another page' if faults else 'docs/index.html'}")
        for name, replacements, expected_limits in EDITS:
            edited = committed
            for old, new in replacements:
                if old not in edited:
                    sys.exit(f"own_page_test.py: {name}: main.cpp has no “{old}” to replace")
                edited = edited.replace(old, new, 1)
            (tree / "main.cpp").write_text(edited, encoding="utf-8")
            faults += check(name, tree, expected_limits)
    if faults:
        sys.exit("\n".join(faults))


if __name__ == "__main__":
    command.run(main)
