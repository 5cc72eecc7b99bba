# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
"""Writes the page of a tree's main.cpp: builds it and each exercise's
patched copy, steps each run under gdb (tracer.py), takes each compile error
and sanitizer report from real builds, checks the steps, and fills the
template. The lesson's page, docs/index.html, is this page of the committed
main.cpp.

usage: generate.py [--runs FOLDER] TOP OUTPUT
TOP is the top of the source tree. FOLDER/STEM/COMPILER is what each
exercise's learner's command, exercises/exercise.cmake, wrote with each
compiler, run once by tools/update-copies: its patched copy, first errors
and sanitized runs are the page's, and each must be the exercise's outcome.
Without --runs (the build's target page, for a learner's own main.cpp) the
learner's commands are run here, and an exercise whose patch no longer
applies, or whose outcome the change alters, is left out; that, and what
else of the run the page cannot draw, the page says in one line.
OUTPUT is written whole: a file beside it, then renamed.
"""
import argparse
import base64
import concurrent.futures
import hashlib
import html
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
from pathlib import Path

import command
import exercises
import lifetimes
import tables

HERE = Path(__file__).resolve().parent
# The exercises are made this many at a time.
JOBS = min(8, os.cpu_count() or 1)
# The builds and runs see only this, the caller's PATH and the C locale with
# its plain quotes, wherever they are made, as tools/update-copies's do.
RUN_ENVIRONMENT = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LC_ALL": "C"}


class GenerateError(Exception):
    pass


def run(command, cwd, env=None, check=True):
    result = subprocess.run(command, cwd=cwd, env=env or RUN_ENVIRONMENT, capture_output=True,
                            text=True, check=False)
    if check and result.returncode != 0:
        raise GenerateError(f"{' '.join(command)} failed:\n{result.stdout}{result.stderr}")
    return result


def tidy_report(text, work):
    """A sanitizer's report without what differs from run to run: the
    process ID, addresses, the build's folder."""
    text = text.replace(f"{work}/", "")
    text = re.sub(r"==\d+==", "==PID==", text)
    return re.sub(r"0x[0-9a-f]{6,}", "0x…", text)


def trace(executable, work):
    """The steps of a run under gdb, as tracer.py writes them."""
    data = work / "trace.json"
    arguments = json.dumps([str(executable), "main.cpp", str(work / "stdout.txt"), str(data)])
    result = run(["gdb", "-q", "--nx", "-batch", "-ex", f"python ARGS = {arguments}",
                  "-x", str(HERE / "tracer.py")], work, check=False)
    if result.returncode != 0 or not data.exists():
        raise GenerateError(f"gdb failed on {executable}:\n{result.stdout}{result.stderr}")
    return json.loads(data.read_text(encoding="utf-8"))


def check_trace(steps, end, name, source):
    """What every run's steps must show, whatever the program: the line
    exists, output only grows, each object has one name, its lifetimes
    keep their rules (lifetimes.py), each arrow ends at an object drawn."""
    if not steps:
        raise GenerateError(f"{name}: no step recorded")
    faults = lifetimes.walk(name, steps + [end])[1]
    if faults:
        raise GenerateError(faults[0])
    before = ""
    for number, step in enumerate(steps + [end], 1):
        where = f"{name}: step {number}"
        if step is not end and not 1 <= step["line"] <= len(source):
            raise GenerateError(f"{where}: line {step['line']} is not in main.cpp")
        if not step["output"].startswith(before):
            raise GenerateError(f"{where}: the output so far lost lines")
        before = step["output"]
        names = [obj["name"] for obj in step["objects"]]
        for frame in step["frames"]:
            for variable in frame["variables"]:
                for key in ("points_to", "refers_to", "object"):
                    target = variable.get(key)
                    if target and target not in names:
                        raise GenerateError(f"{where}: {variable['name']}'s {key} {target} is not drawn")


def source_line(source, number):
    return source[number - 1].strip() if number and number <= len(source) else ""


def arrow_words(variable):
    """What a pointer, this or a reference holds, in the standard's words."""
    if variable.get("ended") and variable["kind"] == "reference":
        return f"{variable['name']} is bound where {variable['refers_to']} was, whose lifetime has ended"
    if variable.get("ended"):
        return (f"{variable['name']} holds an invalid pointer value, where {variable['points_to']} "
                "was before its lifetime ended")
    if variable["kind"] == "this":
        return f"this = &{variable['points_to']}" if variable["points_to"] else \
            f"this holds {variable['value']}"
    if variable["kind"] == "reference":
        return f"{variable['name']} refers to {variable['refers_to'] or 'no object'}"
    if variable["value"] == "0x0":
        return f"{variable['name']} holds no object's address (a null pointer)"
    return f"{variable['name']} points to {variable['points_to'] or 'no Number'}"


