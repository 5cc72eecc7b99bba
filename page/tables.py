# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
"""The page's data as it is written into the page: each source line and each
frame, variable and object of a step written once, in a table, and named by
its number wherever it recurs, and an exercise's source as the runs of the
program's lines it keeps and the lines of its own. The runs repeat them from step to step and
from exercise to exercise, and written out in full they were nine tenths of
the page. The program's entries come first and are the program's part's
own, so that its first step needs nothing of the exercises' part, which
holds the rest of each table. page.js reads them back as unpack() does.
"""
import difflib
import json

TABLES = ("lines", "frames", "variables", "objects")


def _runs(holder):
    """The stepped runs of the program or of an exercise."""
    if "steps" in holder:
        yield holder
    for outcome in holder.get("outcomes", []):
        if outcome["kind"] == "run":
            yield outcome


def pieces(base, numbers):
    """An exercise's line numbers against the program's: [start, end] for
    a run of the program's base[start:end], a number for a line of its own."""
    found = []
    for tag, i1, i2, j1, j2 in difflib.SequenceMatcher(None, base, numbers, autojunk=False).get_opcodes():
        found += [[i1, i2]] if tag == "equal" else numbers[j1:j2]
    return found


def whole(base, found):
    """The line numbers that pieces() gave as found."""
    return [n for piece in found for n in (base[piece[0]:piece[1]] if isinstance(piece, list) else [piece])]


def pack(program, exercises):
    """The program's part and the exercises' part, each source a list of
    line numbers and each step's frames and objects numbers in the tables;
    a frame's variables are numbers too."""
    found = {name: {} for name in TABLES}

    def number(table, value):
        key = value if isinstance(value, str) else json.dumps(value, sort_keys=True, ensure_ascii=False)
        return found[table].setdefault(key, (len(found[table]), value))[0]

    def packed(holder):
        holder = dict(holder, source=[number("lines", line) for line in holder["source"].splitlines()])
        for run in _runs(holder):
            run["steps"] = [dict(step, objects=[number("objects", o) for o in step["objects"]],
                                 frames=[number("frames", dict(f, variables=[number("variables", v)
                                                                          for v in f["variables"]]))
                                         for f in step["frames"]])
                            for step in run["steps"]]
        return holder

    def copied(holder):
        # The runs are changed in the copy only.
        holder = dict(holder)
        if "outcomes" in holder:
            holder["outcomes"] = [dict(o) for o in holder["outcomes"]]
        return holder

    program = packed(copied(program))
    first = {name: len(found[name]) for name in TABLES}
    exercises = [packed(copied(e)) for e in exercises]
    for exercise in exercises:
        exercise["source"] = pieces(program["source"], exercise["source"])
    table = {name: [value for _, value in found[name].values()] for name in TABLES}
    return ({"program": program, "tables": {name: table[name][:first[name]] for name in TABLES}},
            {"exercises": exercises, "tables": {name: table[name][first[name]:] for name in TABLES}})


def unpack(program_part, exercises_part):
    """The program and the exercises as they were before pack()."""
    table = {name: program_part["tables"][name] + exercises_part["tables"][name] for name in TABLES}

    def frame(n):
        f = table["frames"][n]
        return dict(f, variables=[table["variables"][v] for v in f["variables"]])

    def unpacked(holder):
        holder = dict(holder, source="".join(f"{table['lines'][n]}\n" for n in holder["source"]))
        if "outcomes" in holder:
            holder["outcomes"] = [dict(o) for o in holder["outcomes"]]
        for run in _runs(holder):
            run["steps"] = [dict(step, objects=[table["objects"][n] for n in step["objects"]],
                                 frames=[frame(n) for n in step["frames"]]) for step in run["steps"]]
        return holder

    base = program_part["program"]["source"]
    return unpacked(program_part["program"]), [unpacked(dict(e, source=whole(base, e["source"])))
                                               for e in exercises_part["exercises"]]
