# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
"""Writes the lesson's page: builds main.cpp and each exercise's patched
copy, steps each run under gdb (tracer.py), takes each compile error and
sanitizer report from real builds, checks the steps, and fills the template.

usage: generate.py TOP OUTPUT [NAME=VALUE...]
TOP is the top of the source tree; each NAME=VALUE is a CMake variable that
exercises/CMakeLists.txt uses, its words separated by spaces.
"""
import base64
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

import lesson

HERE = Path(__file__).resolve().parent
WARNINGS = ["-Wall", "-Wextra", "-pedantic", "-Werror"]
# The run sees only this, as the tracer's run does, wherever it is made.
RUN_ENVIRONMENT = {"PATH": "/usr/bin:/bin", "LC_ALL": "C"}


class GenerateError(Exception):
    pass


def run(command, cwd, env=None, check=True):
    result = subprocess.run(command, cwd=cwd, env=env or RUN_ENVIRONMENT, capture_output=True,
                            text=True, check=False)
    if check and result.returncode != 0:
        raise GenerateError(f"{' '.join(command)} failed:\n{result.stdout}{result.stderr}")
    return result


def first_error(messages):
    """The compiler's first error and its lines of source and caret."""
    lines = messages.splitlines()
    for i, line in enumerate(lines):
        if " error: " in line:
            shown = [line]
            # Its source line and caret are indented; the next message is not.
            for more in lines[i + 1:]:
                if not more[:1].isspace():
                    break
                shown.append(more)
            return "\n".join(shown)
    raise GenerateError(f"no error in the compiler's messages:\n{messages}")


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


LIFETIMES = ("not-yet", "constructing", "alive", "destroying", "ended")


def check_trace(steps, end, name, source):
    """What every run's steps must show, whatever the program: the line
    exists, output only grows, each object is drawn once, with one name,
    and never goes back to an earlier state or vanishes before the step
    after its end, at most one constructor or destructor starts in a step,
    each arrow ends at an object drawn."""
    if not steps:
        raise GenerateError(f"{name}: no step recorded")
    before, was = "", {}
    for number, step in enumerate(steps + [end], 1):
        where = f"{name}: step {number}"
        if step is not end and not 1 <= step["line"] <= len(source):
            raise GenerateError(f"{where}: line {step['line']} is not in main.cpp")
        if not step["output"].startswith(before):
            raise GenerateError(f"{where}: the output so far lost lines")
        before = step["output"]
        names = [obj["name"] for obj in step["objects"]]
        addresses = [obj["address"] for obj in step["objects"]]
        if len(names) != len(set(names)) or len(addresses) != len(set(addresses)):
            raise GenerateError(f"{where}: an object drawn twice: {names}, {addresses}")
        now = {obj["address"]: LIFETIMES.index(obj["lifetime"]) for obj in step["objects"]}
        starts = 0
        for address, state in now.items():
            old = was.get(address)
            if old is not None and state < old and not (old == LIFETIMES.index("ended") and state <= 1):
                raise GenerateError(f"{where}: the object at {address} went back to {LIFETIMES[state]}")
            if state in (1, 3) and old != state:
                starts += 1
        if starts > 1:
            raise GenerateError(f"{where}: {starts} constructors or destructors start in one step")
        gone = [a for a, state in was.items() if a not in now and state != LIFETIMES.index("ended")]
        if gone:
            raise GenerateError(f"{where}: objects at {gone} vanished before their end")
        was = now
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
    if variable["kind"] == "this":
        return f"this = &{variable['points_to']}" if variable["points_to"] else \
            f"this holds {variable['value']}"
    if variable["kind"] == "reference":
        return f"{variable['name']} refers to {variable['refers_to'] or 'no object'}"
    if variable["value"] == "0x0":
        return f"{variable['name']} holds no object's address (a null pointer)"
    return f"{variable['name']} points to {variable['points_to'] or 'no Number'}"


