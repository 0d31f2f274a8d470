// The page as a patron meets it: served from 127.0.0.1, opened in headless Chromium, driven
// with the keyboard, the mouse and the DevTools protocol's file chooser and drag and drop, and
// compared with the terminal program (line mode and --check) and the bar scene it draws.
//
// Usage: node page_test.js WEB_DIR SNUGCHAT_BINARY SCENE_BINARY SOURCE_DIR CHROMIUM
// Prints the figures it measures (page size, first letter, pacing) for BENCHMARKS.md.
"use strict";

const { execFileSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { Browser } = require("./cdp");
const { decodePng } = require("./png");
const { serveFolder, LETTER_RECORDER, waitingForUser } = require("./page_harness");

const [webDir, snugchat, sceneBinary, sourceDir, chromium] = process.argv.slice(2).map((a) => path.resolve(a));
const SEED = 7;
const DELAY = 90;
const PALETTE = [
  "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
  "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff",
];
const TINY_SCRIPT = [
  "; a tiny script of the patron's own",
  "1",
  "Evening. This is a tiny bar.",
  "NOMATCH",
  "1",
  "Hm.",
  "",
  "HELLO",
  "2",
  "Hello there.",
  "",  // a blank answer: --check warns about it
  "",
  "ART",  // fires inside CART, DART, ...: --check names words of its word list
  "1",
  "Art, is it?",
  "",
].join("\n");

let passed = 0, failed = 0;
function check(name, ok, detail = "") {
  if (ok) {
    ++passed;
    console.log(`ok: ${name}`);
  } else {
    ++failed;
    console.log(`FAILED: ${name}${detail ? `\n  ${detail}` : ""}`);
  }
}

// ---------------------------------------------------------------------------------------------
// The static server, which notes what it serves
// ---------------------------------------------------------------------------------------------

const served = [];
const serve = () => serveFolder(webDir, (entry) => served.push(entry));

// ---------------------------------------------------------------------------------------------
// The terminal program, for comparison
// ---------------------------------------------------------------------------------------------

function inTempFolder(files, run) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "snugchat-web-test-"));
  try {
    for (const [name, bytes] of Object.entries(files)) fs.writeFileSync(path.join(folder, name), bytes);
    return run(folder);
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

function lineModeTranscript(lines) {
  return inTempFolder({ "snugchat.dat": fs.readFileSync(path.join(sourceDir, "snugchat.dat")) }, (folder) => {
    execFileSync(snugchat, ["--plain", "--seed", String(SEED)], {
      cwd: folder, input: lines.map((l) => l + "\n").join(""), stdio: ["pipe", "ignore", "ignore"],
    });
    return fs.readFileSync(path.join(folder, "snugchat.log"));
  });
}

// The page ships the word list its check reads when the machine that built it had one.
const WORD_LIST = "words.gz";
const shipsWordList = fs.existsSync(path.join(webDir, WORD_LIST));
const SKIPPED_NOTE = ": note: the check for triggers that fire inside other words was skipped: no word list at " +
                     "/usr/share/dict/words (Debian's wamerican or wbritish installs one)";

function checkReport(name, bytes) {
  return inTempFolder({ [name]: bytes }, (folder) => {
    try {
      return execFileSync(snugchat, ["--check", name], { cwd: folder, stdio: ["ignore", "pipe", "pipe"] }).toString();
    } catch (error) {
      return error.stdout.toString() + error.stderr.toString();  // exit 1: there are warnings
    }
  });
}

// The terminal's report as a page built without a word list gives it: the words' warnings left
// out and the note that the check was skipped in, with the summary's counts to match.
function reportWithoutWordList(report, name) {
  const lines = report.trimEnd().split("\n");
  const summary = lines.pop();
  const kept = lines.filter((line) => !/: warning: .* also fires inside /.test(line));
  const warnings = kept.filter((line) => line.includes(": warning: ")).length;
  const notes = kept.filter((line) => line.includes(": note: ")).length + 1;
  const counts = (warnings ? `${warnings} warning${warnings === 1 ? "" : "s"}` : "no warnings") +
                 `, ${notes} note${notes === 1 ? "" : "s"}`;
  return [name + SKIPPED_NOTE, ...kept, summary.replace(/; .*$/, `; ${counts}`)].join("\n") + "\n";
}

// A transcript's text without the date and time of its headers, which differ between runs.
const undated = (bytes) => Buffer.from(bytes).toString("latin1").replace(/^(DATE|TIME): .*$/gm, "$1:");
// The last run's part of a transcript: from its last header on.
const lastRun = (bytes) => {
  const text = Buffer.from(bytes).toString("latin1");
  return text.slice(text.lastIndexOf("**********************************\r\nDATE"));
};

// ---------------------------------------------------------------------------------------------
// The page
// ---------------------------------------------------------------------------------------------

const cellsOf = (page) => page.evaluate("Array.from(window.snugchat.cells())");
const cursorOf = (page) => page.evaluate("window.snugchat.cursor()");
const transcriptOf = async (page) => Buffer.from(await page.evaluate("Array.from(window.snugchat.transcript())"));
const at = (column, row) => ((row - 1) * 80 + (column - 1)) * 2;
const rowText = (cells, row, from = 1, to = 80) => {
  let text = "";
  for (let column = from; column <= to; ++column) text += String.fromCharCode(cells[at(column, row)]);
  return text;
};
const inRufusWindow = (column, row) => column >= 48 && column <= 79 && row >= 2 && row <= 9;
const inUserWindow = (column, row) => column >= 48 && column <= 79 && row >= 15 && row <= 22;


// The screen's pixels at a device scale: checks the colour of every cell that shows one colour
// only (a space or a full block), and that box lines and rows of blocks run without a gap.
// The page in a browser of its own whose screen has `scale` device pixels per CSS pixel, as on a
// high-density display or when zoomed.
async function checkPixels(origin, scale, scene) {
  const browser = await Browser.launch(chromium, [`--force-device-scale-factor=${scale}`]);
  try {
    const page = await browser.newPage();
    await page.send("Page.enable");
    await page.navigate(`${origin}/?seed=${SEED}&delay=0`);
    await page.evaluate("window.snugchat.ready.then(() => true)");
    await page.until(waitingForUser, "the greeting");
    await checkScreenshot(page, scale, scene);
  } finally {
    await browser.close();
  }
}

async function checkScreenshot(page, scale, scene) {
  await page.until(`(() => { const c = document.getElementById("screen");
                     return Math.abs(c.width - c.getBoundingClientRect().width * devicePixelRatio) < 1; })()`, "the page to fit its scale");
  const canvas = await page.evaluate(`(() => { const c = document.getElementById("screen"), r = c.getBoundingClientRect();
                                               return { x: r.x, y: r.y, width: c.width, height: c.height }; })()`);
  const shot = decodePng(Buffer.from((await page.send("Page.captureScreenshot", { format: "png" })).data, "base64"));
  const x0 = Math.round(canvas.x * scale), y0 = Math.round(canvas.y * scale);
  // The cells as the page lays them out: whole device pixels, 9 by 16 in shape.
  const w = Math.floor(canvas.width / 80), h = Math.min(Math.round(w * 16 / 9), Math.floor(canvas.height / 25));
  const cells = await cellsOf(page);
  let wrong = [];
  for (let row = 1; row <= 25; ++row)
    for (let column = 1; column <= 80; ++column) {
      if (inRufusWindow(column, row) || inUserWindow(column, row)) continue;
      const code = scene[at(column, row)], attribute = scene[at(column, row) + 1];
      if (code !== 0x20 && code !== 0xdb) continue;
      const expected = PALETTE[code === 0xdb ? attribute & 15 : (attribute >> 4) & 7];
      const seen = shot.colour(x0 + (column - 1) * w + Math.floor(w / 2), y0 + (row - 1) * h + Math.floor(h / 2));
      if (seen !== expected) wrong.push(`(${column},${row}) ${seen} not ${expected}`);
    }
  check(`at scale ${scale} every plain cell has the PC colour of its attribute`, wrong.length === 0,
        `${wrong.slice(0, 5).join("; ")} (screenshot ${shot.width}x${shot.height}, canvas ${JSON.stringify(canvas)})`);

  // Rufus's box: its top line from corner to corner, and its left side down to its bottom corner;
  // the counter, row 16, is a row of full blocks.
  const line = Math.max(1, Math.round(h / 16));
  let left = 1, right = 80;
  for (let column = 1; column <= 80; ++column) {
    if (scene[at(column, 1)] === 0xda) left = column;
    if (scene[at(column, 1)] === 0xbf) right = column;
  }
  const boxColour = PALETTE[scene[at(left, 1) + 1] & 15];
  const lineY = y0 + Math.floor((h - line) / 2), lineX = x0 + (left - 1) * w + Math.floor((w - line) / 2);
  const gaps = [];
  for (let x = lineX; x < x0 + (right - 1) * w + w / 2; ++x) {
    const code = scene[at(Math.floor((x - x0) / w) + 1, 1)];
    if (code !== 0xc4 && code !== 0xda && code !== 0xbf) continue;  // the title
    if (shot.colour(x, lineY) !== boxColour) gaps.push(`top line at x ${x}`);
  }
  for (let y = lineY; y < y0 + 9 * h + h / 2; ++y)
    if (shot.colour(lineX, y) !== boxColour) gaps.push(`left side at y ${y}`);
  const counterColour = PALETTE[scene[at(1, 16) + 1] & 15];
  for (let x = x0; x < x0 + 44 * w; ++x)
    for (const dy of [0, Math.floor(h / 2), h - 1])
      if (shot.colour(x, y0 + 15 * h + dy) !== counterColour) gaps.push(`counter at (${x}, +${dy})`);
  check(`at scale ${scale} box lines and blocks join without gaps`, gaps.length === 0, gaps.slice(0, 5).join("; "));
}

async function main() {
  const server = await serve();
  const origin = `http://127.0.0.1:${server.address().port}`;
  const browser = await Browser.launch(chromium);
  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), "snugchat-downloads-"));
  try {
    const page = await browser.newPage();
    const requested = [];
    page.on("Network.requestWillBeSent", (event) => requested.push(event.request.url));
    const consoleErrors = [];
    page.on("Runtime.exceptionThrown", (event) => consoleErrors.push(JSON.stringify(event.exceptionDetails).slice(0, 300)));
    await page.send("Network.enable");
    await page.send("Page.enable");
    await page.send("Runtime.enable");
    await page.send("Page.addScriptToEvaluateOnNewDocument", { source: LETTER_RECORDER });
    const scene = execFileSync(sceneBinary);

    // Opening the page: the bar, and the greeting typed at its pace.
    await page.navigate(`${origin}/?seed=${SEED}`);
    await page.evaluate("window.snugchat.ready.then(() => true)");
    await page.until(waitingForUser, "the greeting to be typed", 60000);
    const cells = await cellsOf(page);
    const differences = [];
    for (let row = 1; row <= 25; ++row)
      for (let column = 1; column <= 80; ++column) {
        if (inRufusWindow(column, row) || inUserWindow(column, row)) continue;
        for (const k of [0, 1])
          if (cells[at(column, row) + k] !== scene[at(column, row) + k])
            differences.push(`(${column},${row})${k ? " attribute" : ""}: ${cells[at(column, row) + k]} not ${scene[at(column, row) + k]}`);
      }
    check("the page shows the bar scene cell for cell", differences.length === 0, differences.slice(0, 5).join("; "));
    const greeting = rowText(cells, 2, 48, 79).trim();
    check("Rufus has typed a greeting into his box", greeting.length > 0, greeting);

    const letters = await page.evaluate("window.__letters");
    const typed = letters.filter((entry, i) => i > 0 && entry.count === letters[i - 1].count + 1);
    const first = letters.find((entry) => entry.count > 0);
    const gaps = typed.slice(1).map((entry, i) => entry.t - typed[i].t).sort((a, b) => a - b);
    const median = gaps[Math.floor(gaps.length / 2)];
    const span = typed.length > 1 ? typed[typed.length - 1].t - typed[0].t : 0;
    console.log(`figure: first letter ${first ? first.t.toFixed(0) : "?"} ms after opening the page`);
    console.log(`figure: greeting of ${typed.length} letters (spaces not counted) at ${DELAY} ms a character: median gap ${median.toFixed(1)} ms, ` +
                `from ${gaps[0].toFixed(1)} to ${gaps[gaps.length - 1].toFixed(1)} ms, ${span.toFixed(0)} ms in all ` +
                `against at least ${(typed.length - 1) * DELAY} ms of delays`);
    check("the letters come one at a time, never faster than their delays add up",
          typed.length > 5 && span >= (typed.length - 1) * DELAY - 5, `${span} ms for ${typed.length} letters`);
    check("the typical gap between letters is the letter delay", median >= DELAY * 0.8 && median <= DELAY * 2,
          `median ${median} ms`);
    // What the first visit loads, before any script is checked: the word list is not in it.
    const firstLoad = new Map();
    for (const entry of served) if (entry.status === 200) firstLoad.set(entry.name, entry.bytes);
    const firstLoadBytes = [...firstLoad.values()].reduce((a, b) => a + b, 0);
    console.log(`figure: the page's first load is ${[...firstLoad].map(([n, b]) => `${n} ${b}`).join(", ")}: ` +
                `${firstLoadBytes} bytes in all`);
    check("the whole first load is under 1 MB", firstLoadBytes < 1000000, `${firstLoadBytes} bytes`);
    check("the word list is not part of the first load", !served.some((entry) => entry.name === WORD_LIST),
          served.map((entry) => entry.name).join(" "));
    const firstRun = await transcriptOf(page);
    check("the greeting is in the transcript", firstRun.toString("latin1").includes("RUFUS> "), firstRun.toString("latin1"));

    await checkScreenshot(page, 1, scene);
    for (const scale of [1.25, 1.75, 2.5]) await checkPixels(origin, scale, scene);

    // A reload, typing at once: the transcript is still there, and a conversation typed and edited
    // with the keyboard, and pasted, is the one line mode has for the same lines and seed.
    await page.navigate(`${origin}/?seed=${SEED}&delay=0`);
    await page.evaluate("window.snugchat.ready.then(() => true)");
    await page.until(waitingForUser, "the greeting after the reload");
    const afterReload = await transcriptOf(page);
    check("a reload keeps the transcript", afterReload.subarray(0, firstRun.length).equals(firstRun) &&
          afterReload.length > firstRun.length);

    // The editor types over the character under the cursor.
    await page.type("I lake whisky");
    for (let i = 0; i < 10; ++i) await page.press("ArrowLeft");
    await page.type("i");
    await page.press("End");
    await page.press("Backspace");
    await page.type("y");
    const editing = await cellsOf(page);
    const cursor = await cursorOf(page);
    const shown = rowText(editing, 15, 48, 79).trimEnd();
    check("the edited line shows in the box titled You", shown.trim() === "I like whisky", shown);
    check("the cursor stands after the line", cursor.row === 15 && cursor.column === 48 + shown.length,
          JSON.stringify(cursor));
    await page.press("Enter");
    await page.until(waitingForUser, "Rufus's answer");
    await page.type("xhello");
    await page.press("Home");
    await page.press("Delete");
    await page.press("Enter");
    await page.until(waitingForUser, "Rufus's second answer");
    await page.evaluate(`(() => { const data = new DataTransfer(); data.setData("text/plain", "what is your name?\\n");
                                  document.dispatchEvent(new ClipboardEvent("paste", { clipboardData: data })); return true; })()`);
    await page.until(waitingForUser, "the answer to the pasted line");
    await page.type("bye");
    await page.press("Enter");
    await page.until("!document.getElementById('again').disabled", "the goodbye");
    const ending = await cellsOf(page);
    const endCursor = await cursorOf(page);
    let blank = true;
    for (let i = 0; i < 4000; i += 2) if (ending[i] !== 0x20) blank = false;
    check("bye ends as in the terminal: a cleared screen, the cursor on row 18", blank && endCursor.row === 18 && endCursor.column === 1,
          JSON.stringify(endCursor));
    const transcript = await transcriptOf(page);
    const expected = lineModeTranscript(["I like whisky", "hello", "what is your name?", "bye"]);
    check("the transcript has line mode's bytes for the same lines and seed", undated(lastRun(transcript)) === undated(expected),
          `page:\n${undated(lastRun(transcript))}\nline mode:\n${undated(expected)}`);

    // Save transcript downloads the bytes.
    await page.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads, eventsEnabled: true });
    const downloaded = new Promise((resolve) => browser.on((m) => {
      if (m.method === "Browser.downloadProgress" && m.params.state === "completed") resolve();
    }));
    await page.click("#save");
    await Promise.race([downloaded, new Promise((r) => setTimeout(r, 10000))]);
    const saved = path.join(downloads, "snugchat.log");
    check("Save transcript downloads snugchat.log with the transcript's bytes",
          fs.existsSync(saved) && fs.readFileSync(saved).equals(transcript));

    // Start again: a new conversation, appended to the same transcript.
    await page.click("#again");
    await page.until(waitingForUser, "the greeting of the new conversation");
    const again = await transcriptOf(page);
    check("Start again begins a new conversation on the same transcript",
          again.subarray(0, transcript.length).equals(transcript) &&
          again.subarray(transcript.length).toString("latin1").startsWith("**********************************\r\nDATE"));

    // A script of one's own, through the button: its --check report, then a chat with it.
    const tiny = path.join(downloads, "tiny.dat");
    fs.writeFileSync(tiny, TINY_SCRIPT);
    await page.send("Page.setInterceptFileChooserDialog", { enabled: true });
    const chooser = page.waitFor("Page.fileChooserOpened");
    await page.click("#load");
    const { backendNodeId } = await chooser;
    await page.send("DOM.setFileInputFiles", { files: [tiny], backendNodeId });
    await page.until("document.getElementById('report-text').textContent !== ''", "the check report");
    const report = await page.evaluate("document.getElementById('report-text').textContent");
    const terminalReport = checkReport("tiny.dat", TINY_SCRIPT);
    if (shipsWordList) {
      check("a loaded script shows what --check says about it", report === terminalReport,
            `page: ${report}\nterminal: ${terminalReport}`);
      check("the word list is fetched for the check", served.some((entry) => entry.name === WORD_LIST && entry.status === 200));
    } else {
      console.log(`note: the page was built without a word list, so its check skips the triggers inside words`);
      check("a loaded script shows what --check says about it without a word list",
            report === reportWithoutWordList(terminalReport, "tiny.dat"),
            `page: ${report}\nexpected: ${reportWithoutWordList(terminalReport, "tiny.dat")}`);
    }
    await page.until(waitingForUser, "the tiny script's greeting");
    check("Rufus greets with the loaded script's greeting",
          rowText(await cellsOf(page), 2, 48, 79).startsWith("Evening. This is a tiny bar."), rowText(await cellsOf(page), 2, 48, 79));
    // Ctrl with a letter is the browser's shortcut; Alt (Option) with a character types it.
    await page.press("a", 2);
    await page.press("\u00a3", 1);
    const typedRow = rowText(await cellsOf(page), 15, 48, 79);
    check("Ctrl-A types nothing, Option-3 types a pound sign", typedRow.trim() === "\x9c", JSON.stringify(typedRow));
    await page.press("Backspace");
    await page.type("hello");
    await page.press("Enter");
    await page.until(`(() => { const c = window.snugchat.cells(); let t = "";
                                for (let i = 0; i < 4000; i += 2) t += String.fromCharCode(c[i]); return t.includes("Hello there."); })()`,
                     "the tiny script's answer");
    check("the loaded script answers", true);

    // And dropped on the page.
    const other = path.join(downloads, "other.dat");
    fs.writeFileSync(other, TINY_SCRIPT.replace("tiny bar", "dry bar"));
    for (const type of ["dragEnter", "dragOver", "drop"])
      await page.send("Input.dispatchDragEvent", { type, x: 300, y: 200, data: { items: [], files: [other], dragOperationsMask: 65535 } });
    await page.until("document.getElementById('report-title').textContent.includes('other.dat')", "the dropped script's report");
    await page.until(`(() => { const c = window.snugchat.cells(); let t = "";
                                for (let i = 0; i < 4000; i += 2) t += String.fromCharCode(c[i]); return t.includes("a dry bar."); })()`,
                     "the dropped script's greeting");
    check("a script dropped on the page is checked and chatted with",
          rowText(await cellsOf(page), 2, 48, 79).startsWith("Evening. This is a dry bar."));

    // A second tab chats meanwhile: the stored transcript keeps both tabs' records, as the
    // terminal program's file keeps two runs'.
    const second = await browser.newPage();
    await second.send("Page.enable");
    await second.navigate(`${origin}/?seed=${SEED}&delay=0`);
    await second.evaluate("window.snugchat.ready.then(() => true)");
    await second.until(waitingForUser, "the second tab's greeting");
    await second.type("tab two here");
    await second.press("Enter");
    await second.until(waitingForUser, "the second tab's answer");
    await second.send("Page.close");
    const before = (await transcriptOf(page)).length;
    await page.type("hello");
    await page.press("Enter");
    await page.until(`window.snugchat.transcript().length > ${before}`, "the first tab's record");
    await page.until(waitingForUser, "the first tab's answer");
    const stored = Buffer.from(await page.evaluate(
        "Array.from(localStorage.getItem('snugchat.log'), (c) => c.charCodeAt(0))"));
    const storedText = stored.toString("latin1");
    check("two tabs' conversations are both kept, in the order they were said",
          storedText.includes("Human> tab two here") &&
          storedText.lastIndexOf("Human> hello") > storedText.indexOf("Human> tab two here") &&
          stored.equals(await transcriptOf(page)), storedText.slice(-400));

    // Nothing but the page's own files.
    const foreign = requested.filter((url) => !url.startsWith(origin + "/") && !url.startsWith("data:") && !url.startsWith("blob:"));
    check("nothing is fetched from anywhere but the page's folder", foreign.length === 0, foreign.join(" "));
    const wordListEntry = served.find((entry) => entry.name === WORD_LIST && entry.status === 200);
    if (wordListEntry) console.log(`figure: the word list, fetched with the first script checked: ${WORD_LIST} ${wordListEntry.bytes} bytes`);
    // A page built without the word list asks for it and goes on without it.
    const unanswered = served.filter((e) => e.status !== 200 && !(e.name === WORD_LIST && !shipsWordList));
    check("every request is answered", unanswered.length === 0, unanswered.map((e) => e.name).join(" "));
    check("no script error on the page", consoleErrors.length === 0, consoleErrors.join("\n"));
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(downloads, { recursive: true, force: true });
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main().catch((error) => {
  console.log(`FAILED: ${error.stack || error}`);
  console.log(`${passed} passed, ${failed + 1} failed`);
  process.exit(1);
});
