// The web page's figures for BENCHMARKS.md, in headless Chromium: what the page loads (bytes as
// they are sent: the program, the bundled script and the word list go compressed), how long
// after opening it the greeting's first letter shows, and how a typed line keeps to its delays.
//
// Usage: node bench/web_page.js WEB_DIR CHROMIUM
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const { Browser } = require("../tests/web/cdp");
const { serveFolder, LETTER_RECORDER, waitingForUser } = require("../tests/web/page_harness");

const [webDir, chromium] = process.argv.slice(2).map((a) => path.resolve(a));
const OPENINGS = 10;
const DELAY = 90;
// A greeting of 160 characters, so that the letters' times show the pacing of a whole line.
const LINE = "Evening. Pull up a stool by the fire, the one with the short leg is taken, and tell me " +
             "what brings you out on a night like this, because it is not the beer, friend.";
const SCRIPT = `1\n${LINE}\nNOMATCH\n1\nHm.\n`;

const served = new Map();
const serve = () => serveFolder(webDir, ({ name, bytes, status }) => { if (status === 200) served.set(name, bytes); });


const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function main() {
  const server = await serve();
  const origin = `http://127.0.0.1:${server.address().port}`;
  const browser = await Browser.launch(chromium);
  try {
    const page = await browser.newPage();
    await page.send("Page.enable");
    await page.send("Page.addScriptToEvaluateOnNewDocument", { source: LETTER_RECORDER });

    const firsts = [];
    for (let i = 0; i < OPENINGS; ++i) {
      await page.navigate(`${origin}/?seed=${i + 1}`);
      await page.until("window.__letters.some((entry) => entry.count > 0)", "the first letter", 10000);
      firsts.push((await page.evaluate("window.__letters.find((entry) => entry.count > 0).t")));
    }
    const total = [...served.values()].reduce((a, b) => a + b, 0);
    console.log(`page loads: ${[...served].map(([name, bytes]) => `${name} ${bytes}`).join(", ")}; ${total} bytes in all`);
    console.log(`first letter after opening the page, ${OPENINGS} openings: median ${median(firsts).toFixed(0)} ms, ` +
                `from ${Math.min(...firsts).toFixed(0)} to ${Math.max(...firsts).toFixed(0)} ms`);

    // The long greeting, typed at 90 ms a character with its blinks and random pauses.
    const file = path.join(os.tmpdir(), `snugchat-bench-${process.pid}.dat`);
    fs.writeFileSync(file, SCRIPT);
    await page.send("Page.setInterceptFileChooserDialog", { enabled: true });
    const chooser = page.waitFor("Page.fileChooserOpened");
    // The bundled greeting typed out first: were its first letter alone in Rufus's box, the count
    // would not change when the new greeting's first letter took its place.
    await page.until(waitingForUser, "the bundled greeting", 60000);
    await page.evaluate("window.__letters = []; true");
    await page.click("#load");
    const { backendNodeId } = await chooser;
    await page.send("DOM.setFileInputFiles", { files: [file], backendNodeId });
    await page.until("document.getElementById('report-text').textContent !== ''", "the script to load");
    await page.until(`window.__letters.some((entry) => entry.count > 100) && ${waitingForUser}`, "the long greeting", 60000);
    fs.rmSync(file);
    if (served.has("words.gz")) console.log(`the word list, fetched when the script was checked: words.gz ${served.get("words.gz")} bytes`);
    // From the new conversation's first letter on, each letter adds one to the count.
    const seen = await page.evaluate("window.__letters");
    let start = seen.length - 1;
    while (start > 0 && seen[start].count !== 1) --start;
    const letters = seen.slice(start).filter((entry, i, all) => i === 0 || entry.count === all[i - 1].count + 1);
    // Each letter's place in the line: the delays between two letters are one per character typed.
    const places = [];
    for (let i = 0; i < LINE.length; ++i) if (LINE[i] !== " ") places.push(i);
    if (letters.length !== places.length) throw new Error(`saw ${letters.length} of ${places.length} letters`);
    let asked = 0, pauses = 0, askedFromSecond = 0;
    const gaps = [];
    for (let i = 1; i < letters.length; ++i) {
      const gap = letters[i].t - letters[i - 1].t, characters = places[i] - places[i - 1];
      const extra = gap - characters * DELAY;
      // The random pauses after a space are 300 or 500 ms; nothing else waits that long.
      const pause = extra > 200 ? Math.round(extra / 100) * 100 : 0;
      pauses += pause;
      asked += characters * DELAY + pause;
      if (i > 1) askedFromSecond += characters * DELAY + pause;
      if (characters === 1 && !pause) gaps.push(gap);
    }
    const span = letters[letters.length - 1].t - letters[0].t;
    const spanFromSecond = letters[letters.length - 1].t - letters[1].t;
    console.log(`pacing, ${LINE.length}-character line at ${DELAY} ms: ${span.toFixed(0)} ms from first to last letter ` +
                `for ${asked} ms of delays (${pauses} ms of them pauses): ${((span / asked - 1) * 100).toFixed(3)} %; ` +
                `letter to letter median ${median(gaps).toFixed(1)} ms, from ${Math.min(...gaps).toFixed(1)} ` +
                `to ${Math.max(...gaps).toFixed(1)} ms; from the second letter on ${spanFromSecond.toFixed(0)} ms ` +
                `for ${askedFromSecond} ms: ${((spanFromSecond / askedFromSecond - 1) * 100).toFixed(3)} %`);
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((error) => {
  console.error(error.stack || String(error));
  process.exit(1);
});