def lifetime_words(step, obj, old, later):
    """What a change of an object's lifetime says, or None."""
    name = obj["name"]
    newest = step["frames"][-1] if step["frames"] else None
    by_function = newest is not None and newest["function"].startswith("Number::Number") and any(
        v["kind"] == "this" and v["points_to"] == name for v in newest["variables"])
    state = obj["lifetime"]
    if state == "constructing" and old != "constructing":
        if not by_function:
            return (f"{name}'s copy constructor starts, the one the compiler writes, run inline "
                    f"with no function of its own; {name}'s lifetime begins when it completes")
        holder = later(name)
        if holder is not None and not any(v.get("object") == name
                                           for f in step["frames"] for v in f["variables"]):
            # A prvalue that becomes a parameter: made in the parameter's place.
            return (f"{name}'s constructor starts: the prvalue initialises {holder}'s parameter "
                    f"{name} itself, with no temporary ([dcl.init]/17.6.1, [expr.call]/4); "
                    f"{name}'s lifetime begins when it returns")
        return f"{name}'s constructor starts; {name}'s lifetime begins when it returns"
    if state == "alive" and old == "constructing":
        return f"{name}'s construction is complete: {name}'s lifetime has begun"
    if state == "destroying" and old != "destroying":
        return f"{name}'s destructor starts; {name}'s lifetime ends as it starts"
    if state == "ended" and old == "destroying":
        return f"{name} is destroyed"
    return None


def undefined(step, next_step, source):
    """What makes the line about to run undefined behaviour, or None: an
    indirection through a null pointer of the newest frame."""
    if not step["frames"] or step["line"] is None:
        return None
    line = source_line(source, step["line"])
    for variable in step["frames"][-1]["variables"]:
        if variable["kind"] != "pointer" or variable["value"] != "0x0":
            continue
        name = variable["name"]
        member = re.search(rf"\b{re.escape(name)}\s*->\s*(\w+)", line)
        if member:
            return (f"{name} holds no object's address, so {name}->{member.group(1)}, which is "
                    f"(*{name}).{member.group(1)}, is an indirection through a null pointer: "
                    "undefined behaviour ([expr.unary.op]/1)")
        if re.search(rf"\*\s*{re.escape(name)}\b", line):
            bound = [v["name"] for f in (next_step or {}).get("frames", [])[-1:]
                     for v in f["variables"] if v["kind"] == "reference" and v["value"] == "0x0"]
            if bound:
                return (f"{name} holds no object's address, so *{name} refers to no object, and "
                        f"binding the reference {bound[0]} to it is undefined behaviour ([dcl.ref]/5)")
            return (f"{name} holds no object's address, so *{name} is an indirection through a "
                    "null pointer: undefined behaviour ([expr.unary.op]/1)")
    return None


def this_of(frame):
    return [v["value"] for v in frame["variables"] if v["kind"] == "this"]


def captions(steps, source):
    """One sentence per step: what has just happened, and the line next;
    the step where the run reaches undefined behaviour says so, and the
    steps after it that they show one possible outcome."""
    def later_holder(start):
        def holder(name):
            for step in steps[start:]:
                for frame in step["frames"]:
                    if any(v.get("object") == name for v in frame["variables"]):
                        return frame["function"]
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
                if old is not None and LIFETIMES.index(old["lifetime"]) <= LIFETIMES.index(obj["lifetime"]):
                    old_state = old["lifetime"]
                    if old["name"] != obj["name"]:
                        ends.append(f"{old['name']} is now called {obj['name']}")
                words = lifetime_words(step, obj, old_state, later_holder(index))
                if words:
                    (starts if obj["lifetime"] in ("constructing", "destroying") else ends).append(words)
                elif obj["changed"] and old_state == obj["lifetime"]:
                    values.append(f"{obj['name']}'s val is now {obj['val']}")
            said += ends
            old_frames = previous["frames"]
            if frames and (len(frames) > len(old_frames) or (
                    len(frames) == len(old_frames) and this_of(frames[-1]) != this_of(old_frames[-1]))):
                newest = frames[-1]
                # A constructor's or destructor's start is said as its object's.
                if not newest["function"].startswith(("Number::Number", "Number::~Number")):
                    arrows = [arrow_words(v) for v in newest["variables"]
                              if v["kind"] in ("pointer", "this", "reference") and v["value"] is not None]
                    said.append(f"{newest['function']} is called" +
                                (f", {' and '.join(arrows)}" if arrows else ""))
            elif frames and len(frames) < len(old_frames):
                said.append(f"back in {frames[-1]['function']}")
            said += starts + values
        ub = None if reached else undefined(step, steps[index + 1] if index + 1 < len(steps) else None,
                                            source)
        if step["line"] is None:
            said.append(step["caption"])  # the run's end, said by build_run
        else:
            said.append(f"next, line {step['line']}: {source_line(source, step['line'])}")
        sentence = "; ".join(said)
        # The first word is capitalised unless it is a name from the code.
        if sentence.startswith(("the ", "back ", "next")):
            sentence = sentence[0].upper() + sentence[1:]
        if ub:
            step["ub"] = ub
            sentence += f" Then {ub}."
        elif reached:
            step["after_ub"] = True
        if reached:
            sentence = ("After undefined behaviour the standard sets no rule: what follows is one "
                        "possible outcome, not a rule. " + sentence)
        reached = reached or ub is not None
        step["caption"] = sentence
        previous = step


