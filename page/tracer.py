# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
"""Steps a -O0 -g build of main.cpp (or of an exercise's copy) under gdb and
writes the run as JSON: at each step the line about to run, the frames of
the lesson's own functions with their variables, every Number with its
lifetime, and the output so far.

Run by gdb, never on its own:
  gdb -q --nx -batch -ex 'python ARGS = [EXECUTABLE, SOURCE, OUTPUT, JSON]' -x tracer.py

It assumes what the page is made with: x86-64 (main's frame pointer is rbp),
Debian's g++ and libstdc++ (std::vector constructs its elements through
std::__new_allocator<T>::construct, whose first argument __p is where), and
gdb with Python.

The format, which generate.py completes (the captions, "ub", "after_ub";
"output" becomes a length) and page.js draws:

  run:      {"steps": [Step...], "output": str, "signal": str|null, "status": int|null,
             "fault": str|null,       where a SIGSEGV or SIGBUS says the run touched memory: that
                                      address, as shown
             "freed": [str]}          storage freed after the last step, as Step's
  Step:     {"line": int|null,        the line about to run; null in the final step
             "caption": str,          what has just happened, in the standard's words
             "output": int,           the length of the run's output so far
             "ub": str,               only where the run reaches undefined behaviour: what, and the rule
             "after_ub": true,        only on the steps after it: one possible outcome, not a rule
             "freed": [str],          only where storage was freed (operator delete) since the
                                      step before: the addresses it was given, as shown
             "frames": [{"function": str, "line": int, "variables": [Variable...]}],
             "objects": [Object...]}  every Number, from its storage's first appearance
                                      until at least the step after its lifetime ended
  Object:   {"name": str, "address": str, "val": int|null, "changed": bool,
             "lifetime": "not-yet"|"constructing"|"alive"|"destroying"|"ended"}
            drawn once a step, by the variable of kind object that is it or else
            among the objects that no variable is; a name is its variable's or
            its vector element's, else "the Number at ADDRESS", and one object's
            for the whole run: of two or more objects that would have the same
            name, each is "the first NAME", "the second NAME" and so on
  Variable: {"name": str, "type": str, "kind": "object"|"pointer"|"reference"|"this"|"value"|"vector",
             "address": str|null,     where it lives; null for a reference and for this
             "value": ...,            pointer and this: the address held ("0x0" for null);
                                      reference: the address of what it refers to; object: val
                                      (null until its constructor has run a line, and once it
                                      has ended, as Object's val); vector: its elements' names,
                                      ", "-separated, or "empty"; value: as gdb prints it;
                                      null if not set yet
             "object": str,           kind object: the Number it is
             "parameter": true,       only on a kind object that is a parameter of its function
             "points_to": str,        pointer and this: the Number at the address held, "" for none
             "ended": true,           only on a pointer, this or reference whose Number has ended:
                                      a pointer or this holds an invalid pointer value; points_to
                                      or refers_to names the Number that was there
             "refers_to": str,        reference: the Number it refers to, "" for none
             "changed": bool}         the step changed its value

The lifetimes are [basic.life]/1's: "constructing" from the start of the
constructor until it returns (the lifetime begins then), "destroying" from
the start of the destructor (the lifetime has ended) until it returns. Each
start is a stop of its own: breakpoints on Number's constructors and
destructor and on the allocator's construct stop the run there, also
inside library code. A copy that the compiler writes inline has no
function to stop in: when a Number is found made with no constructor seen,
a step at the line that made it, drawn "constructing", comes before the
step where it is alive. A function that takes a Number by value is
followed back into its caller, a step there, before whoever destroys
the parameter does: where a parameter is destroyed is the compiler's
choice, and the step shows the one this build makes.

Output helpers and library code are one step each: stepping never stays in
them. Addresses are moved by a fixed amount per region (the stack from
main's frame, the heap from its start), since where the stack begins depends
on the environment and the program's path, so that the steps are the same
wherever the program is built and run; the distances between them are the
run's own.
"""
import copy
import json
import os
import shlex

import gdb  # pylint: disable=import-error

EXECUTABLE, SOURCE, OUTPUT, JSON_FILE = ARGS  # pylint: disable=undefined-variable (the caller's -ex)
STACK_BASE = 0x7FFFFFFFE4F0  # main's frame pointer as shown
HEAP_BASE = 0x55555556B000  # the heap's start as shown
MAX_STEPS = 2000  # a program that loops is a fault, not a lesson
# Where library code constructs a Number in place, and the argument that says where.
ALLOCATOR_CONSTRUCT = ("std::__new_allocator<Number>::construct", "__p")