def of(name, part):
    """NAME's PART, or for a name that is a phrase (the Number at 0x…),
    the PART of NAME."""
    return f"the {part} of {name}" if name.startswith("the ") else f"{name}'s {part}"


def constructed_by_function(step, name):
    """Whether a constructor of Number runs for name in step, the newest frame."""
    newest = step["frames"][-1] if step["frames"] else None
    return newest is not None and newest["function"].startswith("Number::Number") and any(
        v["kind"] == "this" and v["points_to"] == name for v in newest["variables"])


def parameter_of(steps, name):
    """The function whose parameter taken by value the object is, or None."""
    return next((frame["function"] for step in steps for frame in step["frames"]
                 for v in frame["variables"] if v.get("object") == name and v.get("parameter")), None)


def library_order(step, name, holder, later_steps):
    """Where std::vector makes an element after one that follows it in the
    vector: that order is its library's, which the words say."""
    vector = holder.split()[1]
    alive = {o["name"] for o in step["objects"] if o["lifetime"] == "alive"}
    for later in later_steps:
        for frame in later["frames"]:
            for v in frame["variables"]:
                if v["kind"] == "vector" and v["name"] == vector and name in (v["value"] or "").split(", "):
                    elements = v["value"].split(", ")
                    made = [e for e in elements[elements.index(name) + 1:] if e in alive]
                    if made:
                        return (f"; std::vector has made {' and '.join(made)} first: the order in which "
                                "it makes the new elements is this library's, libstdc++'s, not a rule of C++")
                    return ""
    return ""


def lifetime_words(step, previous, obj, old, later, source, steps, index):
    """What a change of an object's lifetime says, or None."""
    name = obj["name"]
    state = obj["lifetime"]
    if state == "constructing" and old != "constructing":
        holder = later(name)
        if not constructed_by_function(step, name):
            where, order = "", ""
            if holder is not None and holder.startswith("vector "):
                where = f", in place, by the code of std::vector for {holder.split()[1]}"
                order = library_order(step, name, holder, steps[index:])
            return (f"{of(name, 'copy constructor')} starts{where}: the one the compiler defines, a "
                    "function, whose code g++ writes inline in this build, so that no call of it is seen; "
                    f"{of(name, 'lifetime')} begins when it completes{order}")
        holders = [f["function"] for f in step["frames"] if any(v.get("object") == name for v in f["variables"])]
        caller = step["frames"][-2]["function"] if len(step["frames"]) > 1 else None
        if not holders and holder is not None:
            # A prvalue that becomes a parameter: made in the parameter's place.
            why = (f"the prvalue initialises {holder}'s parameter {name} itself, with no temporary "
                   "([dcl.init]/17.6.1, [expr.call]/4)")
        elif holders and caller not in holders:
            # A prvalue returned: made in the place of the object it initialises.
            why = (f"the prvalue in {caller} initialises {name} itself, with no temporary "
                   "([dcl.init]/17.6.1, [stmt.return]/2)")
        elif len(step["frames"]) > 1 and re.search(rf"\b{re.escape(name)}\s*=\s*Number\s*[{{(]",
                                                    source_line(source, step["frames"][-2]["line"])):
            why = f"the prvalue initialises {name} itself, with no temporary ([dcl.init]/17.6.1)"
        else:
            return f"{of(name, 'constructor')} starts; {of(name, 'lifetime')} begins when it returns"
        return f"{of(name, 'constructor')} starts: {why}; {of(name, 'lifetime')} begins when it returns"
    if state == "alive" and old == "constructing":
        if constructed_by_function(previous, name):
            return f"{of(name, 'constructor')} has returned: {of(name, 'lifetime')} has begun"
        return f"{of(name, 'copy')} is complete: {of(name, 'lifetime')} has begun"
    if state == "destroying" and old != "destroying":
        took = parameter_of(steps[:index], name)
        running = [f["function"] for f in step["frames"]]
        if took is not None and took not in running and len(running) > 1:
            return (f"{of(name, 'destructor')} starts, called from {running[-2]} once {took} has returned: "
                    "whether a parameter is destroyed when its function returns or at the end of the "
                    "full-expression that calls it is the implementation's choice ([expr.call]/4), and "
                    f"this build makes the caller destroy it; {of(name, 'lifetime')} ends as it starts")
        return f"{of(name, 'destructor')} starts; {of(name, 'lifetime')} ends as it starts"
    if state == "ended" and old == "destroying":
        return f"{name} is destroyed"
    return None


