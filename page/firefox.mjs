// SPDX-FileCopyrightText: 2026 the number-swap authors
// SPDX-License-Identifier: MIT
// Debian's Firefox for browser_test.py, through WebDriver BiDi with the
// pinned puppeteer-core (which downloads no browser): one JSON command a
// line on standard input, one JSON answer a line on standard output.
//
// usage: node firefox.mjs FIREFOX DARK   (DARK: 1 for a dark colour scheme)
import { createInterface } from "node:readline";
import puppeteer from "puppeteer-core";

const [executablePath, dark] = process.argv.slice(2);
const browser = await puppeteer.launch({
  browser: "firefox", protocol: "webDriverBiDi", executablePath, headless: true,
  // BiDi has no media emulation: the colour scheme is the profile's.
  extraPrefsFirefox: { "layout.css.prefers-color-scheme.content-override": dark === "1" ? 0 : 1 },
});
const page = await browser.newPage();
await page.setOfflineMode(true);
let errors = [];
let requests = [];
page.on("pageerror", (error) => errors.push(`uncaught: ${error.message}`));
page.on("console", (message) => message.type() === "error" && errors.push(`console: ${message.text()}`));
page.on("request", (request) => requests.push(request.url()));

const commands = {
  async load({ url }) {
    await page.goto("about:blank");
    await page.goto(url, { waitUntil: "load" });
  },
  // The script is a function body, called with the arguments: a function
  // literal, so that the page's policy (no eval) does not stop it.
  run: ({ body, args }) => page.evaluate(`(function () {${body}\n}).apply(null, ${JSON.stringify(args)})`),
  inject: ({ source }) => page.evaluate(`${source}\n;0`),
  key: ({ key }) => page.keyboard.press(key),
  // The page printed on A4 with margins of 1 cm, WebDriver's own, as a PDF in base64.
  pdf: async () => Buffer.from(await page.pdf({
    format: "A4", margin: { top: "1cm", right: "1cm", bottom: "1cm", left: "1cm" },
  })).toString("base64"),
  // A PNG of the element, as base64.
  shot: async ({ css }) => (await page.$(css)).screenshot({ encoding: "base64" }),
  size: ({ width, height }) => page.setViewport({ width, height }),
  log() {
    const seen = { errors, requests };
    errors = [];
    requests = [];
    return seen;
  },
};

for await (const line of createInterface({ input: process.stdin })) {
  const { command, ...rest } = JSON.parse(line);
  let answer;
  try {
    answer = { value: (await commands[command](rest)) ?? null };
  } catch (error) {
    answer = { error: String(error) };
  }
  process.stdout.write(`${JSON.stringify(answer)}\n`);
}
await browser.close();