def lesson_frame(frame):
    """A frame of the lesson's code: in the source, outside the helpers."""
    sal = frame.find_sal()
    name = frame.name() or ""
    return (sal.symtab is not None and os.path.basename(sal.symtab.filename) == SOURCE
            and not name.startswith("(anonymous namespace)::"))


def regions():
    """The stack's and the heap's address ranges, from the kernel's map."""
    found = {}
    with open(f"/proc/{gdb.selected_inferior().pid}/maps", encoding="ascii") as maps:
        for line in maps:
            fields = line.split()
            if fields[-1] in ("[stack]", "[heap]"):
                low, high = (int(x, 16) for x in fields[0].split("-"))
                found[fields[-1]] = (low, high)
    return found


def function_name(frame):
    function = frame.function()
    return function.name if function is not None else (frame.name() or "")


def lifetime_frames():
    """The Numbers whose constructor or destructor is running, by address:
    {address: (state, frame)} for the newest such frame of each."""
    found = {}
    frame = gdb.newest_frame()
    while frame is not None:
        name = function_name(frame)
        state = None
        if name.startswith("Number::Number"):
            state, address = "constructing", int(frame.read_var("this"))
        elif name.startswith("Number::~Number"):
            state, address = "destroying", int(frame.read_var("this"))
        elif name.startswith(ALLOCATOR_CONSTRUCT[0] + "<"):
            state, address = "constructing", int(frame.read_var(ALLOCATOR_CONSTRUCT[1]))
        if state is not None and address not in found:
            found[address] = (state, frame)
        frame = frame.older()
    return found


class Life:
    """One Number, from its storage's first appearance on."""

    def __init__(self, number, address, state):
        self.number = number  # in the order first seen: the older of two is the smaller
        self.address = address
        self.state = state
        self.name = None  # the first variable or element that is it
        self.shown = None  # its address as drawn