def undefined(steps, index, fault, source):
    """What makes the line about to run undefined behaviour, or None, by
    what the run did next: through a pointer of the newest frame, a
    destructor run and the storage freed again where an object has ended
    (a second delete), a reference bound where a null pointer points, or
    the signal that a touch of memory at a null pointer's object raised.
    An access that raised nothing the run cannot show: for those the line
    itself is read."""
    step = steps[index]
    if not step["frames"] or step["line"] is None:
        return None
    after = steps[index + 1] if index + 1 < len(steps) else {"frames": [], "line": None}
    newest = after["frames"][-1] if after["frames"] else None
    line = source_line(source, step["line"])
    for variable in step["frames"][-1]["variables"]:
        if variable["kind"] != "pointer":
            continue
        name, held = variable["name"], variable["value"]
        if variable.get("ended"):
            gone = variable["points_to"]
            destroyed = newest is not None and newest["function"].startswith("Number::~Number") and any(
                v["kind"] == "this" and v["value"] == held for v in newest["variables"])
            if destroyed and any(held in later.get("freed", []) for later in steps[index + 1:]):
                return (f"{name} holds an invalid pointer value, where {gone} was before its lifetime "
                        "ended, and the line deletes it again, running a destructor there and freeing "
                        "the storage a second time: undefined behaviour ([expr.delete]/2)")
            if re.search(rf"\b{re.escape(name)}\s*->|\*\s*{re.escape(name)}\b", line):
                return (f"{name} holds an invalid pointer value, where {gone} was before its lifetime "
                        "ended, so an access through it is undefined behaviour ([basic.life]/6)")
        if held != "0x0":
            continue
        bound = [v["name"] for v in (newest or {"variables": []})["variables"]
                 if v["kind"] == "reference" and v["value"] == "0x0"]
        if bound:
            return (f"{name} holds no object's address, and the reference {bound[0]} is bound where it "
                    "points, to no object: undefined behaviour ([dcl.ref]/5)")
        if after["line"] is None and fault == "0x0":
            # The run's Numbers hold one member, val, at the start of the object.
            return (f"{name} holds no object's address, and the run was stopped as it touched memory "
                    f"at 0x0, where {name}->val, which is (*{name}).val, would be: an indirection through "
                    "a null pointer, undefined behaviour ([expr.unary.op]/1)")
        if re.search(rf"\b{re.escape(name)}\s*->|\*\s*{re.escape(name)}\b", line):
            return (f"{name} holds no object's address, so an indirection through it is undefined "
                    "behaviour ([expr.unary.op]/1)")
    return None


def this_of(frame):
    return [v["value"] for v in frame["variables"] if v["kind"] == "this"]


