# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
"""Writes the lesson's page: builds main.cpp and each exercise's patched
copy, steps each run under gdb (tracer.py), takes each compile error and
sanitizer report from real builds, checks the steps, and fills the template.

usage: generate.py TOP OUTPUT
TOP is the top of the source tree. Each exercise is done by its learner's
command, exercises/exercise.cmake, once with each compiler: its patched
copy, first errors and sanitized runs are the page's.
"""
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

import exercises

HERE = Path(__file__).resolve().parent
# The exercises are made this many at a time.
JOBS = min(8, os.cpu_count() or 1)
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
    exists, output only grows, each object has one name, each arrow ends at
    an object drawn."""
    if not steps:
        raise GenerateError(f"{name}: no step recorded")
    before = ""
    for number, step in enumerate(steps + [end], 1):
        where = f"{name}: step {number}"
        if step is not end and not 1 <= step["line"] <= len(source):
            raise GenerateError(f"{where}: line {step['line']} is not in main.cpp")
        if not step["output"].startswith(before):
            raise GenerateError(f"{where}: the output so far lost lines")
        before = step["output"]
        names = [obj["name"] for obj in step["objects"]]
        if len(names) != len(set(names)):
            raise GenerateError(f"{where}: two objects share a name: {names}")
        for frame in step["frames"]:
            for variable in frame["variables"]:
                target = variable.get("points_to")
                if target and target not in names:
                    raise GenerateError(f"{where}: {variable['name']} points to {target}, not drawn")
                if variable.get("object") and variable["object"] not in names:
                    raise GenerateError(f"{where}: {variable['name']} is not among the objects")


def source_line(source, number):
    return source[number - 1].strip() if number and number <= len(source) else ""


def captions(steps, source):
    """One sentence per step: what has just happened, and the line next."""
    previous = None
    for step in steps:
        frames = step["frames"]
        newest = frames[-1]
        said = []
        if previous is not None:
            was = {obj["address"]: obj for obj in previous["objects"]}
            now = {obj["address"]: obj for obj in step["objects"]}
            wrote = step["output"][len(previous["output"]):].splitlines()
            said += [f"the program wrote “{line}”" for line in wrote]
            said += [f"{was[a]['name']} is destroyed" for a in was if a not in now]
            if newest["function"] != previous["frames"][-1]["function"] and len(frames) >= len(
                    previous["frames"]):
                pointers = [f"{v['name']} points to {v['points_to'] or 'nothing'}"
                            for v in newest["variables"] if "points_to" in v]
                said.append(f"{newest['function']} is called" +
                            (f", {' and '.join(pointers)}" if pointers else ""))
            elif len(frames) < len(previous["frames"]):
                said.append(f"back in {newest['function']}")
            said += [f"{now[a]['name']} is a new Number" for a in now if a not in was]
            said += [f"{now[a]['name']} is {was[a]['name']}" for a in now
                     if a in was and now[a]["name"] != was[a]["name"]]
            said += [f"{now[a]['name']}'s val is now {now[a]['val']}" for a in now
                     if a in was and was[a]["val"] is not None and now[a]["val"] != was[a]["val"]]
        next_part = f"next, line {step['line']}: {source_line(source, step['line'])}"
        sentence = "; ".join(said + [next_part])
        # The first word is capitalised unless it is a name from the code.
        if sentence.startswith(("the ", "back ", "next")):
            sentence = sentence[0].upper() + sentence[1:]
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
        ending = f"The program was stopped by {data['signal']}, with nothing more written."
    else:
        ending = f"The program ended with exit status {data['status']}."
    end = {"line": None, "frames": [], "objects": data["steps"][-1]["objects"] if data["steps"] else [],
           "output": data["output"], "caption": ending}
    check_trace(data["steps"], end, entry["stem"], source)
    captions(data["steps"], source)
    # Each step's output is the start of the run's: its length says it.
    steps = data["steps"] + [end]
    for step in steps:
        step["output"] = len(step["output"])
    result = {"kind": "run", "standard": standard, "steps": steps, "output": data["output"]}
    return result, data


def learner(entry, compiler, work):
    """The exercise done by its learner's command with one compiler, in a
    folder of its own: the folder it wrote its outcome into."""
    out = work / compiler
    result = run(["cmake", f"-DNAME={entry['stem']}", f"-DCOMPILER={compiler}", f"-DDIR={out}",
                  "-P", str(entry["folder"].parent / "exercise.cmake")], work,
                 env=dict(RUN_ENVIRONMENT), check=False)
    if result.returncode != 0:
        raise GenerateError(f"{entry['stem']}: exercise-{entry['stem']} failed with {compiler}:\n"
                            f"{result.stdout}{result.stderr}")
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
        # A shell gives a run that a signal ended 128 and the signal's number.
        status = 128 + signal.Signals[data["signal"]].value if data["signal"] else data["status"]
        if f"exit status {status}" != expected[-1]:
            raise GenerateError(f"{entry['stem']}: the stepped run ended with "
                                f"{data['signal'] or data['status']}, not {expected[-1]}")


def patch_text(patch):
    """The patch without its licence lines."""
    return "".join(line for line in patch.read_text(encoding="utf-8").splitlines(keepends=True)
                   if not line.startswith("# SPDX-"))


def exercise_data(entry, compilers, warnings, scratch):
    work = scratch / entry["stem"]
    work.mkdir()
    done = {compiler: learner(entry, compiler, work) for compiler in compilers}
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
            "options": " ".join([f"-std=c++{entry['standards'][0]}", *warnings, *entry["options"]])}


def program_data(top, scratch):
    work = scratch / "main"
    work.mkdir()
    shutil.copyfile(top / "main.cpp", work / "main.cpp")
    entry = {"stem": "main", "options": [], "environment": []}
    result, data = build_run(entry, "17", work)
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
    table, numbers = [], {}
    for holder in [data["program"], *data["exercises"]]:
        holder["source"] = [numbers.setdefault(line, len(numbers))
                            for line in holder["source"].splitlines()]
    table = sorted(numbers, key=numbers.get)
    data["lines"] = table


def fill(data):
    share_lines(data)
    template = (HERE / "template.html").read_text(encoding="utf-8")
    style = (HERE / "page.css").read_text(encoding="utf-8")
    script = (HERE / "page.js").read_text(encoding="utf-8")
    # The data is read as JSON, never run; "</" could end its element.
    embedded = json.dumps(data, ensure_ascii=False, sort_keys=True, separators=(",", ":"))
    embedded = embedded.replace("</", "<\\/")
    sheet = "\n".join(
        f'<li><h3>{e["title"]}</h3><p>{e["change"]}</p><p>{e["predict"]}</p>'
        '<div class="write" aria-hidden="true"></div></li>' for e in data["exercises"])
    nav = "\n".join(f'<li><a href="#{e["stem"]}">{html.escape(e["stem"].split("-")[0])}. {e["title"]}</a></li>'
                    for e in data["exercises"])
    policy = f"default-src 'none'; script-src {csp_hash(script)}; style-src {csp_hash(style)}"
    page = template
    for key, value in (("POLICY", policy), ("STYLE", style), ("SCRIPT", script), ("DATA", embedded),
                       ("SHEET", sheet), ("NAV", nav)):
        page = page.replace("{{" + key + "}}", value)
    return page


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: generate.py TOP OUTPUT")
    top, output = Path(sys.argv[1]).resolve(), Path(sys.argv[2])
    try:
        found = exercises.load(top)
        with tempfile.TemporaryDirectory() as scratch:
            scratch = Path(scratch)
            # Side by side: each works in a folder of its own.
            with concurrent.futures.ThreadPoolExecutor(JOBS) as pool:
                program = pool.submit(program_data, top, scratch)
                done = [pool.submit(exercise_data, e, found["compilers"], found["warnings"], scratch)
                        for e in found["exercises"]]
                data = {"program": program.result(), "exercises": [d.result() for d in done]}
    except (GenerateError, exercises.ExercisesError) as error:
        sys.exit(f"generate.py: {error}")
    output.write_text(fill(data), encoding="utf-8")


if __name__ == "__main__":
    main()