class Trace:
    def __init__(self):
        self.steps = []  # recorded with Lives, named when the run is over
        self.lives = []
        self.at = {}  # address -> the Life drawn there
        self.main_base = None

    def place(self, address, maps=None):
        """The address's region, "stack" or "heap", and the address as shown
        (by the kernel's map of the run as it is, or as it was: maps)."""
        maps = maps or regions()
        low, high = maps.get("[stack]", (0, 0))
        if low <= address < high:
            return "stack", hex(address - self.main_base + STACK_BASE)
        low, high = maps.get("[heap]", (0, 0))
        if low <= address < high:
            return "heap", hex(address - low + HEAP_BASE)
        return None, "0x0" if address == 0 else "elsewhere"

    def shown(self, address):
        return self.place(address)[1]

    def freed(self):
        """The addresses freed since the last step, as shown; none since."""
        shown = [self.place(address, maps)[1] for address, maps in FREED]
        FREED.clear()
        return shown

    def life(self, address, state):
        """The Life at address, a new one where none is drawn or the one
        drawn has ended and storage is reused."""
        known = self.at.get(address)
        if known is None or (known.state == "ended" and state != "ended"):
            known = Life(len(self.lives), address, state)
            known.shown = self.shown(address)
            self.lives.append(known)
            self.at[address] = known
        return known

    @staticmethod
    def variables(frame):
        """The frame's arguments and the locals declared before its line."""
        line = frame.find_sal().line
        block = frame.block()
        found = []
        while block is not None:
            for symbol in block:
                if not (symbol.is_variable or symbol.is_argument) or symbol.name.startswith("__"):
                    continue
                initialised = symbol.is_argument or symbol.line < line
                found.append((symbol, initialised))
            if block.function is not None:
                break
            block = block.superblock
        # Arguments first, then locals in their order in the source.
        found.sort(key=lambda item: (not item[0].is_argument, item[0].line))
        return found

    @staticmethod
    def lesson_frames():
        frames = []
        frame = gdb.newest_frame()
        while frame is not None:
            if lesson_frame(frame):
                frames.append(frame)
            if frame.name() == "main":
                break
            frame = frame.older()
        frames.reverse()
        return frames

    def observe(self):
        """Brings each Life up to date with the stopped run; a Number found
        made with no constructor seen was copied inline by the step before,
        which is repeated with it constructing."""
        running = lifetime_frames()
        for address, (state, _) in running.items():
            known = self.at.get(address)
            if known is not None and known.state == "ended" and state == "destroying":
                continue  # a destructor run again where an object has ended: no object is there
            if known is None or known.state in ("not-yet", "ended") or state == "destroying":
                self.life(address, state).state = state
        for known in self.at.values():
            if known.address not in running:
                if known.state == "constructing":
                    known.state = "alive"
                elif known.state == "destroying":
                    known.state = "ended"
        copied = []
        for frame in self.lesson_frames():
            for symbol, initialised in self.variables(frame):
                value = symbol.value(frame)
                if not self.is_number(value):
                    continue
                address = int(value.address)
                known = self.at.get(address)
                if known is None or (known.state == "ended" and not initialised):
                    known = self.life(address, "not-yet")
                if initialised and known.state == "not-yet":
                    copied.append(known)
        for known in copied:
            if self.steps:
                # A copy of the step before, sharing its Lives.
                before = copy.deepcopy(self.steps[-1], {id(k): k for k in self.lives})
                made = {"life": known, "address": self.shown(known.address), "val": None,
                        "lifetime": "constructing"}
                lives = [o["life"] for o in before["objects"]]
                if known in lives:
                    before["objects"][lives.index(known)] = made
                else:
                    before["objects"].append(made)
                for frame in before["frames"]:
                    for entry in frame["variables"]:
                        if entry.get("at") == known.address:
                            entry.update(value=None, object=known)
                self.steps.append(before)
            known.state = "alive"

    @staticmethod
    def is_number(value):
        kind_type = value.type.strip_typedefs()
        return kind_type.code == gdb.TYPE_CODE_STRUCT and kind_type.name == "Number"

    def describe(self, symbol, initialised, frame):
        value = symbol.value(frame)
        kind_type = value.type.strip_typedefs()
        entry = {"name": symbol.name, "type": str(value.type)}
        code = kind_type.code
        if code == gdb.TYPE_CODE_REF:
            target = int(value.referenced_value().address)
            entry.update(kind="reference", address=None, value=self.shown(target), target=target)
            return entry
        if symbol.name == "this":
            # A prvalue ([class.this]): the address it holds, none of its own,
            # and no const of its own either (gdb shows it as a const pointer).
            target = int(value)
            entry.update(kind="this", type=str(value.type.unqualified()), address=None,
                         value=self.shown(target), target=target)
            return entry
        entry["address"] = self.shown(int(value.address))
        if code == gdb.TYPE_CODE_PTR:
            target = int(value) if initialised else None
            entry.update(kind="pointer", target=target,
                         value=self.shown(target) if initialised else None)
        elif self.is_number(value):
            address = int(value.address)
            known = self.at[address]
            if known.name is None:
                known.name = symbol.name
            entry.update(kind="object", at=address, object=known, value=self.val(known))
            if symbol.is_argument:
                entry["parameter"] = True
        elif kind_type.name and kind_type.name.startswith("std::vector<Number,"):
            entry.update(kind="vector", value=self.elements(symbol.name, value) if initialised else None)
        else:
            entry.update(kind="value", value=str(value) if initialised else None)
        return entry

    def elements(self, name, vector):
        """The Numbers in a std::vector (libstdc++'s), each an object of
        its own, NAME[i]: their Lives, or None when the vector has none."""
        start, finish = (vector["_M_impl"][end] for end in ("_M_start", "_M_finish"))
        held = []
        for i in range(int(finish - start)):
            known = self.at.get(int(start + i))
            if known is None or known.state == "ended":
                continue  # destroyed, by the vector's destructor or its growth
            if known.name is None:
                known.name = f"{name}[{i}]"
            held.append(known)
        return held

    def val(self, known):
        """A Number's val, None where it holds none: before its constructor
        has run a line, and after its lifetime."""
        if known.state in ("not-yet", "ended"):
            return None
        if known.state == "constructing":
            running = lifetime_frames().get(known.address)
            if running is None:
                return None
            frame = running[1]
            function = frame.function()
            if function is None or not function_name(frame).startswith("Number::Number") \
                    or frame.find_sal().line == function.line:
                return None
        return int(gdb.parse_and_eval(f"((Number *) {known.address})->val"))

    def record(self):
        frames = self.lesson_frames()
        if self.main_base is None:
            self.main_base = int(frames[0].read_register("rbp"))
        self.observe()
        drawn_frames = []
        for frame in frames:
            entries = [self.describe(symbol, initialised, frame)
                       for symbol, initialised in self.variables(frame)]
            # One call: its function, its frame, its object (two destructors
            # run one after the other in the same place).
            this = [e["target"] for e in entries if e["kind"] == "this"]
            drawn_frames.append({"function": frame.function().name, "line": frame.find_sal().line,
                                 "variables": entries,
                                 "call": (frame.function().name, int(frame.read_register("rbp")), *this)})
        objects = [{"life": known, "address": self.shown(known.address), "val": self.val(known),
                    "lifetime": known.state} for known in sorted(self.at.values(), key=lambda k: k.number)]
        for frame in drawn_frames:
            for entry in frame["variables"]:
                target = entry.pop("target", None)
                if entry["kind"] in ("pointer", "this", "reference") and entry["value"] is not None:
                    entry["to"] = self.at.get(target)
        with open(OUTPUT, encoding="utf-8") as out:
            output = out.read()
        self.steps.append({"line": frames[-1].find_sal().line, "frames": drawn_frames,
                           "objects": objects, "output": output, "freed": self.freed()})

    def finished(self):
        """The steps with names for the Lives, and what each step changed."""
        for known in self.lives:
            if known.name is None:
                known.name = f"the Number at {known.shown}"
        names = {}
        for known in self.lives:
            names.setdefault(known.name, []).append(known)
        for name, lives in names.items():
            if len(lives) > 1:
                for order, known in enumerate(lives, 1):
                    known.name = f"the {ordinal(order)} {name.removeprefix('the ')}"
        steps = []
        previous_objects, previous_values = {}, {}
        for step in self.steps:
            ended = {obj["life"] for obj in step["objects"] if obj["lifetime"] == "ended"}
            objects = []
            for obj in step["objects"]:
                known = obj["life"]
                objects.append({"name": known.name, "address": obj["address"], "val": obj["val"],
                                "lifetime": obj["lifetime"],
                                "changed": known in previous_objects and obj["val"] is not None
                                and previous_objects[known] != obj["val"]})
            previous_objects = {obj["life"]: obj["val"] for obj in step["objects"]}
            frames, values = [], {}
            for frame in step["frames"]:
                variables = []
                for entry in frame["variables"]:
                    entry = dict(entry)
                    entry.pop("at", None)
                    if entry["kind"] == "object":
                        entry["object"] = entry["object"].name
                    elif entry["kind"] == "vector" and entry["value"] is not None:
                        entry["value"] = ", ".join(k.name for k in entry["value"]) or "empty"
                    elif entry["kind"] in ("pointer", "this", "reference"):
                        to = entry.pop("to", None)
                        key = "refers_to" if entry["kind"] == "reference" else "points_to"
                        entry[key] = to.name if to is not None else ""
                        if to is not None and to in ended:
                            entry["ended"] = True
                    key = (frame["call"], entry["name"])
                    values[key] = entry["value"]
                    entry["changed"] = key in previous_values and entry["value"] is not None \
                        and previous_values[key] != entry["value"]
                    variables.append(entry)
                frames.append({"function": frame["function"], "line": frame["line"], "variables": variables})
            previous_values = values
            steps.append({"line": step["line"], "frames": frames, "objects": objects,
                          "output": step["output"], **({"freed": step["freed"]} if step["freed"] else {})})
        return steps


