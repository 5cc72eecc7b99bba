# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
"""Steps a -O0 -g build of main.cpp (or of an exercise's copy) under gdb and
writes each step as JSON: the line about to run, the frames of the lesson's
own functions with their variables, the Numbers alive and the output so far.

Run by gdb, never on its own:
  gdb -q --nx -batch -ex 'python ARGS = [EXECUTABLE, SOURCE, OUTPUT, JSON]' -x tracer.py

The output helpers and library code are one step each: stepping never stays
in them. Addresses are moved by a fixed amount per region (the stack from
main's frame, the heap from its start), since where the stack begins depends
on the environment and the program's path, so that the steps are the same
wherever the program is built and run; the distances between them are the
run's own.
"""
import json
import os

import gdb  # pylint: disable=import-error

EXECUTABLE, SOURCE, OUTPUT, JSON_FILE = ARGS  # pylint: disable=undefined-variable (the caller's -ex)
STACK_BASE = 0x7FFFFFFFE4F0  # main's frame pointer as shown
HEAP_BASE = 0x55555556B000  # the heap's start as shown
MAX_STEPS = 2000  # a program that loops is a fault, not a lesson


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


class Trace:
    def __init__(self):
        self.steps = []
        self.objects = {}  # address -> {"name", "alive", "named" (by a variable)}
        self.main_base = None
        self.dying = set()  # addresses of the objects whose destructor runs
        self.unset = None  # the object whose constructor has not begun

    def place(self, address):
        """The address's region, "stack" or "heap", and the address as shown."""
        maps = regions()
        low, high = maps.get("[stack]", (0, 0))
        if low <= address < high:
            return "stack", hex(address - self.main_base + STACK_BASE)
        low, high = maps.get("[heap]", (0, 0))
        if low <= address < high:
            return "heap", hex(address - low + HEAP_BASE)
        return None, "0x0" if address == 0 else "elsewhere"

    def shown(self, address):
        return self.place(address)[1]

    def note_object(self, address, name=None):
        """A Number made at address, known by its variable's name if it has one."""
        named = name is not None
        if not named:
            region, shown = self.place(address)
            name = f"the {'heap object' if region == 'heap' else 'temporary'} at {shown}"
        self.objects[address] = {"name": name, "alive": True, "named": named}

    def name_object(self, address, name):
        """The first variable seen at a Number's address names it."""
        obj = self.objects[address]
        if not obj["named"]:
            obj.update(name=name, named=True)

    def variables(self, frame):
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

    def describe(self, symbol, initialised, frame):
        value = symbol.value(frame)
        kind_type = value.type.strip_typedefs()
        entry = {"name": symbol.name, "type": str(value.type)}
        code = kind_type.code
        if code == gdb.TYPE_CODE_REF:
            target = int(value.referenced_value().address)
            entry.update(kind="reference", address=None, value=self.shown(target), target=target)
            return entry
        entry["address"] = self.shown(int(value.address))
        if code == gdb.TYPE_CODE_PTR:
            target = int(value) if initialised else None
            entry.update(kind="pointer", target=target,
                         value=self.shown(target) if initialised else None)
        elif code == gdb.TYPE_CODE_STRUCT and kind_type.name == "Number":
            entry.update(kind="object", at=int(value.address),
                         value=int(value["val"]) if initialised else None)
        elif kind_type.name and kind_type.name.startswith("std::vector<Number,"):
            entry.update(kind="vector", value=self.elements(symbol.name, value) if initialised else None)
        else:
            entry.update(kind="value", value=str(value) if initialised else None)
        return entry

    def elements(self, name, vector):
        """The Numbers in a std::vector (libstdc++'s), each an object of
        its own: NAME[i]. A name that an older object still holds (one
        that the vector copied from, and destroys next) becomes its "old"."""
        start, finish = (vector["_M_impl"][end] for end in ("_M_start", "_M_finish"))
        names = []
        for i in range(int(finish - start)):
            address = int(start + i)
            known = self.objects.get(address)
            if known is not None and not known["alive"]:
                continue  # destroyed, by the vector's destructor or its growth
            element = f"{name}[{i}]"
            for other, obj in self.objects.items():
                if obj["alive"] and obj["name"] == element and other != address:
                    obj["name"] = f"the old {element}"
            if known is None:
                self.note_object(address, element)
            else:
                self.objects[address].update(name=element, named=True)
            names.append(element)
        return ", ".join(names) if names else "empty"

    def object_value(self, address, symbol, initialised, frame):
        """The val of a Number variable's object, None while there is none."""
        known = self.objects.get(address)
        if known is None and initialised:
            self.note_object(address, symbol.name)
        elif known is None or not known["alive"]:
            return None
        self.name_object(address, symbol.name)
        if address == self.unset:
            return None
        return int(symbol.value(frame)["val"])

    def record(self):
        frames = []
        frame = gdb.newest_frame()
        while frame is not None:
            if lesson_frame(frame):
                frames.append(frame)
            if frame.name() == "main":
                break
            frame = frame.older()
        frames.reverse()
        if self.main_base is None:
            self.main_base = int(frames[0].read_register("rbp"))

        # Objects start at their constructor or, made without one (a copy
        # the compiler wrote), when their variable's line has run.
        newest = frames[-1]
        self.unset = None
        function = newest.function()
        if function is not None and function.name.startswith("Number::Number"):
            made = int(newest.read_var("this"))
            if newest.find_sal().line == function.line:
                # Its first line has not run: val is whatever the memory held.
                self.unset = made
            if made not in self.objects or not self.objects[made]["alive"]:
                self.note_object(made)

        drawn_frames = []
        for frame in frames:
            entries = []
            for symbol, initialised in self.variables(frame):
                entry = self.describe(symbol, initialised, frame)
                if entry["kind"] == "object":
                    entry["value"] = self.object_value(entry["at"], symbol, initialised, frame)
                entries.append(entry)
            drawn_frames.append({"function": frame.function().name, "line": frame.find_sal().line,
                                 "variables": entries})

        alive = []
        for address, obj in sorted(self.objects.items()):
            if obj["alive"]:
                val = None
                if address != self.unset:
                    val = int(gdb.parse_and_eval(f"((Number *) {address})->val"))
                alive.append({"name": obj["name"], "address": self.shown(address), "val": val})
        names = {address: obj["name"] for address, obj in self.objects.items() if obj["alive"]}
        for frame in drawn_frames:
            for entry in frame["variables"]:
                target = entry.pop("target", None)
                at = entry.pop("at", None)
                if entry["kind"] in ("pointer", "reference") and entry["value"] is not None:
                    entry["points_to"] = names.get(target, "")
                if at is not None and entry["value"] is not None:
                    entry["object"] = names[at]
        with open(OUTPUT, encoding="utf-8") as out:
            output = out.read()
        self.steps.append({"line": newest.find_sal().line, "frames": drawn_frames,
                           "objects": alive, "output": output})

    def leave_destructors(self):
        """Objects whose destructor has returned are gone."""
        live = set()
        frame = gdb.newest_frame()
        while frame is not None:
            function = frame.function()
            if function is not None and function.name.startswith("Number::~Number"):
                live.add(int(frame.read_var("this")))
            frame = frame.older()
        for address in self.dying - live:
            self.objects[address]["alive"] = False
        for address in live - self.dying:
            if address not in self.objects or not self.objects[address]["alive"]:
                # Made where no step saw it, by a constructor outside the lesson.
                self.note_object(address)
        self.dying = live


