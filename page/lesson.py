# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
"""The exercises as the project defines them: each exercises/STEM.patch, its
number_swap_exercise() registration in exercises/CMakeLists.txt and its
section of exercises/README.md. The page's generator and its browser test
both read them here, so that neither keeps a list of its own."""
import re
from pathlib import Path

COMPILERS = ("g++", "clang++")


class LessonError(Exception):
    """What in the project's files is not as this module expects."""


def natural(path):
    number = re.match(r"\d+", path.stem)
    return (int(number.group()) if number else 0, path.stem)


def registrations(top, variables):
    """Each exercise's STANDARDS, OPTIONS and ENVIRONMENT, with ${VAR} of
    the CMake variables given (name -> list of words) expanded."""
    text = (top / "exercises" / "CMakeLists.txt").read_text(encoding="utf-8")
    found = {}
    for match in re.finditer(r"^number_swap_exercise\(([^)]*)\)", text, re.M):
        words = []
        for word in match.group(1).split():
            name = re.fullmatch(r"\$\{(\w+)\}", word)
            if name:
                if name.group(1) not in variables:
                    raise LessonError(f"exercises/CMakeLists.txt: {word} is not one of the "
                                      f"variables the page is given: {', '.join(variables)}")
                words += variables[name.group(1)]
            else:
                words.append(word)
        stem, arguments = words[0], {"STANDARDS": [], "FAILS": [], "OPTIONS": [], "ENVIRONMENT": []}
        key = None
        for word in words[1:]:
            if word in arguments:
                key = word
            elif key is None:
                raise LessonError(f"exercises/CMakeLists.txt: {stem}: unexpected {word}")
            else:
                arguments[key].append(word)
        found[stem] = arguments
    return found


def inline(text):
    """The Markdown of a paragraph as HTML: code, bold, emphasis and the text of links."""
    parts = re.split(r"(`+)(.+?)\1", text)
    html = []
    for i in range(0, len(parts), 3):
        plain = parts[i].replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
        plain = re.sub(r"\*\*(.+?)\*\*", r"<strong>\1</strong>", plain)
        plain = re.sub(r"(?<![*\w])\*(?=\S)([^*]+?)(?<=\S)\*(?![*\w])", r"<em>\1</em>", plain)
        plain = re.sub(r"\[([^\]]*)\]\([^)]*\)", r"\1", plain)
        html.append(plain)
        if i + 2 < len(parts):
            code = parts[i + 2].strip().replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
            html.append(f"<code>{code}</code>")
    # A link whose text is code: [`x`](url).
    return re.sub(r"\[(<code>.*?</code>)\]\([^)]*\)", r"\1", "".join(html))


def paragraphs(lines):
    """Blank-line separated paragraphs, each joined into one line."""
    text, current = [], []
    for line in lines + [""]:
        if line.strip():
            current.append(line.strip())
        elif current:
            text.append(" ".join(current))
            current = []
    return text


def section(readme_lines, stem):
    """The exercise's section: title, change, question, outcome blocks, explanation."""
    start = None
    for i, line in enumerate(readme_lines):
        if line.startswith("## "):
            if start is not None:
                end = i
                break
            heading = i
        if f"]({stem}.patch)" in line and start is None:
            start = heading
    else:
        end = len(readme_lines)
    if start is None:
        raise LessonError(f"exercises/README.md: no section links {stem}.patch")
    lines = readme_lines[start:end]
    title = re.sub(r"^## \d+\.\s*", "", lines[0])
    # The explanation: its paragraphs and blocks, in order.
    state, blocks, prose, text, explanation, linked = "before", [], [], [], [], False
    for line in lines[1:]:
        if state == "before":
            if line == "<details><summary>Outcome</summary>":
                state = "outcome"
            elif line.startswith("```"):
                state = "command"
            else:
                text.append(line)
        elif state == "command":
            state = "before" if line.startswith("```") else state
        elif state == "outcome":
            if line == "</details>":
                state = "after"
            elif line.startswith("```"):
                explanation += [("p", p) for p in paragraphs(prose)]
                prose, shown = [], []
                explanation.append(("pre", shown))
                if line.startswith("```text"):
                    blocks.append({"words": line[len("```text"):].split(), "lines": shown})
                state = "block"
            else:
                linked = linked or "](../tests/expected_output.txt)" in line
                prose.append(line)
        elif state == "block":
            if line.startswith("```"):
                state = "outcome"
            else:
                shown.append(line)
    texts = paragraphs(text)
    change = next((p for p in texts if p.startswith("**Change")), None)
    predict = next((p for p in texts if p.startswith("**Predict:**")), None)
    if change is None or predict is None:
        raise LessonError(f"exercises/README.md: {stem}: no **Change** or **Predict:** paragraph")
    return {"title": title, "change": change, "predict": predict, "blocks": blocks,
            "explanation": explanation + [("p", p) for p in paragraphs(prose)], "expected_lines": linked}


def outcome(entry, standard, compiler=None):
    """What the page promises for a build: ("compile", {compiler: first
    lines}) or ("run", (output lines with the exit status line, stderr
    lines)), the stderr lines of compiler's build or, with None, of all."""
    messages, output, stderr, runs = {}, list(entry["expected"]), [], False
    for block in entry["blocks"]:
        kind, ours, mine = "messages", True, []
        for word in block["words"]:
            if word in ("output", "stderr"):
                kind = word
            elif word in COMPILERS:
                mine.append(word)
            elif re.fullmatch(r"c\+\+\d\d", word):
                ours = ours and word == standard
        if not ours:
            continue
        for name in mine or COMPILERS:
            if kind == "messages":
                messages.setdefault(name, []).extend(block["lines"])
        if kind == "output":
            runs = True
            output += block["lines"]
        elif kind == "stderr" and (compiler is None or not mine or compiler in mine):
            stderr += block["lines"]
    if messages and not runs:
        return "compile", messages
    if runs and not messages:
        return "run", (output, stderr)
    raise LessonError(f"exercises/README.md: {entry['title']}: no single outcome for {standard}")


def exercises(top, variables):
    """Every exercise, in the order of the numbers of its patch."""
    registered = registrations(top, variables)
    readme = (top / "exercises" / "README.md").read_text(encoding="utf-8").splitlines()
    program_lines = (top / "tests" / "expected_output.txt").read_text(encoding="utf-8").splitlines()
    found = []
    for patch in sorted((top / "exercises").glob("*.patch"), key=natural):
        stem = patch.stem
        if stem not in registered:
            raise LessonError(f"exercises/{stem}.patch has no number_swap_exercise() "
                              "in exercises/CMakeLists.txt")
        entry = section(readme, stem)
        entry.update(stem=stem, patch=patch, **{k.lower(): v for k, v in registered[stem].items()})
        entry["standards"] = entry["standards"] or ["17"]
        # A link to tests/expected_output.txt stands for its lines.
        entry["expected"] = program_lines if entry.pop("expected_lines") else []
        found.append(entry)
    return found