def ordinal(number):
    """first, second, ..., then 11th, 12th, 21st and so on."""
    words = ("first", "second", "third", "fourth", "fifth", "sixth", "seventh", "eighth", "ninth", "tenth")
    if number <= len(words):
        return words[number - 1]
    suffix = "th" if number % 100 in (11, 12, 13) else {1: "st", 2: "nd", 3: "rd"}.get(number % 10, "th")
    return f"{number}{suffix}"


STOPS = {"signal": None, "status": None, "breakpoints": [], "fault": None}
FREED = []  # the addresses operator delete was given since the last step, each with the map then


class Freed(gdb.Breakpoint):
    """operator delete's entry: notes the storage freed and goes on (its
    first argument in rdi, as x86-64 passes it; libstdc++ has no debug
    information to name it)."""

    def stop(self):
        FREED.append((int(gdb.parse_and_eval("$rdi")), regions()))
        return False


def on_stop(event):
    if isinstance(event, gdb.SignalEvent):
        STOPS["signal"] = event.stop_signal
        if event.stop_signal in ("SIGSEGV", "SIGBUS"):
            # Where the run touched memory, and the map to show it by, before the signal ends it.
            STOPS["fault"] = (int(gdb.parse_and_eval("$_siginfo._sifields._sigfault.si_addr")), regions())
    if isinstance(event, gdb.BreakpointEvent):
        STOPS["breakpoints"] = event.breakpoints