def captions(steps, source, fault):
    """One sentence per step: what has just happened, and the line next;
    the step where the run reaches undefined behaviour says so, and the
    steps after it that they show one possible outcome."""
    def later_holder(start):
        """The first function whose variable is the object, from step start
        on, or the vector that holds it as "vector NAME"."""
        def holder(name):
            for step in steps[start:]:
                for frame in step["frames"]:
                    for v in frame["variables"]:
                        if v.get("object") == name:
                            return frame["function"]
                        if v["kind"] == "vector" and name in (v["value"] or "").split(", "):
                            return f"vector {v['name']}"
            return None
        return holder

    previous, reached = None, False
    for index, step in enumerate(steps):
        frames = step["frames"]
        said = []
        if previous is not None:
            was = {obj["address"]: obj for obj in previous["objects"]}
            wrote = step["output"][len(previous["output"]):].splitlines()
            said += [f"the program wrote “{line}”" for line in wrote]
            starts, ends, values = [], [], []
            for obj in step["objects"]:
                old = was.get(obj["address"])
                old_state = None
                order = lifetimes.LIFETIMES.index
                if old is not None and order(old["lifetime"]) <= order(obj["lifetime"]):
                    old_state = old["lifetime"]
                words = lifetime_words(step, previous, obj, old_state, later_holder(index), source, steps, index)
                if words:
                    (starts if obj["lifetime"] in ("constructing", "destroying") else ends).append(words)
                elif obj["changed"] and old_state == obj["lifetime"]:
                    values.append(f"{of(obj['name'], 'val')} is now {obj['val']}")
            said += ends
            old_frames = previous["frames"]
            if frames and (len(frames) > len(old_frames) or (
                    len(frames) == len(old_frames) and this_of(frames[-1]) != this_of(old_frames[-1]))):
                newest = frames[-1]
                ended = {o["name"] for o in step["objects"] if o["lifetime"] == "ended"}
                again = [v["points_to"] for v in newest["variables"]
                         if v["kind"] == "this" and v["points_to"] in ended]
                if again:
                    said.append(f"a destructor starts again where {again[0]} was, on no object")
                # A constructor's or destructor's start is said as its object's.
                elif not newest["function"].startswith(("Number::Number", "Number::~Number")):
                    arrows = [arrow_words(v) for v in newest["variables"]
                              if v["kind"] in ("pointer", "this", "reference") and v["value"] is not None]
                    said.append(f"{newest['function']} is called" +
                                (f", {' and '.join(arrows)}" if arrows else ""))
            elif frames and len(frames) < len(old_frames):
                said.append(f"back in {frames[-1]['function']}")
            said += starts + values
        ub = None if reached else undefined(steps, index, fault, source)
        if step["line"] is None:
            said.append(step["caption"])  # the run's end, said by build_run
        else:
            said.append(f"next, line {step['line']}: {source_line(source, step['line'])}")
        sentence = "; ".join(said)
        # The first word is capitalised unless it is a name from the code.
        if sentence.startswith(("the ", "back ", "next", "a ")):
            sentence = sentence[0].upper() + sentence[1:]
        if ub:
            step["ub"] = ub
            sentence += f" Here the run reaches undefined behaviour: {ub}."
        elif reached:
            step["after_ub"] = True
        if reached:
            sentence = ("After undefined behaviour the standard sets no rule: what follows is one "
                        "possible outcome, not a rule. " + sentence)
        reached = reached or ub is not None
        step["caption"] = sentence
        previous = step


def build_run(entry, standard, work):
    """The stepped run."""
    options = [o for o in entry["options"] if not o.startswith("-fsanitize") and not o.startswith("-O")]
    executable = work / "traced"
    run(["g++", f"-std=c++{standard}", "-O0", "-g", *options, "main.cpp", "-o", str(executable)], work)
    data = trace(executable, work)
    source = (work / "main.cpp").read_text(encoding="utf-8").splitlines()
    if data["signal"]:
        ending = f"the program was stopped by {data['signal']}, with nothing more written."
    else:
        ending = f"the program ended with exit status {data['status']}."
    end = {"line": None, "frames": [], "objects": data["steps"][-1]["objects"] if data["steps"] else [],
           "output": data["output"], "caption": ending, "freed": data["freed"]}
    check_trace(data["steps"], end, entry["stem"], source)
    steps = data["steps"] + [end]
    captions(steps, source, data["fault"])
    # Each step's output is the start of the run's: its length says it. What
    # was freed only the captions read.
    for step in steps:
        step["output"] = len(step["output"])
        step.pop("freed", None)
    result = {"kind": "run", "standard": standard, "steps": steps, "output": data["output"],
              "signal": data["signal"], "status": data["status"]}
    return result, data


def learner(entry, compiler, runs):
    """The folder that the exercise's learner's command wrote its outcome
    into with one compiler."""
    out = runs / entry["stem"] / compiler
    if not (out / "main.cpp").is_file():
        raise GenerateError(f"{entry['stem']}: no run of exercise-{entry['stem']} with {compiler} "
                            f"in {runs}")
    return out


def check_run(entry, standard, data, result):
    """The stepped run writes the exercise's outcome file and ends as it
    says, unless a sanitizer's runs are the outcome: then it only begins so."""
    expected = entry["outcomes"][standard]["output"]
    name = f"exercises/{entry['stem']}/c++{standard}.txt"
    written = data["output"].splitlines()
    # Where a sanitizer stops the run at its undefined behaviour, the stepped
    # run, without one, goes on with one possible outcome of it.
    if "sanitized" in result:
        written = written[:len(expected) - 1]
    if written != expected[:-1]:
        raise GenerateError(f"{entry['stem']}: the stepped run wrote {data['output']!r}, {name} says "
                            f"{expected[:-1]}")
    if "sanitized" not in result:
        status = shell_status(data)
        if f"exit status {status}" != expected[-1]:
            raise GenerateError(f"{entry['stem']}: the stepped run ended with "
                                f"{data['signal'] or data['status']}, not {expected[-1]}")