def build_run(entry, standard, work, sanitized):
    """The stepped run, and with a sanitizer in the options the real runs."""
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
           "output": data["output"], "caption": ending}
    check_trace(data["steps"], end, entry["stem"], source)
    steps = data["steps"] + [end]
    captions(steps, source)
    # Each step's output is the start of the run's: its length says it.
    for step in steps:
        step["output"] = len(step["output"])
    result = {"kind": "run", "standard": standard, "steps": steps, "output": data["output"],
              "signal": data["signal"], "status": data["status"]}
    if sanitized:
        result["sanitized"] = []
        for compiler in lesson.COMPILERS:
            program = work / compiler / "number-swap"
            program.parent.mkdir()
            run([compiler, f"-std=c++{standard}", *WARNINGS, *entry["options"], "main.cpp",
                 "-o", str(program)], work)
            environment = dict(RUN_ENVIRONMENT)
            environment.update(item.split("=", 1) for item in entry["environment"])
            ran = run([str(program)], work, env=environment, check=False)
            result["sanitized"].append({
                "compiler": compiler, "status": ran.returncode, "output": ran.stdout,
                "report": tidy_report(ran.stderr, work)})
    return result, data


def check_run(entry, standard, data, result):
    """The stepped run writes what the exercises page says, and ends as it
    says unless a sanitizer's runs are the outcome; those must match it all."""
    expected = lesson.outcome(entry, f"c++{standard}")[1][0]
    if data["output"].splitlines() != expected[:-1]:
        raise GenerateError(f"{entry['stem']}: the stepped run wrote {data['output']!r}, "
                            f"exercises/README.md says {expected[:-1]}")
    if "sanitized" not in result:
        # A shell gives a run that a signal ended 128 and the signal's number.
        status = 128 + signal.Signals[data["signal"]].value if data["signal"] else data["status"]
        if f"exit status {status}" != expected[-1]:
            raise GenerateError(f"{entry['stem']}: the stepped run ended with "
                                f"{data['signal'] or data['status']}, not {expected[-1]}")
        return
    for ran in result["sanitized"]:
        keys = lesson.outcome(entry, f"c++{standard}", ran["compiler"])[1][1]
        shown = ran["output"].splitlines() + [f"exit status {ran['status']}"]
        if shown != expected or any(key not in ran["report"] for key in keys):
            raise GenerateError(f"{entry['stem']}: {ran['compiler']}'s run differs from "
                                f"exercises/README.md:\n{ran['output']}{ran['report']}")


def build_compile(entry, standard, work):
    errors = []
    for compiler in lesson.COMPILERS:
        result = run([compiler, f"-std=c++{standard}", *WARNINGS, *entry["options"], "-c", "main.cpp",
                      "-o", os.devnull], work, check=False)
        if result.returncode == 0:
            raise GenerateError(f"{entry['stem']}: {compiler} compiled it as C++{standard}, "
                                "where exercises/README.md says it does not compile")
        errors.append({"compiler": compiler, "error": first_error(result.stderr)})
    return {"kind": "compile", "standard": standard, "errors": errors}


def patch_text(patch):
    """The patch without its licence lines."""
    return "".join(line for line in patch.read_text(encoding="utf-8").splitlines(keepends=True)
                   if not line.startswith("# SPDX-"))