STOPS = {"signal": None, "status": None}


def on_stop(event):
    if isinstance(event, gdb.SignalEvent):
        STOPS["signal"] = event.stop_signal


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


def step_into_lesson():
    """One step of the lesson: to the start of a line of its code, out of
    anything else (a breakpoint in a Number's constructor or destructor
    stops a finish at such a start too)."""
    gdb.execute("step", to_string=True)
    while running() and in_main():
        frame = gdb.newest_frame()
        if not lesson_frame(frame):
            gdb.execute("finish", to_string=True)
        elif frame.pc() != frame.find_sal().pc:
            # Back mid-line in the caller: finish that line too.
            gdb.execute("step", to_string=True)
        else:
            return


def main():
    for command in ("set pagination off", "set confirm off", "set disable-randomization on",
                    "unset environment",
                    "skip -rfu ^.anonymous.namespace.::", "skip -rfu ^(std|__gnu_cxx)::"):
        gdb.execute(command, to_string=True)
    gdb.execute(f"file {EXECUTABLE}", to_string=True)
    # Numbers that library code makes or destroys stop the run too.
    gdb.execute("break Number::Number", to_string=True)
    gdb.execute("break Number::~Number", to_string=True)
    gdb.execute("break main", to_string=True)
    gdb.execute(f"run > {OUTPUT} 2> {OUTPUT}.stderr < /dev/null", to_string=True)
    trace = Trace()
    while running() and in_main():
        if len(trace.steps) == MAX_STEPS:
            raise gdb.GdbError(f"more than {MAX_STEPS} steps")
        trace.leave_destructors()
        trace.record()
        step_into_lesson()
        if STOPS["signal"]:
            break
    if running() and not STOPS["signal"]:
        gdb.execute("continue", to_string=True)
    signal, status = STOPS["signal"], STOPS["status"]
    with open(OUTPUT, encoding="utf-8") as out:
        output = out.read()
    with open(JSON_FILE, "w", encoding="utf-8") as out:
        json.dump({"steps": trace.steps, "output": output, "signal": signal,
                   "status": None if status is None else int(status)}, out)


main()