def patch_text(patch):
    """The patch without its licence lines and git's record of its base."""
    return "".join(line for line in patch.read_text(encoding="utf-8").splitlines(keepends=True)
                   if not line.startswith(("# SPDX-", "diff --git ", "index ")))


def exercise_data(entry, compilers, runs, scratch):
    work = scratch / entry["stem"]
    work.mkdir()
    done = {compiler: learner(entry, compiler, runs) for compiler in compilers}
    # The learner's command's changed copy, the same from each compiler's run.
    shutil.copyfile(done[compilers[0]] / "main.cpp", work / "main.cpp")
    source = (work / "main.cpp").read_text(encoding="utf-8")
    outcomes = []
    for standard in entry["standards"]:
        expected = entry["outcomes"][standard]
        name = f"c++{standard}"
        if expected["kind"] == "compile":
            errors = []
            for compiler, out in done.items():
                shown = (out / f"{name}.first-error.txt").read_text(encoding="utf-8")
                if compiler in expected["errors"] and shown != expected["errors"][compiler]:
                    raise GenerateError(f"{entry['stem']}: {compiler}'s first error differs from "
                                        f"exercises/{entry['stem']}/{name}.{compiler}.first-error.txt:"
                                        f"\n{shown}")
                errors.append({"compiler": compiler, "error": shown.rstrip("\n")})
            result = {"kind": "compile", "standard": standard, "errors": errors}
        else:
            result, data = build_run(entry, standard, work)
            if entry["sanitizer"]:
                result["sanitized"] = []
                for compiler, out in done.items():
                    output = (out / f"{name}.txt").read_text(encoding="utf-8").splitlines()
                    report = (out / f"{name}.stderr.txt").read_text(encoding="utf-8")
                    if output != expected["output"] or any(k not in report for k in entry["stderr_holds"]):
                        raise GenerateError(f"{entry['stem']}: {compiler}'s run differs from "
                                            f"exercises/{entry['stem']}/:\n{output}\n{report}")
                    status = int(output[-1].split()[-1])
                    result["sanitized"].append({
                        "compiler": compiler, "status": status, "output": "".join(l + "\n" for l in output[:-1]),
                        "report": tidy_report(re.sub(rf"{re.escape(str(out))}/run-[0-9a-z]+/", "", report), out)})
            else:
                # What the shell and the program said on standard error, such
                # as the shell's "Aborted", where both compilers' runs agree.
                said = {(out / f"{name}.stderr.txt").read_text(encoding="utf-8") for out in done.values()}
                if len(said) == 1 and "" not in said:
                    result["stderr"] = said.pop()
            check_run(entry, standard, data, result)
        outcomes.append(result)
    return {"stem": entry["stem"], "title": exercises.inline(entry["title"]),
            "change": exercises.inline(entry["change"]), "predict": exercises.inline(entry["predict"]),
            "explanation": [{"p": exercises.inline(item)} if kind == "p" else {"pre": "\n".join(item)}
                            for kind, item in entry["explanation"]],
            "patch": patch_text(entry["patch"]), "source": source, "outcomes": outcomes,
            "options": " ".join(entry["arguments"][entry["standards"][0]]["g++"])}


def program_data(top, source, scratch, own):
    """The program's stepped run, of source, and what of it the page cannot
    draw. The lesson's must write tests/expected_output.txt; a learner's
    own, what it writes when run alone."""
    work = scratch / "main"
    work.mkdir()
    (work / "main.cpp").write_bytes(source)
    entry = {"stem": "main", "options": []}
    result, data = build_run(entry, "17", work)
    if own:
        limits = not_followed(work / "traced", work, data)
    else:
        limits = []
        expected = (top / "tests" / "expected_output.txt").read_text(encoding="utf-8")
        if data["output"] != expected or data["status"] != 0:
            raise GenerateError("the stepped program did not write tests/expected_output.txt "
                                f"with status 0: {data['output']!r}, {data['signal'] or data['status']}")
    return {"source": (work / "main.cpp").read_text(encoding="utf-8"), "steps": result["steps"],
            "output": result["output"], "signal": result["signal"], "status": result["status"]}, limits


# The library's names of integer types, which are no classes.
INTEGER_NAME = re.compile(r"std::(u?int(_least|_fast)?\d+_t|u?intmax_t|u?intptr_t|size_t|ptrdiff_t|byte)")