def exercise_data(entry, top, scratch):
    work = scratch / entry["stem"]
    work.mkdir()
    shutil.copyfile(top / "main.cpp", work / "main.cpp")
    run(["patch", "--forward", "--fuzz=0", "--no-backup-if-mismatch", "--reject-file=-", "-i",
         str(entry["patch"]), "main.cpp"], work)
    source = (work / "main.cpp").read_text(encoding="utf-8")
    sanitized = any(o.startswith("-fsanitize") for o in entry["options"])
    outcomes = []
    for standard in entry["standards"]:
        kind, expected = lesson.outcome(entry, f"c++{standard}")
        if kind == "compile":
            result = build_compile(entry, standard, work)
            for error in result["errors"]:
                if expected.get(error["compiler"]) and expected[error["compiler"]][0] not in error["error"]:
                    raise GenerateError(f"{entry['stem']}: {error['compiler']}'s first error is "
                                        f"not {expected[error['compiler']][0]!r}: {error['error']}")
        else:
            result, data = build_run(entry, standard, work, sanitized)
            check_run(entry, standard, data, result)
        outcomes.append(result)
    return {"stem": entry["stem"], "title": lesson.inline(entry["title"]),
            "change": lesson.inline(entry["change"]), "predict": lesson.inline(entry["predict"]),
            "explanation": [{"p": lesson.inline(item)} if kind == "p" else {"pre": "\n".join(item)}
                            for kind, item in entry["explanation"]],
            "patch": patch_text(entry["patch"]), "source": source, "outcomes": outcomes,
            "options": " ".join([f"-std=c++{entry['standards'][0]}", *WARNINGS, *entry["options"]])}


def program_data(top, scratch):
    work = scratch / "main"
    work.mkdir()
    shutil.copyfile(top / "main.cpp", work / "main.cpp")
    entry = {"stem": "main", "options": [], "environment": []}
    result, data = build_run(entry, "17", work, False)
    expected = (top / "tests" / "expected_output.txt").read_text(encoding="utf-8")
    if data["output"] != expected or data["status"] != 0:
        raise GenerateError("the stepped program did not write tests/expected_output.txt "
                            f"with status 0: {data['output']!r}, {data['signal'] or data['status']}")
    return {"source": (work / "main.cpp").read_text(encoding="utf-8"), "steps": result["steps"],
            "output": result["output"]}


def csp_hash(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode()).digest()).decode() + "'"


def share_lines(data):
    """The sources as numbers of lines in one table: the copies of main.cpp
    differ in a line or two."""
    numbers = {}
    for holder in [data["program"], *data["exercises"]]:
        holder["source"] = [numbers.setdefault(line, len(numbers))
                            for line in holder["source"].splitlines()]
    data["lines"] = sorted(numbers, key=numbers.get)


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


def fill(data):
    share_lines(data)
    template = (HERE / "template.html").read_text(encoding="utf-8")
    style = (HERE / "page.css").read_text(encoding="utf-8")
    script = (HERE / "page.js").read_text(encoding="utf-8")
    # The data is read as JSON, never run; "</" or "<!" could end or
    # change its element, and is written as an escape inside its string.
    embedded = re.sub(r"<(?=[/!])", r"\\u003c", readable_json(data))
    nav = "\n".join(f'<li><a href="#{e["stem"]}">{html.escape(e["stem"].split("-")[0])}. {e["title"]}</a></li>'
                    for e in data["exercises"])
    # Each link of the navigation has its target, at the top of the lesson.
    anchors = "".join(f'<span id="{html.escape(e["stem"])}"></span>' for e in data["exercises"])
    policy = f"default-src 'none'; script-src {csp_hash(script)}; style-src {csp_hash(style)}"
    page = template
    for key, value in (("POLICY", policy), ("STYLE", style), ("SCRIPT", script), ("DATA", embedded),
                       ("ANCHORS", anchors), ("NAV", nav)):
        page = page.replace("{{" + key + "}}", value)
    return page


def main():
    if len(sys.argv) < 3:
        sys.exit("usage: generate.py TOP OUTPUT [NAME=VALUE...]")
    top, output = Path(sys.argv[1]).resolve(), Path(sys.argv[2])
    variables = {}
    for item in sys.argv[3:]:
        name, _, value = item.partition("=")
        variables[name] = value.split()
    try:
        with tempfile.TemporaryDirectory() as scratch:
            scratch = Path(scratch)
            data = {"program": program_data(top, scratch),
                    "exercises": [exercise_data(e, top, scratch)
                                  for e in lesson.exercises(top, variables)]}
    except (GenerateError, lesson.LessonError) as error:
        sys.exit(f"generate.py: {error}")
    output.write_text(fill(data), encoding="utf-8")


if __name__ == "__main__":
    main()
