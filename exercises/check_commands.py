# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
"""The test exercises-commands: the commands of exercises/README.md as a whole.
Every build command compiles with the warnings of common.json and runs its
program only when the build worked (&&, not the last program built); each
exercise's section has a block with its target and a build command for each
of its standards, and its build commands show the options of its
exercise.json.

usage: check_commands.py TOP"""
import argparse
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "page"))
import command  # noqa: E402
import exercises  # noqa: E402


def main():
    parser = argparse.ArgumentParser(prog="check_commands.py", description=__doc__.split("\n\n")[0])
    parser.add_argument("top", metavar="TOP", type=Path, help="the top of the clone")
    top = parser.parse_args().top
    page = top / "exercises" / "README.md"
    lines = page.read_text(encoding="utf-8").splitlines()
    found = exercises.load(top)
    faults = []
    for line in lines:
        if " -o number-swap" not in line:
            continue
        if " -o number-swap && " not in line:
            faults.append(f"a build command that does not run its program with &&: {line}")
        faults += [f"a build command without {flag}, with which exercise-STEM compiles: {line}"
                   for flag in found["warnings"] if f" {flag} " not in f" {line} "]
    for entry in found["exercises"]:
        stem = entry["stem"]
        # The section as page/exercises.py reads it, the one reader of them.
        shown = " " + " ".join(entry["commands"]) + " "
        built = [c for c in entry["commands"] if " -o number-swap && " in c]
        faults += [f"{stem}: no build command before the Outcome compiles it as C++{standard} "
                   "and runs it with &&" for standard in entry["standards"]
                   if not any(f" -std=c++{standard} " in f" {c} " for c in built)]
        if f" --target exercise-{stem} " not in shown:
            faults.append(f"{stem}: no command block before the Outcome has the target exercise-{stem}")
        faults += [f"{stem}: no build command before the Outcome has {option}, which its "
                   "exercise.json gives" for option in entry["options"] if f" {option} " not in shown]
    for fault in faults:
        print(f"{page}: {fault}", file=sys.stderr)
    if faults:
        sys.exit(1)
    print(f"{page}: every command compiles and runs as the exercises do")


if __name__ == "__main__":
    command.run(main, exercises.ExercisesError)