def on_exit(event):
    if hasattr(event, "exit_code"):
        STOPS["status"] = event.exit_code


gdb.events.stop.connect(on_stop)
gdb.events.exited.connect(on_exit)


def running():
    return gdb.selected_inferior().pid != 0


def in_main():
    frame = gdb.newest_frame()
    while frame is not None:
        if frame.name() == "main":
            return True
        frame = frame.older()
    return False


def resume(command, library_stops):
    """Runs command; True if it stopped at a construction in library code."""
    STOPS["breakpoints"] = []
    gdb.execute(command, to_string=True)
    return any(b in library_stops for b in STOPS["breakpoints"])


def by_value_return():
    """A breakpoint where the newest frame returns to its caller, if it is
    a function of the lesson with a Number parameter taken by value (that
    the caller may destroy), else None."""
    frame = gdb.newest_frame()
    if not lesson_frame(frame) or frame.older() is None or frame.name() == "main":
        return None
    block = frame.block()
    while block.function is None:
        block = block.superblock
    if not any(symbol.is_argument and Trace.is_number(symbol.value(frame)) for symbol in block):
        return None
    return gdb.Breakpoint(f"*{frame.older().pc()}", internal=True, temporary=True)


def step_into_lesson(library_stops):
    """One step of the lesson: to the start of a line of its code, out of
    anything else, back in the caller of a function that took a Number by
    value, or to a construction in library code (a breakpoint in a
    Number's constructor or destructor stops a finish at such a start too)."""
    returned = by_value_return()
    stops = library_stops + ([returned] if returned is not None else [])
    try:
        step_until(stops)
    finally:
        if returned is not None and returned.is_valid():
            returned.delete()


def step_until(library_stops):
    """step_into_lesson's steps, until one of library_stops."""
    if resume("finish" if not lesson_frame(gdb.newest_frame()) else "step", library_stops):
        return
    while running() and in_main():
        frame = gdb.newest_frame()
        if not lesson_frame(frame):
            if resume("finish", library_stops):
                return
        elif frame.pc() != frame.find_sal().pc:
            # Back mid-line in the caller: finish that line too.
            if resume("step", library_stops):
                return
        else:
            return


def main():
    for command in ("set pagination off", "set confirm off", "set disable-randomization on",
                    "set breakpoint pending off", "unset environment",
                    "skip -rfu ^.anonymous.namespace.::", "skip -rfu ^(std|__gnu_cxx)::"):
        gdb.execute(command, to_string=True)
    gdb.execute(f"file {gdb_quoted(EXECUTABLE)}", to_string=True)
    # Numbers that library code makes or destroys stop the run too.
    gdb.execute("break Number::Number", to_string=True)
    gdb.execute("break Number::~Number", to_string=True)
    library_stops = []
    try:
        gdb.execute(f"break {ALLOCATOR_CONSTRUCT[0]}", to_string=True)
        library_stops.append(gdb.breakpoints()[-1])
    except gdb.error:
        pass  # no vector of Numbers in this program
    gdb.execute("break main", to_string=True)
    # The shell that starts the program reads these words.
    gdb.execute(f"run > {shlex.quote(OUTPUT)} 2> /dev/null < /dev/null", to_string=True)
    # The C++ library is loaded by now.
    Freed("operator delete(void*)", internal=True)
    trace = Trace()
    while running() and in_main():
        if len(trace.steps) >= MAX_STEPS:
            raise gdb.GdbError(f"more than {MAX_STEPS} steps")
        trace.record()
        step_into_lesson(library_stops)
        if STOPS["signal"]:
            break
    if running() and not STOPS["signal"]:
        gdb.execute("continue", to_string=True)
    signal, status = STOPS["signal"], STOPS["status"]
    fault = trace.place(*STOPS["fault"])[1] if STOPS["fault"] else None
    with open(OUTPUT, encoding="utf-8") as out:
        output = out.read()
    result = {"steps": trace.finished(), "output": output, "signal": signal,
              "status": None if status is None else int(status), "fault": fault, "freed": trace.freed()}
    with open(JSON_FILE, "w", encoding="utf-8") as out:
        json.dump(result, out)


def gdb_quoted(path):
    """A path as one word of gdb's command line: in double quotes, with
    backslashes and double quotes escaped."""
    return '"' + path.replace("\\", "\\\\").replace('"', '\\"') + '"'


main()
