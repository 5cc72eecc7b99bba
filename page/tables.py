# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
"""The page's data as it is written into the page: each source line and each
frame, variable and object of a step written once, in a table, and named by
its number wherever it recurs. The runs repeat them from step to step and
from exercise to exercise, and written out in full they were nine tenths of
the page. The program's entries come first and are the program's part's
own, so that its first step needs nothing of the exercises' part, which
holds the rest of each table. page.js reads them back as unpack() does.
"""
import json

TABLES = ("lines", "frames", "variables", "objects")


def _runs(holder):
    """The stepped runs of the program or of an exercise."""
    if "steps" in holder:
        yield holder
    for outcome in holder.get("outcomes", []):
        if outcome["kind"] == "run":
            yield outcome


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

    return unpacked(program_part["program"]), [unpacked(e) for e in exercises_part["exercises"]]
