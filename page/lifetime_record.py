# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
"""Records, for the lifetimes check, the start of every construction and
destruction of a Number in a run, in order, apart from the tracer: each
breakpoint notes and goes on, nothing is stepped.

Run by gdb, never on its own:
  gdb -q --nx -batch -ex 'python ARGS = [EXECUTABLE, JSON]' -x lifetime_record.py

JSON gets [["construct"|"destroy", address, "stack"|"heap"|"elsewhere"], ...].
A copy that the compiler writes inline calls no function: one into a local
of main is seen by a watchpoint on it, one into a parameter taken by value
on entry to the function, one by std::vector in its allocator's construct.
"""
import json
import os

import gdb  # pylint: disable=import-error

EXECUTABLE, JSON_FILE = ARGS  # pylint: disable=undefined-variable (the caller's -ex)
EVENTS = []
LIVE = set()


def region(address):
    with open(f"/proc/{gdb.selected_inferior().pid}/maps", encoding="ascii") as maps:
        for line in maps:
            fields = line.split()
            low, high = (int(x, 16) for x in fields[0].split("-"))
            if low <= address < high and fields[-1] in ("[stack]", "[heap]"):
                return fields[-1].strip("[]")
    return "elsewhere"


def note(kind, address):
    address = int(address)
    EVENTS.append([kind, address, region(address)])
    (LIVE.add if kind == "construct" else LIVE.discard)(address)


def is_number(value):
    kind = value.type.strip_typedefs()
    return kind.code == gdb.TYPE_CODE_STRUCT and kind.name == "Number"


def in_source(frame):
    sal = frame.find_sal()
    return sal.symtab is not None and os.path.basename(sal.symtab.filename) == "main.cpp"


class Start(gdb.Breakpoint):
    """A function whose entry starts a construction or a destruction at
    the address its argument holds."""

    def __init__(self, location, kind, argument):
        super().__init__(location, internal=True)
        self.kind, self.argument = kind, argument

    def stop(self):
        note(self.kind, gdb.selected_frame().read_var(self.argument))
        return False


class Entry(gdb.Breakpoint):
    """A function of main.cpp: a Number parameter by value that no
    constructor made was copied inline for the call."""

    def stop(self):
        frame = gdb.selected_frame()
        for symbol in frame.block():
            if symbol.is_argument:
                value = symbol.value(frame)
                if is_number(value) and int(value.address) not in LIVE:
                    note("construct", value.address)
        return False


class Written(gdb.Breakpoint):
    """A local Number of main: its first write while main runs, by no
    constructor of it, is an inline copy."""

    def __init__(self, address):
        super().__init__(f"*(int *) {address}", gdb.BP_WATCHPOINT, gdb.WP_WRITE, internal=True)
        self.address = address

    def stop(self):
        frame, in_main, constructor = gdb.newest_frame(), False, False
        while frame is not None:
            name = frame.name() or ""
            if name.startswith("Number::Number") and int(frame.read_var("this")) == self.address:
                constructor = True
            in_main = in_main or name == "main"
            frame = frame.older()
        if in_main and not constructor and self.address not in LIVE:
            note("construct", self.address)
        return False


def watch_main():
    """At main's start: the watchpoints on its Numbers and the breakpoints
    on the entries of the source's other functions (none may be added
    while a breakpoint decides whether to stop)."""
    frame = gdb.selected_frame()
    block = frame.block()
    while block is not None:
        for symbol in block:
            if symbol.is_variable and is_number(symbol.value(frame)):
                Written(int(symbol.value(frame).address))
        if block.function is not None:
            break
        block = block.superblock
    functions = set()
    for scope in (block.global_block, block.static_block):
        for symbol in scope:
            if symbol.is_function and symbol.symtab is not None and \
                    os.path.basename(symbol.symtab.filename) == "main.cpp":
                functions.add(symbol.name)
    for name in sorted(functions):
        if not name.startswith(("Number::Number", "Number::~Number", "main", "(anonymous")):
            Entry(name, internal=True)


def main():
    for command in ("set pagination off", "set confirm off", "set breakpoint pending off"):
        gdb.execute(command, to_string=True)
    quoted = EXECUTABLE.replace("\\", "\\\\").replace('"', '\\"')
    gdb.execute(f'file "{quoted}"', to_string=True)
    Start("Number::Number", "construct", "this")
    Start("Number::~Number", "destroy", "this")
    try:
        Start("std::__new_allocator<Number>::construct", "construct", "__p")
    except gdb.error:
        pass  # no std::vector of Numbers
    start = gdb.Breakpoint("main", internal=True)
    gdb.execute("run > /dev/null 2>&1 < /dev/null", to_string=True)
    start.delete()
    watch_main()
    gdb.execute("continue", to_string=True)
    with open(JSON_FILE, "w", encoding="utf-8") as out:
        json.dump(EVENTS, out)


main()
