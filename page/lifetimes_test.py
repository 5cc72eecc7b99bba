# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
"""The lifetimes the page draws against the real runs: for the program and
each exercise's stepped run, the source the page holds is built as the
page's stepped build (g++ -O0 -g), its constructions and destructions are
recorded by lifetime_record.py under gdb, and the page's steps must show
the same, object by object and in order: a step of its own where each
object enters "constructing" and "destroying". The page's steps must also
draw each object once, never in an earlier state than before, and until
at least the step after its end.

usage: lifetimes_test.py PAGE
"""
import argparse
import json
import re
import subprocess
import sys
import tempfile
from pathlib import Path

import command
import lifetimes
import tables

HERE = Path(__file__).resolve().parent

def page_data(page):
    """The program and the exercises, as the page's two parts and their
    tables give them."""
    text = Path(page).read_text(encoding="utf-8")
    # The program's data and the exercises', each in an element of its own.
    parts = []
    for part in ("program", "exercises"):
        found = re.search(rf'<script[^>]* id="lesson-{part}"[^>]*>(.*?)</script>', text, re.S)
        if found is None:
            sys.exit(f"lifetimes_test.py: {page} holds no data of the {part}")
        parts.append(json.loads(found.group(1)))
    return tables.unpack(*parts)


def runs(data):
    """(name, source, standard, options) of each stepped run, with its steps."""
    program, exercises = data
    yield "main", program["source"], "17", [], program["steps"]
    for exercise in exercises:
        for outcome in exercise["outcomes"]:
            if outcome["kind"] == "run":
                # The options as the stepped build takes them: no sanitizer, no other -O.
                options = [o for o in exercise["options"].split()
                           if not o.startswith(("-std=", "-O", "-fsanitize"))]
                yield exercise["stem"], exercise["source"], outcome["standard"], options, outcome["steps"]


def identities(events):
    """Each event as (kind, the number of its object in order of construction)."""
    at, made, named = {}, 0, []
    for kind, address in events:
        if kind == "construct" or address not in at:
            at[address], made = made, made + 1
        named.append((kind, at[address]))
    return named


def recorded_events(source, standard, options, work):
    (work / "main.cpp").write_text(source, encoding="utf-8")
    executable = work / "traced"
    subprocess.run(["g++", f"-std=c++{standard}", "-O0", "-g", *options, "main.cpp", "-o", str(executable)],
                   cwd=work, check=True)
    record = work / "record.json"
    arguments = json.dumps([str(executable), str(record)])
    ran = subprocess.run(["gdb", "-q", "--nx", "-batch", "-ex", f"python ARGS = {arguments}",
                          "-x", str(HERE / "lifetime_record.py")], cwd=work, capture_output=True, text=True,
                         check=False)
    if ran.returncode != 0 or not record.exists():
        sys.exit(f"lifetimes_test.py: gdb could not record {work}:\n{ran.stdout}{ran.stderr}")
    return json.loads(record.read_text(encoding="utf-8"))


def compare(name, drawn, recorded, faults):
    """The same objects in the same order, each at its real address moved
    by one amount per region, as the tracer draws it."""
    if identities(drawn) != identities([[k, a] for k, a, _ in recorded]):
        faults.append(f"{name}: the page draws {len(drawn)} starts "
                      f"{[f'{k} {a}' for k, a in drawn]}, the run makes "
                      f"{[f'{k} {hex(a)}' for k, a, _ in recorded]}")
        return
    moved = {}
    for (_, shown), (_, real, region) in zip(drawn, recorded):
        moved.setdefault(region, set()).add(int(shown, 16) - real)
    for region, amounts in moved.items():
        if len(amounts) != 1:
            faults.append(f"{name}: the {region}'s objects are drawn at addresses moved by "
                          f"different amounts: {sorted(amounts)}")


def main():
    parser = argparse.ArgumentParser(prog="lifetimes_test.py", description=__doc__.split("\n\n")[0])
    parser.add_argument("page", metavar="PAGE", help="the page, docs/index.html")
    page = parser.parse_args().page
    faults, checked = [], 0
    with tempfile.TemporaryDirectory() as scratch:
        for name, source, standard, options, steps in runs(page_data(page)):
            work = Path(scratch) / name
            work.mkdir()
            drawn, run_faults = lifetimes.walk(name, steps)
            compare(name, drawn, recorded_events(source, standard, options, work), run_faults)
            faults += run_faults
            checked += 1
            print(f"{name}: {len(drawn)} constructions and destructions"
                  f"{', ' + str(len(run_faults)) + ' faults' if run_faults else ', as the run makes them'}")
    if faults or not checked:
        sys.exit("\n".join(faults) or "lifetimes_test.py: no stepped run on the page")


if __name__ == "__main__":
    command.run(main)
