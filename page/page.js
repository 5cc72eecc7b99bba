// SPDX-FileCopyrightText: 2026 the number-swap authors
// SPDX-License-Identifier: MIT
// The page's script: draws one recorded step of a run at a time, and shows
// the program, an exercise, or the printed sheet that the URL's fragment names.
"use strict";
(() => {
  const $ = (id) => document.getElementById(id);
  // The first step needs only the program's run: the exercises' data,
  // which follows this script, is read once the whole page is, and parsed
  // when an exercise or the sheet first needs it.
  const data = JSON.parse($("lesson-program").textContent);
  // Each source line and each frame, variable and object of a step is in a
  // table once, named by its number (page/tables.py): the program's entries
  // first, the exercises' part appends the rest.
  const { tables } = data;
  const whenRead = (work) => (document.readyState === "loading"
    ? document.addEventListener("DOMContentLoaded", work, { once: true }) : work());
  let exerciseList = null;
  const allExercises = () => {
    if (exerciseList) return exerciseList;
    const part = JSON.parse($("lesson-exercises").textContent);
    for (const [name, rest] of Object.entries(part.tables)) tables[name].push(...rest);
    // An exercise's source: [start, end] for a run of the program's lines, a number for a line of its own.
    const base = data.program.source;
    for (const exercise of part.exercises) {
      exercise.source = exercise.source.flatMap((piece) => (Array.isArray(piece) ? base.slice(...piece) : [piece]));
    }
    exerciseList = part.exercises;
    return exerciseList;
  };
  const frameOf = (n) => {
    const frame = tables.frames[n];
    return { ...frame, variables: frame.variables.map((v) => tables.variables[v]) };
  };
  const stepOf = (step) => ({ ...step, objects: step.objects.map((n) => tables.objects[n]), frames: step.frames.map(frameOf) });
  const svgNS = "http://www.w3.org/2000/svg";
  // Compiler Explorer's names of g++ 12.2 and clang++ 14, the exercises' compilers.
  const EXPLORER_COMPILERS = ["g122", "clang1400"];
  const LIFETIME = {
    "not-yet": "not yet constructed: only its storage exists",
    constructing: "being constructed: its lifetime has not begun",
    alive: "alive",
    destroying: "being destroyed: its lifetime has ended",
    ended: "destroyed: its lifetime has ended",
  };
  let run = null; // the steps shown, and the run's whole output and end
  let at = 0;
  let shownObjects = new Set(); // of the step drawn last, so that only new ones fade in
  let shownExercise = null;
  let shows = 0; // fragments shown, so that a sheet made late is made for the last
  let placings = 0; // steps shown, so that only the last is placed
  let painted = false; // whether the page has been painted once

  function element(tag, attributes, text) {
    const node = document.createElement(tag);
    for (const [key, value] of Object.entries(attributes || {})) node.setAttribute(key, value);
    if (text !== undefined) node.textContent = text;
    return node;
  }

  // What the learner keeps in this browser: nothing leaves the machine, and
  // a browser that refuses storage (a file opened in a private window) keeps nothing.
  const PREFIX = "number-swap:";
  const kept = {
    get(key) {
      try {
        return localStorage.getItem(PREFIX + key);
      } catch {
        return null;
      }
    },
    set(key, value) {
      try {
        if (value) localStorage.setItem(PREFIX + key, value);
        else localStorage.removeItem(PREFIX + key);
      } catch {
        // Not kept: the page works the same without.
      }
    },
    clear(start) {
      try {
        Object.keys(localStorage).filter((k) => k.startsWith(PREFIX + start)).forEach((k) => localStorage.removeItem(k));
      } catch {
        // Nothing was kept.
      }
    },
  };

  const sourceLines = (source) => source.map((n) => tables.lines[n]);
  const sourceText = (source) => sourceLines(source).map((line) => `${line}\n`).join("");

  // The lines after main's closing brace: the output helpers, which the run
  // never steps into. Folded unless a step shows one of them.
  function helperLines(lines, steps) {
    const main = lines.findIndex((line) => /^int main\(/.test(line));
    const end = main < 0 ? -1 : lines.indexOf("}", main);
    if (end < 0) return null;
    let start = end + 1;
    while (start < lines.length && (!lines[start].trim() || lines[start].startsWith("#"))) start += 1;
    if (lines.length - start < 4 || steps.some((s) => s.line > start)) return null;
    return start;
  }

  function showCode(source, steps) {
    const lines = sourceLines(source);
    const fold = helperLines(lines, steps);
    const shown = fold === null ? lines : lines.slice(0, fold);
    $("code").replaceChildren(...shown.map((line) => element("li", {}, line || " ")));
    const toggle = $("helpers");
    toggle.hidden = fold === null;
    if (fold === null) return;
    toggle.textContent = `Lines ${fold + 1}–${lines.length}, after main: the output helpers, which the run `
      + "does not step into (each call of one is a single step). Show them";
    toggle.onclick = () => {
      $("code").append(...lines.slice(fold).map((line) => element("li", {}, line || " ")));
      // The button goes: the focus stays in the code rather than fall to the page.
      $("code").focus();
      toggle.hidden = true;
    };
  }

  // Compiler Explorer's ClientState: base64 of its JSON, with every
  // character past ASCII written as a JSON escape. An executor for each
  // compiler makes the site run the program as well as compile it.
  function explorerLink(exercise) {
    const compilers = EXPLORER_COMPILERS.map((id) => ({ id, options: exercise.options }));
    const executors = compilers.map((compiler) => ({
      compiler, arguments: "", stdin: "", compilerVisible: true, compilerOutputVisible: true,
      argumentsVisible: false, stdinVisible: false,
    }));
    const state = JSON.stringify({
      sessions: [{ id: 1, language: "c++", source: sourceText(exercise.source), compilers, executors }],
    }).replace(/[\u007f-\uffff]/g, (c) => `\\u${c.charCodeAt(0).toString(16).padStart(4, "0")}`);
    return `https://godbolt.org/clientstate/${btoa(state)}`;
  }

  function span(className, text) {
    return element("span", { class: className }, text);
  }

  function valueSpan(text, changed) {
    const node = span(changed ? "value changed" : "value", text);
    if (changed) node.append(span("badge", "changed"));
    return node;
  }

  // An object, drawn once: as the variable that is it, or alone.
  function objectRow(o, variable, ended) {
    const node = element("div", {
      class: `var object ${o.lifetime}`, "data-object": o.name, "data-address": o.address, "data-lifetime": o.lifetime,
    });
    const state = ended && o.lifetime === "alive" ? "alive, never destroyed" : LIFETIME[o.lifetime] || o.lifetime;
    const hasValue = o.val !== null && o.lifetime !== "not-yet" && o.lifetime !== "ended";
    node.append(span("name", variable ? variable.name : o.name), span("type", variable ? variable.type : "Number"),
      span("address", `lives at ${o.address}`));
    if (hasValue) node.append(valueSpan(`val = ${o.val}`, o.changed));
    const lifetime = span("lifetime", state);
    lifetime.prepend(element("span", { class: "shape", "aria-hidden": "true" }));
    node.append(lifetime);
    return node;
  }

  function variableRow(v) {
    const node = element("div", { class: v.value === null ? "var unset" : "var" });
    if (v.kind === "this") {
      // this is a prvalue: the address it holds, with none of its own.
      node.setAttribute("data-pointer", v.name);
      node.setAttribute("data-points-to", v.points_to || "");
      if (v.ended) node.setAttribute("data-ended", "");
      const held = valueSpan(v.ended ? `this holds an invalid pointer value: ${v.points_to} has ended`
        : v.points_to ? `this = &${v.points_to}` : `this = ${v.value}`, v.changed);
      held.classList.add("name");
      node.append(held, span("type", v.type), span("address", `holds ${v.value}, no address of its own`));
      return node;
    }
    node.append(span("name", v.name), span("type", v.type));
    if (v.kind === "reference") {
      node.setAttribute("data-pointer", v.name);
      node.setAttribute("data-points-to", v.refers_to || "");
      if (v.ended) node.setAttribute("data-ended", "");
      node.append(valueSpan(v.ended ? `bound where ${v.refers_to} was: it has ended`
        : v.refers_to ? `refers to ${v.refers_to}` : "refers to no object", v.changed));
      return node;
    }
    if (v.address) node.append(span("address", `lives at ${v.address}`));
    if (v.value === null) {
      node.append(span("value", "not set yet"));
    } else if (v.kind === "pointer") {
      node.setAttribute("data-pointer", v.name);
      node.setAttribute("data-points-to", v.points_to || "");
      // An ended object's address is an invalid pointer value: it points to nothing there.
      if (v.ended) node.setAttribute("data-ended", "");
      const target = v.ended ? `an invalid pointer value: ${v.points_to} has ended`
        : v.points_to ? `points to ${v.points_to}` : v.value === "0x0" ? "null: points to no object"
          : "points to no object";
      node.append(span("address", `holds ${v.value}`), valueSpan(target, v.changed));
    } else {
      const elements = [v.value].flat().join(", ");
      const shown = v.kind !== "vector" ? `= ${v.value}` : elements ? `elements: ${elements}` : "no elements";
      node.append(valueSpan(shown, v.changed));
    }
    return node;
  }

  function frameBox(label, heading) {
    const box = element("div", { class: "frame", role: "group", "aria-label": label });
    box.append(heading);
    return box;
  }

  function drawMemory(step, ended) {
    const objects = new Map(step.objects.map((o) => [o.name, o]));
    const drawn = new Set();
    const boxes = [];
    step.frames.forEach((frame, i) => {
      const heading = element("h4", {}, frame.function);
      if (i < step.frames.length - 1) heading.append(span("at", ` at line ${frame.line}`));
      const box = frameBox(`frame of ${frame.function}`, heading);
      if (!frame.variables.length) box.append(element("p", { class: "none" }, "no variable in scope"));
      for (const v of frame.variables) {
        const o = v.kind === "object" && objects.get(v.object);
        if (o && !drawn.has(o.name)) {
          box.append(objectRow(o, v, ended));
          drawn.add(o.name);
        } else {
          box.append(variableRow(v));
        }
      }
      boxes.push(box);
    });
    const others = step.objects.filter((o) => !drawn.has(o.name));
    if (others.length) {
      let title = "Objects no variable holds";
      if (ended) title = run.signal ? `The program stopped on ${run.signal}` : "The program has ended";
      const box = frameBox(title, element("h4", {}, title));
      for (const o of others) box.append(objectRow(o, null, ended));
      boxes.push(box);
    }
    if (!boxes.length) {
      boxes.push(element("p", {}, ended && run.signal ? `The program stopped on ${run.signal}.`
        : "No frame of the lesson's code is running."));
    }
    return boxes;
  }

  function svg(tag, attributes) {
    const node = document.createElementNS(svgNS, tag);
    for (const [key, value] of Object.entries(attributes)) node.setAttribute(key, value);
    return node;
  }

  // Each arrow has a lane of its own to the right of the boxes, and meets
  // its object at a height of its own, so that two never merge; lanes and
  // strokes are in rem, so they grow with Large text.
  function drawArrows(memory) {
    const rem = parseFloat(getComputedStyle(document.documentElement).fontSize);
    const box = memory.getBoundingClientRect();
    const image = svg("svg", { width: box.width, height: box.height, "aria-hidden": "true" });
    const marker = svg("marker", { id: "head", viewBox: "0 0 10 10", refX: "8", refY: "5",
      markerWidth: "3.5", markerHeight: "3.5", orient: "auto-start-reverse" });
    marker.append(svg("path", { d: "M0,0 L10,5 L0,10 z", class: "head" }));
    // The arrow of an invalid pointer value, or of a reference to an ended object, ends in a
    // cross short of the object's box: it points to nothing.
    const cross = svg("marker", { id: "dangling", viewBox: "0 0 10 10", refX: "5", refY: "5",
      markerWidth: "3.5", markerHeight: "3.5" });
    cross.append(svg("path", { d: "M1,1 L9,9 M9,1 L1,9", class: "cross" }));
    const defs = svg("defs", {});
    defs.append(marker, cross);
    image.append(defs);
    const arrows = [];
    memory.querySelectorAll("[data-pointer]").forEach((from) => {
      const name = from.getAttribute("data-points-to");
      const to = name && memory.querySelector(`[data-object="${CSS.escape(name)}"]`);
      if (to) arrows.push([from, to]);
    });
    const right = Math.max(0, ...Array.from(memory.querySelectorAll(".frame"), (f) => f.getBoundingClientRect().right))
      - box.left;
    const room = box.width - right;
    const gap = Math.min(1.1 * rem, room / (arrows.length + 1));
    const entries = new Map(); // of each object, the arrows that end at it
    arrows.forEach(([, to]) => entries.set(to, (entries.get(to) || 0) + 1));
    const entered = new Map();
    arrows.forEach(([from, to], i) => {
      const a = from.getBoundingClientRect();
      const b = to.getBoundingClientRect();
      const k = (entered.get(to) || 0) + 1;
      entered.set(to, k);
      const x = right + gap * (i + 1);
      const y1 = a.top + a.height / 2 - box.top;
      const y2 = b.top + (b.height * k) / (entries.get(to) + 1) - box.top;
      const dangling = from.hasAttribute("data-ended");
      // A dangling arrow stops in its own lane, crossing no other, short of the box.
      const end = dangling ? x - gap / 2 : b.right - box.left + 2;
      image.append(svg("path", { d: `M${a.right - box.left},${y1} H${x} V${y2} H${end}`,
        class: dangling ? "arrow dangling" : "arrow", "marker-end": dangling ? "url(#dangling)" : "url(#head)" }));
    });
    memory.append(image);
  }

  function showStep() {
    const step = stepOf(run.steps[at]);
    const ended = step.line === null;
    $("position").textContent = `Step ${at + 1} of ${run.steps.length}`;
    $("caption").textContent = step.caption;
    $("announce").textContent = `Step ${at + 1} of ${run.steps.length}. ${step.caption}`;
    const warning = $("ub");
    warning.hidden = !step.ub && !step.after_ub;
    // The caption says what and why; this marks the step at a glance.
    if (step.ub) {
      warning.setAttribute("data-ub", step.ub);
      warning.textContent = "Undefined behaviour: from here on, the run shows one possible outcome, not a rule of C++.";
    } else {
      warning.removeAttribute("data-ub");
      warning.textContent = "After undefined behaviour: one possible outcome.";
    }
    $("output").textContent = run.output.slice(0, step.output);
    const code = $("code");
    for (const li of code.querySelectorAll("[aria-current]")) li.removeAttribute("aria-current");
    const current = step.line && code.children[step.line - 1];
    if (current) current.setAttribute("aria-current", "step");
    const memory = $("memory");
    memory.replaceChildren(...drawMemory(step, ended));
    const objects = new Set();
    memory.querySelectorAll("[data-object]").forEach((node) => {
      const name = node.getAttribute("data-object");
      if (!shownObjects.has(name)) node.classList.add("new");
      objects.add(name);
    });
    shownObjects = objects;
    // Before the layout is measured; the focus is seen to after.
    const focused = document.activeElement;
    $("first").disabled = $("back").disabled = at === 0;
    $("next").disabled = $("last").disabled = at === run.steps.length - 1;
    // A button that disables itself would drop the focus to the page.
    if (focused && focused.disabled) {
      const other = ["next", "back"].map($).find((b) => !b.disabled);
      (other || $("caption")).focus();
    }
    // What follows measures the layout: all that changes it comes first, so
    // that the browser lays the page out once; before the page's first
    // paint, in the frame that paints it, so that the page is not laid out
    // once more while its script runs.
    const placed = ++placings;
    const place = () => {
      if (placed !== placings) return; // a later step is shown
      if (current) {
        const top = current.offsetTop - code.offsetTop;
        if (top < code.scrollTop || top > code.scrollTop + code.clientHeight - current.offsetHeight) {
          // A third down, or in a box of a few lines two lines down.
          code.scrollTop = top - Math.min(code.clientHeight / 3, 2 * current.offsetHeight);
        }
      }
      drawArrows(memory);
      // For the browser test's figure: the time to the first step drawn.
      if (!performance.getEntriesByName("first-step").length) performance.mark("first-step");
    };
    if (painted) place();
    else requestAnimationFrame(place);
  }

  function go(to) {
    if (!run) return;
    at = Math.max(0, Math.min(run.steps.length - 1, to));
    showStep();
  }

  function startRun(source, stepped, step) {
    run = stepped;
    at = 0;
    shownObjects = new Set();
    showCode(source, run.steps);
    go(step - 1);
  }

  function pre(text) {
    return element("pre", {}, text);
  }

  function html(tag, markup) {
    // Markup made by the generator from the exercises page, escaped there.
    const node = element(tag);
    node.innerHTML = markup;
    return node;
  }

  // The patch as a diff: each line's marker in a column of its own, so that
  // a wrapped line keeps it, and its kind in words for a screen reader.
  function diffLine(kind, marker, text) {
    const row = element("span", { class: `line ${kind}` });
    row.append(element("span", { class: "marker", "aria-hidden": "true" }, marker || ""));
    if (kind === "added" || kind === "removed") row.append(span("visually-hidden", `${kind}: `));
    row.append(span("text", text));
    return row;
  }

  // A line of C++ and its comment apart: the first // outside a literal.
  const commented = /^((?:[^"'/]|"(?:\\.|[^"\\])*"|'(?:\\.|[^'\\])*'|\/(?!\/))*?)\s*(\/\/.*)$/;

  // Whole, the patch as it is; unanswered, before Reveal, without the
  // comments it adds, which answer the question; brief, for paper: the
  // code's lines changed, without any comment or blank line, and one line
  // around each run.
  function diff(patch, mode) {
    const brief = mode === "brief";
    const kinds = [["+++", "file"], ["---", "file"], ["@@", "hunk"], ["+", "added"], ["-", "removed"]];
    const lines = patch.replace(/\n$/, "").split("\n").map((line) => [line,
      (kinds.find(([start]) => line.startsWith(start)) || [" ", "context"])[1]])
      .flatMap(([line, kind]) => {
        // An added line's comment goes, and the line with it if nothing else is on it.
        const comment = mode !== "whole" && kind === "added" && commented.exec(line.slice(1));
        if (!comment) return [[line, kind]];
        return comment[1].trim() ? [[`+${comment[1]}`, kind]] : [];
      })
      .filter(([line, kind]) => !brief || kind === "hunk" || kind === "file" || !/^.\s*\/\//.test(line));
    const changed = (i) => lines[i] && (lines[i][1] === "added" || lines[i][1] === "removed");
    // A hunk whose changes were all comments is left out whole.
    const empty = (i) => {
      for (let j = i + 1; j < lines.length && lines[j][1] !== "hunk"; j += 1) if (changed(j)) return false;
      return true;
    };
    const node = element("pre", { class: "diff" });
    let kept = -1;
    for (const [i, [line, kind]] of lines.entries()) {
      if (brief && (kind === "file" || (kind === "hunk" && empty(i))
        || (kind === "context" && !changed(i - 1) && !changed(i + 1)))) continue;
      // A blank line around a change says nothing on paper.
      if (brief && kind === "context" && !line.trim()) {
        kept = i;
        continue;
      }
      let text = kind === "added" || kind === "removed" || kind === "context" ? line.slice(1) : line;
      if (brief && kind === "hunk") text = `near line ${(/\+(\d+)/.exec(line) || ["", "?"])[1]}:`;
      else if (brief && kind === "context" && kept >= 0 && kept < i - 1 && lines[i - 1][1] !== "hunk") {
        node.append(diffLine("hunk", "", "…"));
      }
      node.append(diffLine(kind, kind === "context" || kind === "added" || kind === "removed" ? line[0] : "", text));
      kept = kind === "hunk" ? -1 : i;
    }
    return node;
  }

  // As a shell reports it, and the outcome files say it: a run that a
  // signal ended has the status 128 and the signal's number.
  const ending = (o) => (o.signal ? `exit status ${o.shell_status} (stopped by ${o.signal})`
    : o.status === undefined || o.status === null ? "" : `exit status ${o.status}`);

  // What the real builds did, in full: the texts shown, so that the
  // explanation leaves out its own copies of them.
  function builtOutcome(exercise, paper) {
    const built = element("div", { class: "built" });
    const heading = paper ? "h4" : "h3";
    const shown = [];
    const block = (text) => {
      shown.push(text);
      return pre(text);
    };
    for (const outcome of exercise.outcomes) {
      const as = `As C++${outcome.standard}`;
      if (outcome.kind === "compile") {
        built.append(element(heading, {}, `${as}, it does not compile`));
        for (const e of outcome.errors) built.append(element("p", {}, `${e.compiler}'s first error:`), block(e.error));
        continue;
      }
      built.append(element(heading, {}, `${as}, it compiles and runs`));
      if (outcome.sanitized) {
        for (const s of outcome.sanitized) {
          built.append(element("p", {}, `Built with ${s.compiler} and the exercise's options, the run writes:`),
            block(`${s.output}exit status ${s.status}`), element("p", {}, "and on standard error:"), block(s.report));
        }
        if (!paper) built.append(element("p", {}, "The run stepped below is built without the sanitizer, as gdb steps it."));
      } else {
        built.append(element("p", {}, "The run writes:"), block(`${outcome.output}${ending(outcome)}`));
        // Such as the shell's own line for a run that a signal ended.
        if (outcome.stderr) built.append(element("p", {}, "and on standard error:"), block(outcome.stderr.replace(/\n$/, "")));
      }
    }
    built.shown = shown;
    return built;
  }

  // The explanation without the blocks the builds show: each outcome once;
  // the sentence that introduced one points to it.
  function outcomeOf(exercise) {
    const built = builtOutcome(exercise, false);
    const copy = (text) => built.shown.some((s) => s.includes(text.split("\n")[0]));
    const items = exercise.explanation;
    const dropped = items.map((item) => item.pre !== undefined && copy(item.pre));
    const explained = element("div", { class: "explained" });
    explained.append(element("h3", {}, "Why"));
    items.forEach((item, i) => {
      if (dropped[i]) return;
      if (item.pre !== undefined) {
        explained.append(pre(item.pre));
        return;
      }
      const paragraph = html("p", item.p);
      if (dropped[i + 1] && /:\s*$/.test(item.p)) paragraph.append(" (shown above)");
      explained.append(paragraph);
    });
    return [built, explained];
  }

  const number = (exercise) => Number.parseInt(exercise.stem, 10);

  // The sheet's exercises: those of the list, in its order, or all.
  function listed(list) {
    const chosen = [];
    for (const n of (list || "").split(",")) {
      const exercise = /^\d{1,4}$/.test(n.trim()) && allExercises().find((e) => number(e) === Number(n));
      if (exercise && !chosen.includes(exercise)) chosen.push(exercise);
    }
    return chosen.length ? chosen : allExercises();
  }

  // A printed item needs nothing else: its change as a patch, the one
  // command that tries it, and its question.
  function paperItem(exercise, key) {
    const item = element("li", { class: "item" });
    item.append(html("h3", `${number(exercise)}. ${exercise.title}`));
    if (key) {
      item.append(html("p", exercise.predict), builtOutcome(exercise, true));
      return item;
    }
    const command = element("p", { class: "command" }, "To try it: ");
    command.append(element("code", {}, `cmake --build build --target exercise-${exercise.stem}`));
    const question = html("p", exercise.predict);
    question.className = "question";
    item.append(diff(exercise.patch, "brief"), command, question, element("div", { class: "write", "aria-hidden": "true" }));
    return item;
  }

  function fillPaper(view, list) {
    const exercises = listed(list);
    $("sheet-items").replaceChildren(...exercises.map((e) => paperItem(e, false)));
    $("key-items").replaceChildren(...exercises.map((e) => paperItem(e, true)));
    const printed = view === "key" ? $("key") : $("sheet");
    for (const section of [$("sheet"), $("key")]) {
      section.classList.toggle("printed", section === printed);
      section.hidden = section !== printed;
    }
  }

  // The fragment's parts, its escapes decoded.
  function fragment() {
    let text = location.hash.slice(1);
    try {
      text = decodeURIComponent(text);
    } catch {
      // A malformed escape: taken as written, which names nothing.
    }
    const [head, rest, ...more] = text.split("/");
    return { head, rest, more, step: rest !== undefined && /^\d{1,9}$/.test(rest) && !more.length ? Number(rest) : null };
  }

  // The fragment: #main[/N], #STEM[/N], #sheet/LIST or #key/LIST; anything
  // else, however malformed, shows the program.
  function route() {
    const { head, rest, more, step } = fragment();
    if ((head === "sheet" || head === "key") && !more.length) return { view: head, list: rest };
    const exercise = head && head !== "main" && allExercises().find((e) => e.stem === head);
    return exercise ? { view: "exercise", exercise, step } : { view: "program", step: head === "main" ? step : null };
  }

  function showPatch(exercise, revealed) {
    $("exercise-patch").replaceChildren(diff(exercise.patch, revealed ? "whole" : "unanswered"));
    $("patch-comments").textContent = revealed ? " Its comments are shown."
      : " The comments it adds are left out until you reveal the outcome: they answer the question.";
  }

  function revealOutcome(exercise, step) {
    showPatch(exercise, true);
    $("reveal").setAttribute("aria-expanded", "true");
    $("outcome").hidden = false;
    const stepped = exercise.outcomes.find((o) => o.kind === "run");
    if (!stepped) return;
    $("stepper").hidden = false;
    $("stepper-title").textContent = `The changed program as C++${stepped.standard}, step by step`;
    startRun(exercise.source, stepped, step);
  }

  function showExercise(exercise, step) {
    $("exercise-title").innerHTML = exercise.title;
    $("exercise-change").innerHTML = exercise.change;
    showPatch(exercise, false);
    $("exercise-predict").innerHTML = exercise.predict;
    $("prediction").value = kept.get(`prediction:${exercise.stem}`) || "";
    $("explorer").href = explorerLink(exercise);
    $("reveal").setAttribute("aria-expanded", "false");
    $("outcome").hidden = true;
    $("outcome").replaceChildren(...outcomeOf(exercise));
    $("stepper").hidden = true;
    run = null;
    $("reveal").onclick = () => revealOutcome(exercise, 1);
    // A step named in the fragment is a step of the outcome, shown.
    if (step !== null) revealOutcome(exercise, step);
  }

  // A step link lands on the stepper: its caption at the top, with the focus.
  function land() {
    const caption = $("caption");
    caption.focus({ preventScroll: true });
    caption.scrollIntoView({ block: "start" });
  }

  // Once the frame that shows the first step is painted.
  const afterPaint = (work) => requestAnimationFrame(() => setTimeout(work, 0));

  function show() {
    // Anything but the program waits for the exercises' data.
    const { head } = fragment();
    if (document.readyState === "loading" && head && head !== "main") {
      whenRead(show);
      return;
    }
    const where = route();
    shownExercise = where.exercise || null;
    const current = where.view === "exercise" ? `#${where.exercise.stem}` : where.view === "program" ? "#main" : null;
    document.querySelectorAll("nav a").forEach((a) => {
      if (a.getAttribute("href") === current) a.setAttribute("aria-current", "page");
      else a.removeAttribute("aria-current");
    });
    // The sheet for print, made after the first step is on screen unless it is what is shown.
    const paper = where.view === "sheet" || where.view === "key";
    $("paper").hidden = !paper;
    shows += 1;
    const now = shows;
    if (paper) fillPaper(where.view, where.list);
    else afterPaint(() => whenRead(() => now === shows && fillPaper(where.view, where.list)));
    $("exercise").hidden = where.view !== "exercise";
    $("stepper").hidden = where.view !== "program";
    run = null;
    if (where.view === "exercise") showExercise(where.exercise, where.step);
    if (where.view === "program") {
      $("stepper-title").textContent = "The program, step by step";
      startRun(data.program.source, data.program, where.step || 1);
    }
    if (where.step !== null && where.step !== undefined && run) land();
  }

  $("first").addEventListener("click", () => go(0));
  $("back").addEventListener("click", () => go(at - 1));
  $("next").addEventListener("click", () => go(at + 1));
  $("last").addEventListener("click", () => go(Infinity));
  $("print").addEventListener("click", () => window.print());
  const large = (on) => {
    document.documentElement.classList.toggle("large", on);
    $("large").checked = on;
  };
  // The storage's first read is slow: Large text, kept, is read once the
  // first step is on screen, and that step drawn again in it.
  afterPaint(() => {
    painted = true;
    if (kept.get("large") !== "1") return;
    large(true);
    if (!run) return;
    showStep();
    // The larger text moved the caption a step link landed on.
    if (document.activeElement === $("caption")) land();
  });
  $("large").addEventListener("change", (event) => {
    large(event.target.checked);
    kept.set("large", event.target.checked ? "1" : "");
    if (run) showStep();
  });
  $("prediction").addEventListener("input", (event) => {
    if (shownExercise) kept.set(`prediction:${shownExercise.stem}`, event.target.value);
  });
  $("forget").addEventListener("click", () => {
    kept.clear("prediction:");
    $("prediction").value = "";
    $("forgotten").textContent = "Your predictions are cleared from this browser.";
  });
  // A key that scrolls is left to what it scrolls: Home and End step only
  // from the stepper's caption and buttons, ← and → anywhere but in a text
  // field or the code, which they scroll sideways.
  document.addEventListener("keydown", (event) => {
    if (!run || event.altKey || event.ctrlKey || event.metaKey) return;
    if (event.target.closest("textarea, input, select, #code")) return;
    const moves = { ArrowLeft: at - 1, ArrowRight: at + 1 };
    if (event.target.closest("#caption, .controls")) Object.assign(moves, { Home: 0, End: Infinity });
    if (!(event.key in moves)) return;
    event.preventDefault();
    go(moves[event.key]);
  });
  // On a touch screen a sideways swipe over memory steps, as ← and → do.
  let touched = null;
  $("side").addEventListener("touchstart", (event) => {
    touched = event.touches.length === 1 ? [event.touches[0].clientX, event.touches[0].clientY] : null;
  }, { passive: true });
  $("side").addEventListener("touchend", (event) => {
    if (!touched || !run) return;
    const dx = event.changedTouches[0].clientX - touched[0];
    const dy = event.changedTouches[0].clientY - touched[1];
    touched = null;
    if (Math.abs(dx) > 60 && Math.abs(dx) > 2 * Math.abs(dy)) go(dx < 0 ? at + 1 : at - 1);
  }, { passive: true });
  window.addEventListener("resize", () => run && showStep());
  window.addEventListener("hashchange", show);
  show();
})();
