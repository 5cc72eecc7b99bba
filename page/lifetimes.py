# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
"""The rules that the Numbers of every run's steps keep, whatever the
program, read by the generator before it writes the page and by the check
of the page against gdb's own record: each object drawn once, never in an
earlier state than before and until at least the step after its end,
constructing in a step before it is alive, and at most one constructor or
destructor starting in a step."""

LIFETIMES = ("not-yet", "constructing", "alive", "destroying", "ended")
NOT_YET, CONSTRUCTING, ALIVE, DESTROYING, ENDED = range(len(LIFETIMES))


def walk(name, steps):
    """The constructions and destructions that start, in order, each
    ("construct" or "destroy", the address as drawn), and the faults of
    the steps, each a line that names the run and the step."""
    events, faults, was, destructing = [], [], {}, []
    for number, step in enumerate(steps, 1):
        where = f"{name}: step {number}"
        names = [obj["name"] for obj in step["objects"]]
        addresses = [obj["address"] for obj in step["objects"]]
        if len(set(names)) != len(names) or len(set(addresses)) != len(addresses):
            faults.append(f"{where}: an object drawn twice: {names}, {addresses}")
        now, starts = {}, 0
        for obj in step["objects"]:
            if obj.get("lifetime") not in LIFETIMES:
                faults.append(f"{where}: {obj['name']} has no lifetime of {LIFETIMES}")
                continue
            state, old = LIFETIMES.index(obj["lifetime"]), was.get(obj["address"])
            if old == ENDED and state <= CONSTRUCTING:
                old = None  # a new object, in storage that an ended one left
            if old is not None and state < old:
                faults.append(f"{where}: {obj['name']} went back from {LIFETIMES[old]} to {obj['lifetime']}")
            if (state > CONSTRUCTING and old is None) or (state == ALIVE and old == NOT_YET):
                faults.append(f"{where}: {obj['name']} is {obj['lifetime']} with no step where it is "
                              "constructing")
            if state in (CONSTRUCTING, DESTROYING) and old != state:
                events.append(["construct" if state == CONSTRUCTING else "destroy", obj["address"]])
                starts += 1
            now[obj["address"]] = state
        # A destructor that starts where an object has ended: drawn ended, as no object is there.
        this = [v["value"] for f in step["frames"][-1:] if f["function"].startswith("Number::~Number")
                for v in f["variables"] if v["kind"] == "this"]
        if this and this != destructing and now.get(this[0]) == ENDED and was.get(this[0]) == ENDED:
            events.append(["destroy", this[0]])
            starts += 1
        destructing = this
        if starts > 1:
            faults.append(f"{where}: {starts} constructions or destructions start in one step")
        faults += [f"{where}: the object at {a} is gone before the step after its end"
                   for a, state in was.items() if a not in now and state != ENDED]
        was = now
    return events, faults
