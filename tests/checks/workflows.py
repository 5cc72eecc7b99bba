# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
"""What workflows.sh asks of the GitHub workflows, beyond actionlint.

usage: workflows.py WORKFLOW... (from the top of the clone)

Prints each problem on a line of its own and exits 1 if there is any.
"""
import argparse
import re
import subprocess
import sys

import yaml

# Where a learner on Windows or macOS is told what to run.
DOCS = ("README.md", "INSTALL.md")
PINNED = re.compile(r"[\w.-]+/[\w.-]+(/\S*)?@[0-9a-f]{40}")
# The one job that may write: the one that deploys to GitHub Pages, with
# what Pages needs to deploy and no more.
DEPLOY = "actions/deploy-pages"
PAGES_PERMISSIONS = {"contents": "read", "pages": "write", "id-token": "write"}
ABOUT = re.compile(r"\b(Windows|macOS)\b")


def doc_commands(path):
    """Yields (line number, line) of each line of the text and bat blocks in
    the parts of PATH about Windows or macOS: under a heading that names one,
    or after a paragraph that begins "On Windows" or "On macOS", up to the
    next heading. Shell (sh) blocks are Linux's, which .ci/doc-blocks runs."""
    about = False
    kept = None  # inside a block: whether its lines are commands
    with open(path, encoding="utf-8") as doc:
        for number, line in enumerate(doc, 1):
            text = line.strip()
            if kept is not None:
                if text == "```":
                    kept = None
                elif kept and text:
                    yield number, text
            elif text.startswith("```"):
                kept = about and text[3:] in ("text", "bat")
            elif line.startswith("#"):
                about = ABOUT.search(line) is not None
            elif re.match(r"(- )?On (Windows|macOS)\b", text):
                about = True


def shell_of(step, job, workflow):
    """The shell GitHub runs the step's run: with."""
    for where in (step, job.get("defaults", {}).get("run", {}),
                  workflow.get("defaults", {}).get("run", {})):
        if "shell" in where:
            return where["shell"]
    return "pwsh" if "windows" in str(job.get("runs-on", "")) else "bash"


def pinned(action, where, text, problems):
    """An action or a reusable workflow must be used at a full commit SHA,
    with a comment naming its version."""
    if not PINNED.fullmatch(action):
        problems.append(f"{where}: {action} is not pinned to a full commit SHA")
    elif not re.search(rf"uses: {re.escape(action)} # v\d", text):
        problems.append(f"{where}: {action} has no comment with its version")


def check(path, problems, run_lines):
    with open(path, encoding="utf-8") as source:
        text = source.read()
    workflow = yaml.safe_load(text)

    if workflow.get("permissions") != {"contents": "read"}:
        problems.append(f"{path}: the workflow's permissions must be just contents: read")
    jobs = workflow.get("jobs", {})
    deploys = {name for name, job in jobs.items()
               if any(str(step.get("uses", "")).startswith(f"{DEPLOY}@") for step in job.get("steps", []))}
    # A newer run cancels an older test run, but never a deployment half done.
    cancel = not deploys
    concurrency = workflow.get("concurrency")
    if not isinstance(concurrency, dict) or "group" not in concurrency \
            or concurrency.get("cancel-in-progress") is not cancel:
        problems.append(f"{path}: no concurrency group with cancel-in-progress: {str(cancel).lower()}")

    for name, job in jobs.items():
        where = f"{path}: job {name}"
        # A job's own permissions would replace the workflow's: only the
        # deploying job has its own, exactly those Pages needs.
        if name in deploys:
            if job.get("permissions") != PAGES_PERMISSIONS:
                problems.append(f"{where}: deploys to Pages, so its permissions must be just "
                                + ", ".join(f"{k}: {v}" for k, v in PAGES_PERMISSIONS.items()))
        elif "permissions" in job:
            problems.append(f"{where}: permissions of its own")
        if "uses" in job:
            pinned(job["uses"], where, text, problems)
        if "timeout-minutes" not in job:
            problems.append(f"{where}: no timeout-minutes")
        for number, step in enumerate(job.get("steps", []), 1):
            step_name = f"{where}, step {step.get('name', number)}"
            if "uses" in step:
                pinned(step["uses"], step_name, text, problems)
            if "run" not in step:
                continue
            run_lines.update(line.strip() for line in step["run"].splitlines())
            shell = shell_of(step, job, workflow)
            if shell in ("bash", "msys2 {0}"):
                # As actionlint does: an expression is a word to the shell.
                script = re.sub(r"\$\{\{.*?\}\}", "x", step["run"])
                lint = subprocess.run(["shellcheck", "--shell=bash", "-"], input=script,
                                      capture_output=True, text=True, check=False)
                if lint.returncode != 0:
                    problems.append(f"{step_name}: shellcheck:\n{lint.stdout}{lint.stderr}")


def main(paths):
    problems = []
    run_lines = set()
    for path in paths:
        check(path, problems, run_lines)
    for doc in DOCS:
        commands = list(doc_commands(doc))
        if not commands:
            problems.append(f"{doc}: no command line for Windows or macOS found")
        for number, command in commands:
            if command in run_lines:
                print(f"{doc}:{number}: run by a job: {command}")
            else:
                problems.append(f"{doc}:{number}: run by no job of .github/workflows "
                                f"(change the job, or this line): {command}")
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


def arguments():
    parser = argparse.ArgumentParser(prog="workflows.py", description=__doc__.split("\n\n")[0])
    parser.add_argument("paths", metavar="WORKFLOW", nargs="+", help="a workflow's file")
    return parser.parse_args().paths


if __name__ == "__main__":
    try:
        sys.exit(main(arguments()))
    except KeyboardInterrupt:
        print("workflows.py: interrupted", file=sys.stderr)
        sys.exit(130)
    except OSError as error:
        sys.exit(f"workflows.py: {error}")
