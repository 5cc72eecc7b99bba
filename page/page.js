// SPDX-FileCopyrightText: 2026 the number-swap authors
// SPDX-License-Identifier: MIT
// The page's script: draws one recorded step of a run at a time, and shows
// the program or the exercise that the URL's fragment names.
"use strict";
(() => {
  const data = JSON.parse(document.getElementById("lesson-data").textContent);
  const $ = (id) => document.getElementById(id);
  const svgNS = "http://www.w3.org/2000/svg";
  let run = null; // the steps shown, and the run's whole output
  let at = 0;
  let shownObjects = new Set(); // of the step drawn last, so that only new ones fade in

  function element(tag, attributes, text) {
    const node = document.createElement(tag);
    for (const [key, value] of Object.entries(attributes || {})) node.setAttribute(key, value);
    if (text !== undefined) node.textContent = text;
    return node;
  }

  const text = (source) => source.map((n) => `${data.lines[n]}\n`).join("");

  function showCode(source) {
    $("code").replaceChildren(...source.map((n) => element("li", {}, data.lines[n] || " ")));
  }

  // Compiler Explorer's ClientState: base64 of its JSON, with every
  // character past ASCII written as a JSON escape.
  function explorerLink(exercise) {
    const compilers = [{ id: "g122", options: exercise.options }, { id: "clang1400", options: exercise.options }];
    const state = JSON.stringify({ sessions: [{ id: 1, language: "c++", source: text(exercise.source), compilers }] })
      .replace(/[\u007f-\uffff]/g, (c) => `\\u${c.charCodeAt(0).toString(16).padStart(4, "0")}`);
    return `https://godbolt.org/clientstate/${btoa(state)}`;
  }

  function variableText(v) {
    if (v.kind === "object") return v.value === null ? "not made yet" : `val = ${v.value}`;
    if (v.value === null) return "not set yet";
    if (v.kind === "pointer") return `${v.value} → ${v.points_to || "nothing"}`;
    if (v.kind === "reference") return `refers to ${v.points_to || "nothing"} (at ${v.value})`;
    return v.value;
  }

  function row(v) {
    const attributes = { class: "var" };
    if (v.kind === "object" && v.value !== null) attributes["data-object"] = v.object;
    if ((v.kind === "pointer" || v.kind === "reference") && v.value !== null) {
      attributes["data-pointer"] = v.name;
      attributes["data-points-to"] = v.points_to;
    }
    if (v.value === null) attributes.class += " unset";
    const node = element("div", attributes);
    node.append(element("span", { class: "name" }, v.name), element("span", { class: "type" }, v.type),
      element("span", { class: "address" }, v.address ? `at ${v.address}` : "no address of its own"),
      element("span", { class: "value" }, variableText(v)));
    return node;
  }

  function drawArrows(memory) {
    const box = memory.getBoundingClientRect();
    const svg = document.createElementNS(svgNS, "svg");
    svg.setAttribute("width", box.width);
    svg.setAttribute("height", box.height);
    svg.setAttribute("aria-hidden", "true");
    const defs = document.createElementNS(svgNS, "defs");
    const marker = document.createElementNS(svgNS, "marker");
    for (const [k, v] of Object.entries({ id: "head", viewBox: "0 0 10 10", refX: "9", refY: "5",
      markerWidth: "7", markerHeight: "7", orient: "auto-start-reverse" })) marker.setAttribute(k, v);
    const tip = document.createElementNS(svgNS, "path");
    tip.setAttribute("d", "M0,0 L10,5 L0,10 z");
    tip.setAttribute("class", "head");
    marker.append(tip);
    defs.append(marker);
    svg.append(defs);
    memory.querySelectorAll("[data-pointer]").forEach((from, i) => {
      const name = from.getAttribute("data-points-to");
      const to = name && memory.querySelector(`[data-object="${CSS.escape(name)}"]`);
      if (!to) return;
      const a = from.getBoundingClientRect();
      const b = to.getBoundingClientRect();
      const x1 = a.right - box.left, y1 = a.top + a.height / 2 - box.top;
      const x2 = b.right - box.left, y2 = b.top + b.height / 2 - box.top;
      const bend = Math.max(x1, x2) + 20 + 8 * (i % 3);
      const path = document.createElementNS(svgNS, "path");
      path.setAttribute("d", `M${x1},${y1} C${bend},${y1} ${bend},${y2} ${x2},${y2}`);
      path.setAttribute("class", "arrow");
      path.setAttribute("marker-end", "url(#head)");
      svg.append(path);
    });
    memory.append(svg);
  }

  function showStep() {
    const step = run.steps[at];
    $("position").textContent = `Step ${at + 1} of ${run.steps.length}`;
    $("caption").textContent = step.caption;
    $("output").textContent = run.output.slice(0, step.output);
    const lines = $("code").children;
    for (const li of lines) li.removeAttribute("aria-current");
    if (step.line) {
      const current = lines[step.line - 1];
      current.setAttribute("aria-current", "step");
      const pane = $("code");
      const top = current.offsetTop - pane.offsetTop;
      if (top < pane.scrollTop || top > pane.scrollTop + pane.clientHeight - current.offsetHeight) {
        pane.scrollTop = top - pane.clientHeight / 3;
      }
    }
    const memory = $("memory");
    const boxes = [];
    const held = new Set();
    for (const frame of step.frames) {
      const box = element("div", { class: "frame", role: "group", "aria-label": `frame of ${frame.function}` });
      box.append(element("h4", {}, frame.function));
      for (const v of frame.variables) {
        box.append(row(v));
        if (v.object) held.add(v.object);
      }
      boxes.push(box);
    }
    const others = step.objects.filter((o) => !held.has(o.name));
    if (others.length) {
      const box = element("div", { class: "frame", role: "group", "aria-label": "objects no variable holds" });
      box.append(element("h4", {}, step.frames.length ? "Objects no frame's variable holds" : "Objects still alive"));
      for (const o of others) {
        box.append(row({ name: o.name, type: "Number", address: o.address, kind: "object", object: o.name,
          value: o.val }));
      }
      boxes.push(box);
    }
    if (!boxes.length) boxes.push(element("p", {}, "No frame of the lesson's code is running."));
    memory.replaceChildren(...boxes);
    const objects = new Set();
    memory.querySelectorAll("[data-object]").forEach((node) => {
      const name = node.getAttribute("data-object");
      if (!shownObjects.has(name)) node.classList.add("new");
      objects.add(name);
    });
    shownObjects = objects;
    drawArrows(memory);
    $("first").disabled = $("back").disabled = at === 0;
    $("next").disabled = $("last").disabled = at === run.steps.length - 1;
    // For the browser test's figure: the time to the first step drawn.
    if (!performance.getEntriesByName("first-step").length) performance.mark("first-step");
  }

  function go(to) {
    if (!run) return;
    at = Math.max(0, Math.min(run.steps.length - 1, to));
    showStep();
  }

  function startRun(source, { steps, output }) {
    run = { steps, output };
    at = 0;
    showCode(source);
    showStep();
  }

  function pre(text, label) {
    return element("pre", label ? { "aria-label": label } : {}, text);
  }

  function html(tag, markup) {
    // Markup made by the generator from the exercises page, escaped there.
    const node = element(tag);
    node.innerHTML = markup;
    return node;
  }

  // What the real builds did, apart from the exercises page's explanation.
  function outcomeOf(exercise) {
    const built = element("div", { class: "built" });
    for (const outcome of exercise.outcomes) {
      const as = `As C++${outcome.standard}`;
      if (outcome.kind === "compile") {
        built.append(element("h3", {}, `${as}, it does not compile`));
        for (const e of outcome.errors) {
          built.append(element("p", {}, `${e.compiler}'s first error:`), pre(e.error, `${e.compiler}'s first error`));
        }
        continue;
      }
      built.append(element("h3", {}, `${as}, it compiles and runs: step through it below`));
      for (const s of outcome.sanitized || []) {
        built.append(element("p", {}, `Built with ${s.compiler} and the exercise's options, the real run writes:`),
          pre(`${s.output}exit status ${s.status}`, `${s.compiler}'s run`),
          element("p", {}, "and on standard error:"), pre(s.report, `${s.compiler}'s report`));
      }
      if (outcome.sanitized) {
        built.append(element("p", {}, "The run stepped below is built without the sanitizer, as gdb steps it."));
      }
    }
    const explained = element("div", { class: "explained" });
    explained.append(element("h3", {}, "Why, as the exercises page explains it"),
      ...exercise.explanation.map((item) => (item.pre === undefined ? html("p", item.p) : pre(item.pre))));
    return [built, explained];
  }

  function show() {
    const stem = decodeURIComponent(location.hash.slice(1));
    const exercise = data.exercises.find((e) => e.stem === stem);
    document.querySelectorAll("nav a").forEach((a) => {
      if (a.getAttribute("href") === `#${exercise ? stem : "main"}`) a.setAttribute("aria-current", "page");
      else a.removeAttribute("aria-current");
    });
    $("exercise").hidden = !exercise;
    if (!exercise) {
      $("stepper").hidden = false;
      $("stepper-title").textContent = "The program, step by step";
      startRun(data.program.source, data.program);
      return;
    }
    $("exercise-title").innerHTML = exercise.title;
    $("exercise-change").innerHTML = exercise.change;
    $("exercise-patch").textContent = exercise.patch;
    $("exercise-predict").innerHTML = exercise.predict;
    $("prediction").value = "";
    $("explorer").href = explorerLink(exercise);
    $("reveal").setAttribute("aria-expanded", "false");
    $("outcome").hidden = true;
    $("outcome").replaceChildren(...outcomeOf(exercise));
    $("stepper").hidden = true;
    run = null;
    const stepped = exercise.outcomes.find((o) => o.kind === "run");
    $("reveal").onclick = () => {
      $("reveal").setAttribute("aria-expanded", "true");
      $("outcome").hidden = false;
      if (stepped) {
        $("stepper").hidden = false;
        $("stepper-title").textContent = `The changed program as C++${stepped.standard}, step by step`;
        startRun(exercise.source, stepped);
      }
    };
  }

  $("first").addEventListener("click", () => go(0));
  $("back").addEventListener("click", () => go(at - 1));
  $("next").addEventListener("click", () => go(at + 1));
  $("last").addEventListener("click", () => go(Infinity));
  $("large").addEventListener("change", (event) => {
    document.documentElement.classList.toggle("large", event.target.checked);
    if (run) showStep();
  });
  document.addEventListener("keydown", (event) => {
    if (!run || event.altKey || event.ctrlKey || event.metaKey) return;
    if (event.target.closest("textarea, input, select")) return;
    const moves = { ArrowLeft: at - 1, ArrowRight: at + 1, Home: 0, End: Infinity };
    if (!(event.key in moves)) return;
    event.preventDefault();
    go(moves[event.key]);
  });
  window.addEventListener("resize", () => run && showStep());
  window.addEventListener("hashchange", show);
  show();
})();