def not_followed(executable, work, data):
    """What of a learner's program the tracer cannot follow, each found in
    its build or in a run of its own, as phrases of the page's one line:
    objects of its other types (the tracer draws the lifetimes of Numbers
    alone), standard input (the stepped run is given none), other threads
    (it steps the main one), and a run alone that differs from the stepped."""
    said = []
    types = run(["gdb", "-q", "--nx", "-batch", "-ex", "info types", str(executable)], work).stdout
    listed = re.search(r"^File main\.cpp:\n(.*?)(?:\n\n|\Z)", types, re.M | re.S)
    others = [m.group(1) for m in re.finditer(r"^\d+:\s+(?!typedef )(?!\(anonymous namespace\)::)(\S.*);$",
                                              listed.group(1) if listed else "", re.M)
              if m.group(1) != "Number"]
    # Classes local to a function, and the library's, as the steps show their objects: gdb
    # prints an object of a class in braces, or, for the library's, with its printer.
    for step in data["steps"]:
        for frame in step["frames"]:
            for variable in frame["variables"]:
                kind = re.sub(r"^(const |volatile )+", "", variable["type"])
                if variable["kind"] == "value" and kind not in others and not INTEGER_NAME.fullmatch(kind) and (
                        str(variable["value"]).startswith("{") or kind.startswith("std::")):
                    others.append(kind)
    if others:
        said.append(f"the lifetimes of objects of types other than Number ({join(others)}): they are "
                    "shown by their values alone")
    with tempfile.TemporaryFile(dir=work) as given:
        given.write(b"1\n" * 64)
        given.seek(0)
        alone(executable, work, given)
        if os.lseek(given.fileno(), 0, os.SEEK_CUR) > 0:
            said.append("what it reads: it reads standard input, and the run drawn was given none")
    # std::thread starts its threads in the library, C's and POSIX's in the program.
    if re.search(r"\b(pthread_create|thrd_create|_ZNSt6thread15_M_start_thread\w*)\b",
                 run(["nm", "-D", "--undefined-only", str(executable)], work).stdout):
        said.append("its other threads: it starts threads, and the steps are those of the main thread alone")
    ran = alone(executable, work, subprocess.DEVNULL)
    stopped = signal.Signals(-ran.returncode).name if ran.returncode < 0 else None
    if (ran.stdout, stopped, None if stopped else ran.returncode) != (data["output"], data["signal"], data["status"]):
        said.append("its run outside the debugger, which wrote other output or ended otherwise: "
                    "the steps are those of its run under gdb")
    return said


def alone(executable, work, given):
    """A run of the program outside the debugger, input from given."""
    try:
        return subprocess.run([str(executable)], cwd=work, env=RUN_ENVIRONMENT, stdin=given, capture_output=True,
                              text=True, errors="replace", timeout=60, check=False)
    except subprocess.TimeoutExpired as error:
        raise GenerateError(f"{executable} did not end within a minute when run alone") from error


def join(words):
    return words[0] if len(words) == 1 else f"{', '.join(words[:-1])} and {words[-1]}"


def learner_runs(found, top, main, runs):
    """Each exercise's learner's command with each compiler on main, the
    tree's own main.cpp as read once, as its target exercise-STEM runs it,
    into RUNS: the exercises that still hold, and the page's phrase for
    those left out, whose patch no longer applies or whose outcome the
    change alters."""
    def learner_command(stem, compiler):
        ran = run(["cmake", f"-DNAME={stem}", f"-DCOMPILER={compiler}", f"-DDIR={runs / stem / compiler}",
                   f"-DMAIN={main}", "-P", str(top / "exercises" / "exercise.cmake")], top, check=False)
        # The learner's command's line for a patch that does not apply (apply-patch.cmake).
        if ran.returncode != 0 and not re.search(r"change\.patch does not apply to (your )?main\.cpp",
                                                 ran.stdout + ran.stderr):
            raise GenerateError(f"exercise-{stem} with {compiler} failed:\n{ran.stdout}{ran.stderr}")
        return ran.returncode == 0

    with concurrent.futures.ThreadPoolExecutor(JOBS) as pool:
        applied = {(e["stem"], c): pool.submit(learner_command, e["stem"], c)
                   for e in found["exercises"] for c in found["compilers"]}
        kept, unapplied, altered = [], [], []
        for entry in found["exercises"]:
            done = {c: runs / entry["stem"] / c for c in found["compilers"]}
            if not all(applied[entry["stem"], c].result() for c in found["compilers"]):
                unapplied.append(entry["stem"].split("-")[0])
            elif not holds(entry, done):
                altered.append(entry["stem"].split("-")[0])
            else:
                kept.append(entry)
    said = []
    if unapplied:
        said.append(f"exercise{'s' if len(unapplied) > 1 else ''} {join(unapplied)}, whose "
                    f"patch{'es' if len(unapplied) > 1 else ''} no longer appl{'y' if len(unapplied) > 1 else 'ies'} to this main.cpp")
    if altered:
        said.append(f"exercise{'s' if len(altered) > 1 else ''} {join(altered)}, whose "
                    f"outcome{'s' if len(altered) > 1 else ''} the change alters")
    return kept, said


