# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
"""The rules that the Numbers of every run's steps keep, whatever the
program, read by the generator before it writes the page and by the check
of the page against gdb's own record: each object drawn once, never in an
earlier state than before and until at least the step after its end,
constructing in a step before it is alive, at most one constructor or
destructor starting in a step, one name for each object and never one name
for two, each destructor called from the frame that the step before showed
running, and a pointer or this that holds an ended object's address never
drawn or said to point to it."""

LIFETIMES = ("not-yet", "constructing", "alive", "destroying", "ended")
NOT_YET, CONSTRUCTING, ALIVE, DESTROYING, ENDED = range(len(LIFETIMES))
DESTRUCTOR = "Number::~Number"


def walk(name, steps):
    """The constructions and destructions that start, in order, each
    ("construct" or "destroy", the address as drawn), and the faults of
    the steps, each a line that names the run and the step."""
    events, faults, was, destructing = [], [], {}, []
    identity, names, previous = {}, {}, None  # address -> object; object -> name; the step before
    misnamed = set()  # objects whose name fault is said, once
    for number, step in enumerate(steps, 1):
        where = f"{name}: step {number}"
        names_now = [obj["name"] for obj in step["objects"]]
        addresses = [obj["address"] for obj in step["objects"]]
        if len(set(names_now)) != len(names_now) or len(set(addresses)) != len(addresses):
            faults.append(f"{where}: an object drawn twice: {names_now}, {addresses}")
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
            if old is None and obj["address"] not in now:
                identity[obj["address"]] = len(names)
                names[len(names)] = obj["name"]
            known = identity[obj["address"]]
            if known not in misnamed and names[known] != obj["name"]:
                misnamed.add(known)
                faults.append(f"{where}: the object called {names[known]} is now called {obj['name']}")
            if known not in misnamed and any(n != known and other == obj["name"] for n, other in names.items()):
                misnamed.add(known)
                faults.append(f"{where}: the name {obj['name']} labels two objects, the one at "
                              f"{obj['address']} and one drawn before")
            now[obj["address"]] = state
        # A destructor that starts where an object has ended: drawn ended, as no object is there.
        this = [v["value"] for f in step["frames"][-1:] if f["function"].startswith(DESTRUCTOR)
                for v in f["variables"] if v["kind"] == "this"]
        if this and this != destructing and now.get(this[0]) == ENDED and was.get(this[0]) == ENDED:
            events.append(["destroy", this[0]])
            starts += 1
        if this and this != destructing and previous is not None:
            faults += caller_faults(where, previous, step)
        destructing = this
        if starts > 1:
            faults.append(f"{where}: {starts} constructions or destructions start in one step")
        faults += [f"{where}: the object at {a} is gone before the step after its end"
                   for a, state in was.items() if a not in now and state != ENDED]
        faults += pointer_faults(where, step)
        was, previous = now, step
    return events, faults


def caller_faults(where, before, step):
    """A destructor's start is drawn where its caller is: the frames under
    it are those of the step before, whose newest is its caller or a
    constructor or destructor that the caller ran before it (a parameter
    that the caller destroys once the call has returned is destroyed
    back in the caller, not in the function that took it)."""
    calling = [f["function"] for f in step["frames"][:-1]]
    shown = [f["function"] for f in before["frames"]]
    if shown == calling or (shown[:-1] == calling and shown[-1].startswith(("Number::Number", DESTRUCTOR))):
        return []
    return [f"{where}: a destructor called from {' > '.join(calling) or 'no frame'} starts, the step "
            f"after one in {' > '.join(shown) or 'no frame'}"]


def pointer_faults(where, step):
    """A pointer or this that holds the address where an ended object was
    holds an invalid pointer value, and a reference bound there refers to
    no object now: each drawn as such (marked "ended"), and no caption
    says it points or refers to the object ("points to X", "&X",
    "refers to X")."""
    ended = {obj["name"] for obj in step["objects"] if obj["lifetime"] == "ended"}
    faults = []
    for frame in step["frames"]:
        for variable in frame["variables"]:
            target = variable.get("points_to") or variable.get("refers_to")
            if target in ended and not variable.get("ended"):
                faults.append(f"{where}: {variable['name']} in {frame['function']} is drawn pointing to "
                              f"{target}, which has ended")
    caption = step.get("caption", "")
    for gone in sorted(ended):
        if any(f"{words}{gone}" in caption for words in ("points to ", "&", "refers to ")):
            faults.append(f"{where}: the caption speaks of {gone} as if it were there, though it has ended: "
                          f"{caption}")
    return faults
