// What the browser test and the page's benchmark both need: a static server on 127.0.0.1 that
// tells what it serves, and the probes they run in the page.
"use strict";

const fs = require("fs");
const http = require("http");
const path = require("path");

const TYPES = { ".html": "text/html", ".css": "text/css", ".js": "text/javascript",
                ".wasm": "application/wasm", ".woff2": "font/woff2", ".txt": "text/plain",
                ".gz": "application/gzip" };

// Serves the files of `folder` (nothing outside it) on a free port of 127.0.0.1, uncached, and
// calls `noted({ name, bytes, status })` for every request. Resolves to the listening server.
function serveFolder(folder, noted) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://x").pathname).replace(/^\/+/, "") || "index.html";
    const file = path.join(folder, name);
    if (name.includes("..") || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      noted({ name, bytes: 0, status: 404 });
      response.writeHead(404);
      response.end();
      return;
    }
    const body = fs.readFileSync(file);
    noted({ name, bytes: body.length, status: 200 });
    response.writeHead(200, { "Content-Type": TYPES[path.extname(name)] || "application/octet-stream",
                              "Cache-Control": "no-store" });
    response.end(body);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// Counts the letters in Rufus's window every few milliseconds from the page's first moment, with
// the time since the page was opened: the greeting's first letter and its pacing.
const LETTER_RECORDER = `
  window.__letters = [];
  const timer = setInterval(() => {
    if (!window.snugchat) return;
    const cells = window.snugchat.cells();
    let count = 0;
    for (let row = 2; row <= 9; ++row)
      for (let column = 48; column <= 79; ++column)
        if (cells[((row - 1) * 80 + column - 1) * 2] !== 32) ++count;
    const last = window.__letters[window.__letters.length - 1];
    if (!last || last.count !== count) window.__letters.push({ t: performance.now(), count });
  }, 2);`;

// True once the cursor stands in the user's window: Rufus has finished his line.
const waitingForUser = "(() => { const c = window.snugchat.cursor(); return c.row >= 15 && c.row <= 22 && c.column >= 48; })()";

module.exports = { serveFolder, LETTER_RECORDER, waitingForUser };