def holds(entry, done):
    """Whether the learner's runs of an exercise are its outcome files."""
    for standard in entry["standards"]:
        expected, name = entry["outcomes"][standard], f"c++{standard}"
        for compiler, out in done.items():
            if expected["kind"] == "compile":
                # A compiler without an outcome file of its own needs only to fail.
                error = out / f"{name}.first-error.txt"
                if not error.exists() or (compiler in expected["errors"] and
                                          error.read_text(encoding="utf-8") != expected["errors"][compiler]):
                    return False
                continue
            output = out / f"{name}.txt"
            if not output.exists() or output.read_text(encoding="utf-8").splitlines() != expected["output"]:
                return False
            report = (out / f"{name}.stderr.txt").read_text(encoding="utf-8")
            if entry["sanitizer"] and any(line not in report for line in entry["stderr_holds"]):
                return False
    return True


def csp_hash(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode()).digest()).decode() + "'"


def readable_json(value):
    """JSON that a diff can show: each object or array longer than a line
    broken into one item a line (lists of numbers, the sources, left
    whole), unindented, which keeps the page's size."""
    flat = json.dumps(value, ensure_ascii=False, sort_keys=True, separators=(",", ":"))
    numbers = isinstance(value, list) and all(isinstance(item, (int, float)) for item in value)
    if not isinstance(value, (dict, list)) or numbers or len(flat) <= 160:
        return flat
    if isinstance(value, dict):
        items = [f"{json.dumps(key, ensure_ascii=False)}:{readable_json(value[key])}" for key in sorted(value)]
        return "{\n" + ",\n".join(items) + "\n}"
    return "[\n" + ",\n".join(readable_json(item) for item in value) + "\n]"


def shell_status(run):
    """The status a shell gives a run: 128 and the signal's number for one
    that a signal ended."""
    return 128 + signal.Signals[run["signal"]].value if run["signal"] else run["status"]


def fill(data, changed, limits):
    """The page; for a main.cpp changed from the committed one, a line that
    says so, and one of what the page leaves out."""
    for outcome in (o for e in data["exercises"] for o in e["outcomes"] if o["kind"] == "run" and o["signal"]):
        outcome["shell_status"] = shell_status(outcome)
    template = (HERE / "template.html").read_text(encoding="utf-8")
    style = (HERE / "page.css").read_text(encoding="utf-8")
    script = (HERE / "page.js").read_text(encoding="utf-8")
    # The data is read as JSON, never run; "</" or "<!" could end or
    # change its element, and is written as an escape inside its string.
    # The program's run and its tables apart from the exercises', which the
    # first step drawn does not need (tables.py).
    def embedded(part):
        return re.sub(r"<(?=[/!])", r"\\u003c", readable_json(part))
    nav = "\n".join(f'<li><a href="#{e["stem"]}">{html.escape(e["stem"].split("-")[0])}. {e["title"]}</a></li>'
                    for e in data["exercises"])
    # Each link of the navigation has its target, at the top of the lesson.
    anchors = "".join(f'<span id="{html.escape(e["stem"])}"></span>' for e in data["exercises"])
    policy = f"default-src 'none'; script-src {csp_hash(script)}; style-src {csp_hash(style)}"
    page = template
    program, exercises_part = tables.pack(data["program"], data["exercises"])
    own = ""
    if changed:
        own = ('<p class="own">This is the run of your own <code>main.cpp</code>, changed from the '
               "committed one; the first sentence above describes the committed program.</p>\n")
    if limits:
        line = html.escape("; ".join(limits)).replace("main.cpp", "<code>main.cpp</code>")
        own += f'<p class="not-drawn">Not drawn: {line}.</p>\n'
    for key, value in (("POLICY", policy), ("STYLE", style), ("SCRIPT", script), ("PROGRAM", embedded(program)),
                       ("EXERCISES", embedded(exercises_part)), ("ANCHORS", anchors), ("NAV", nav),
                       ("OWN", own)):
        page = page.replace("{{" + key + "}}", value)
    return page


# Each tool the page needs, and the Debian or Ubuntu package that brings it.
PACKAGES = {"gdb": "gdb", "g++": "g++", "clang++": "clang", "cmake": "cmake", "patch": "patch",
            "nm": "binutils"}


def need_tools(*tools):
    """Each tool the page is made with, found before anything is made: the
    stepped builds' and gdb, where the runs look for them."""
    for tool in tools:
        if shutil.which(tool, path=RUN_ENVIRONMENT["PATH"]) is None:
            raise GenerateError(f"{tool} is not installed (not in {RUN_ENVIRONMENT['PATH']}), and the page "
                                f"needs it: install {PACKAGES.get(tool, tool)} (sudo apt-get install -y "
                                f"{PACKAGES.get(tool, tool)})")


def main_changed(top):
    """Whether TOP's main.cpp differs from its last commit, as git sees it;
    False where git cannot tell (no git, a source tarball)."""
    if shutil.which("git") is None:
        return False
    def git(*arguments):
        return subprocess.run(["git", "-C", str(top), *arguments], capture_output=True, check=False).returncode
    return git("rev-parse", "--verify", "-q", "HEAD") == 0 and git("diff", "--quiet", "HEAD", "--", "main.cpp") == 1


def write_whole(path, text):
    """Writes path whole: a file beside it, then renamed over it, so that
    no reader ever finds half a page."""
    path.parent.mkdir(parents=True, exist_ok=True)
    with tempfile.NamedTemporaryFile("w", encoding="utf-8", dir=path.parent, prefix=f".{path.name}.",
                                     delete=False) as out:
        try:
            out.write(text)
            out.flush()
            os.fsync(out.fileno())
        except BaseException:
            os.unlink(out.name)
            raise
    try:
        os.chmod(out.name, 0o644)
        os.replace(out.name, path)
    except BaseException:
        os.unlink(out.name)
        raise


def scratch_parent():
    """TMPDIR, unless it holds a double quote: the sanitizers' symbolizer
    reads the program's path in double quotes and waits forever on one
    more, so the sanitized runs are made under the system's folder then."""
    wanted = tempfile.gettempdir()
    if '"' not in wanted:
        return wanted
    return next((folder for folder in ("/tmp", "/var/tmp") if os.access(folder, os.W_OK | os.X_OK)), wanted)


def main():
    parser = argparse.ArgumentParser(prog="generate.py", description="Writes the page of TOP's main.cpp "
                                     "and its exercises, each run stepped under gdb.")
    parser.add_argument("--runs", metavar="FOLDER", type=Path,
                        help="the learner's commands' runs, FOLDER/STEM/COMPILER, as tools/update-copies "
                        "made them: each must be its exercise's outcome (without it, they are run here, and "
                        "an exercise that no longer holds is left out)")
    parser.add_argument("top", metavar="TOP", type=Path, help="the top of the source tree")
    parser.add_argument("output", metavar="OUTPUT", type=Path, help="the page to write")
    arguments = parser.parse_args()
    top, own = arguments.top.resolve(), arguments.runs is None
    try:
        # The main.cpp drawn, which must be the same when the page is made.
        source = (top / "main.cpp").read_bytes()
        found = exercises.load(top)
        need_tools("gdb", *(found["compilers"] if own else ["g++"]), *(["cmake", "patch", "nm"] if own else []))
        with tempfile.TemporaryDirectory(dir=scratch_parent()) as scratch:
            scratch = Path(scratch)
            runs, left_out = arguments.runs, []
            if own:
                runs, main = scratch / "runs", scratch / "main.cpp"
                main.write_bytes(source)
                found["exercises"], left_out = learner_runs(found, top, main, runs)
            # Side by side: each works in a folder of its own.
            with concurrent.futures.ThreadPoolExecutor(JOBS) as pool:
                program = pool.submit(program_data, top, source, scratch, own)
                done = [pool.submit(exercise_data, e, found["compilers"], runs.resolve(),
                                    scratch)
                        for e in found["exercises"]]
                data = {"program": program.result()[0], "exercises": [d.result() for d in done]}
                limits = program.result()[1] + left_out
        if (top / "main.cpp").read_bytes() != source:
            raise GenerateError("main.cpp changed while its page was made: make it again")
        page = fill(data, own and main_changed(top), limits)
    except (GenerateError, exercises.ExercisesError) as error:
        sys.exit(f"generate.py: {error}")
    try:
        write_whole(arguments.output, page)
    except OSError as error:
        sys.exit(f"generate.py: cannot write {arguments.output}: {error.strerror}")


if __name__ == "__main__":
    command.run(main)
