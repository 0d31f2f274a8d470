// The page around the program: starts conversations, hands the program its keys and waits,
// keeps the transcript in the browser's storage, loads and checks the patron's own scripts.
//
// The program's files live in its module's file system: the bundled /snugchat.dat, the
// transcript /snugchat.log (restored from storage before the first conversation, stored again
// whenever the program pauses), each loaded script in /loaded, and the word list the checker
// reads, once the first script is loaded.
//
// The program, the bundled script and the word list are in the page's folder gzip-compressed,
// and the page decompresses them itself, so any static server will do.
"use strict";

const TRANSCRIPT_PATH = "/snugchat.log";
const TRANSCRIPT_KEY = "snugchat.log";
const LOADED_FOLDER = "/loaded";
const FONT_FAMILY = "SnugchatGlyphs";
const BUNDLED = { folder: "/", name: "snugchat.dat" };
const PROGRAM_FILE = "snugchat.wasm.gz";
const BUNDLED_FILE = "snugchat.dat.gz";
// tools/build-web ships Debian's word list here when the machine that built the page had it;
// without it the check says it skipped the triggers inside words, as the terminal's does.
const WORD_LIST_FILE = "words.gz";
const WORD_LIST_PATH = "/usr/share/dict/words";

// ?seed=N gives a reproducible conversation, ?delay=MS another typing speed, as the terminal
// program's --seed and --delay do.
function numberParameter(name, low, high) {
  const text = new URLSearchParams(location.search).get(name);
  if (text === null || !/^[0-9]{1,10}$/.test(text)) return null;
  const value = Number(text);
  return value >= low && value <= high ? value : null;
}
const seed = numberParameter("seed", 0, 0xffffffff);
const delay = numberParameter("delay", 0, 1000);

const elements = {
  screen: document.getElementById("screen"),
  load: document.getElementById("load"),
  file: document.getElementById("file"),
  save: document.getElementById("save"),
  again: document.getElementById("again"),
  status: document.getElementById("status"),
  report: document.getElementById("report"),
  reportTitle: document.getElementById("report-title"),
  reportText: document.getElementById("report-text"),
  toolbar: document.getElementById("toolbar"),
};

// ---------------------------------------------------------------------------------------------
// What the program calls while it runs (Module.page, see src/platform/web_platform.cpp)
// ---------------------------------------------------------------------------------------------

const inputs = [];           // keys ({kind: "k", text: key name}) and pastes ({kind: "p", text})
let wake = null;             // resolves the program's current wait early, for input or a stop
let stopping = false;        // the page is ending the current conversation
let syncedLength = 0;        // how much of the transcript file is in storage
let storageFailed = false;
let screen = null;
let module = null;

function notify(text) {
  elements.status.textContent = text;
}

const page = {
  present(cells, column, row) {
    screen.show(cells, column, row);
  },
  inputKind() {
    return inputs.length ? inputs[0].kind.charCodeAt(0) : 0;
  },
  inputText() {
    return inputs[0].text;
  },
  takeInput() {
    return inputs.shift().text;
  },
  stopRequested() {
    return stopping;
  },
  // ms < 0: until there is input; otherwise for ms milliseconds. Either ends early for a stop.
  wait(ms) {
    if (stopping || (ms < 0 && inputs.length)) return Promise.resolve();
    return new Promise((resolve) => {
      const timer = ms >= 0 ? setTimeout(() => done(), ms) : null;
      const done = () => {
        clearTimeout(timer);
        wake = null;
        resolve();
      };
      wake = { done, forInput: ms < 0 };
    });
  },
  storeTranscript,
  beep,
  notice: notify,
};

function queueInput(kind, text) {
  inputs.push({ kind, text });
  if (wake && wake.forInput) wake.done();
}

// ---------------------------------------------------------------------------------------------
// The transcript in the browser's storage
// ---------------------------------------------------------------------------------------------

function transcriptBytes() {
  try {
    return module.FS.readFile(TRANSCRIPT_PATH);
  } catch (error) {
    return new Uint8Array(0);
  }
}

// Bytes as a string of the characters U+0000 to U+00FF, which storage keeps unchanged.
function bytesToStorageText(bytes) {
  let text = "";
  for (let at = 0; at < bytes.length; at += 8192)
    text += String.fromCharCode.apply(null, bytes.subarray(at, at + 8192));
  return text;
}

function storageTextToBytes(text) {
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i) & 0xff;
  return bytes;
}

// Appends what the program has written since the last time to the stored transcript, as the
// terminal program appends to snugchat.log: another tab's conversation, stored meanwhile, stays,
// and this tab's file takes it in too, so both tabs go on from the whole transcript. Called
// whenever the program pauses, between records, so the stored transcript holds whole records.
function storeTranscript() {
  const bytes = transcriptBytes();
  if (bytes.length === syncedLength) return;
  try {
    const stored = localStorage.getItem(TRANSCRIPT_KEY) || "";
    const merged = stored + bytesToStorageText(bytes.subarray(syncedLength));
    localStorage.setItem(TRANSCRIPT_KEY, merged);
    if (stored.length !== syncedLength) module.FS.writeFile(TRANSCRIPT_PATH, storageTextToBytes(merged));
    syncedLength = merged.length;
  } catch (error) {
    if (!storageFailed)
      notify(`This browser would not keep the transcript (${error.name}); ` +
             "\"Save transcript\" still saves it.");
    storageFailed = true;
  }
}

function restoreTranscript() {
  let text = null;
  try {
    text = localStorage.getItem(TRANSCRIPT_KEY);
  } catch (error) {
    storageFailed = true;
  }
  if (text === null) return;
  module.FS.writeFile(TRANSCRIPT_PATH, storageTextToBytes(text));
  syncedLength = text.length;
}

function saveTranscript() {
  const link = document.createElement("a");
  link.href = URL.createObjectURL(new Blob([transcriptBytes()], { type: "text/plain" }));
  link.download = "snugchat.log";
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

// ---------------------------------------------------------------------------------------------
// Conversations
// ---------------------------------------------------------------------------------------------

let script = BUNDLED;
let running = null;  // the promise of the conversation under way

function converse() {
  inputs.length = 0;
  stopping = false;
  elements.again.disabled = true;
  notify(script === BUNDLED ? "" : `Chatting with ${script.name}.`);
  elements.screen.focus();
  const status = module.ccall("snugchat_chat", "number", ["string", "string", "number", "number"],
                              [script.folder, script.name, seed === null ? -1 : seed,
                               delay === null ? 90 : delay], { async: true });
  running = Promise.resolve(status).then(() => {
    if (!stopping) notify("The conversation has ended.");
  }, (error) => {
    notify(`snugchat stopped: ${error}`);
  }).then(() => {
    storeTranscript();
    running = null;
    elements.again.disabled = false;
    if (!stopping) elements.again.focus();
  });
}

async function stopConversation() {
  if (!running) return;
  stopping = true;
  if (wake) wake.done();
  await running;
}

// ---------------------------------------------------------------------------------------------
// The page's compressed files
// ---------------------------------------------------------------------------------------------

// A file of the page's folder, decompressed; null when the folder lacks it. A server that sends
// .gz files with a Content-Encoding of gzip has had the browser decompress them already.
async function fetchBytes(name) {
  const response = await fetch(name);
  if (response.status === 404) return null;
  if (!response.ok) throw new Error(`${name}: ${response.status} ${response.statusText}`);
  const bytes = new Uint8Array(await response.arrayBuffer());
  if (bytes[0] !== 0x1f || bytes[1] !== 0x8b) return bytes;
  const decompressed = new Blob([bytes]).stream().pipeThrough(new DecompressionStream("gzip"));
  return new Uint8Array(await new Response(decompressed).arrayBuffer());
}

// Emscripten's runtime hands the page the program's imports and takes the instance back.
function instantiateProgram(imports, receiveInstance) {
  fetchBytes(PROGRAM_FILE).then((bytes) => {
    if (!bytes) throw new Error(`${PROGRAM_FILE} is missing`);
    return WebAssembly.instantiate(bytes, imports);
  }).then((result) => receiveInstance(result.instance, result.module), (error) => {
    notify(`snugchat could not start: ${error}`);
  });
  return {};  // the exports come later, through receiveInstance
}

// The word list is fetched the first time a script is checked, not with the page: most visits
// never check one. A failed fetch is tried again with the next script.
let wordList = null;
function provideWordList() {
  wordList = wordList || fetchBytes(WORD_LIST_FILE).then((bytes) => {
    if (!bytes) return;
    module.FS.mkdirTree(WORD_LIST_PATH.slice(0, WORD_LIST_PATH.lastIndexOf("/")));
    module.FS.writeFile(WORD_LIST_PATH, bytes);
  }).catch((error) => {
    wordList = null;
    console.warn(`${WORD_LIST_FILE} did not load, so the check goes without it: ${error}`);
  });
  return wordList;
}

function loadedName(fileName) {
  const name = fileName.replace(/[^A-Za-z0-9._-]/g, "_").replace(/^[.]+/, "").slice(0, 80);
  return name || "script.dat";
}

// One script at a time, in the order they came, however fast they are dropped.
let loading = Promise.resolve();
function loadScript(file) {
  loading = loading.then(() => switchToScript(file)).catch((error) => notify(`Could not load ${file.name}: ${error}`));
}

async function switchToScript(file) {
  const bytes = new Uint8Array(await file.arrayBuffer());
  await provideWordList();
  await stopConversation();
  const name = loadedName(file.name);
  try {
    module.FS.mkdir(LOADED_FOLDER);
  } catch (error) {
    // already there
  }
  module.FS.writeFile(`${LOADED_FOLDER}/${name}`, bytes);
  elements.reportTitle.textContent = `snugchat --check ${name}`;
  elements.reportText.textContent =
      module.ccall("snugchat_check", "string", ["string", "string"], [LOADED_FOLDER, name]);
  elements.report.hidden = false;
  script = { folder: LOADED_FOLDER, name };
  layout();
  converse();
}

// ---------------------------------------------------------------------------------------------
// Keyboard, paste, drag and drop, buttons
// ---------------------------------------------------------------------------------------------

// Whether a key with Ctrl or Alt types a character rather than a shortcut: AltGr (which some
// systems report as Ctrl and Alt) and the Mac's Option type characters of their own (@, ø, ©).
function typesCharacter(event) {
  if (event.getModifierState && event.getModifierState("AltGraph")) return true;
  return event.altKey && !event.ctrlKey && [...event.key].length === 1 && event.key > "\x7f";
}

document.addEventListener("keydown", (event) => {
  // The browser keeps its own shortcuts; between conversations keys belong to the buttons.
  if (!running || event.metaKey || event.isComposing) return;
  if ((event.ctrlKey || event.altKey) && !typesCharacter(event)) return;
  if (/^F[0-9]+$/.test(event.key)) return;
  queueInput("k", event.key);
  event.preventDefault();
});

document.addEventListener("paste", (event) => {
  if (!running) return;
  const text = event.clipboardData ? event.clipboardData.getData("text/plain") : "";
  if (text) queueInput("p", text);
  event.preventDefault();
});

for (const type of ["dragenter", "dragover"])
  document.addEventListener(type, (event) => {
    event.preventDefault();
    if (event.dataTransfer) event.dataTransfer.dropEffect = "copy";
    document.body.classList.add("dropping");
  });
document.addEventListener("dragleave", () => document.body.classList.remove("dropping"));
document.addEventListener("drop", (event) => {
  event.preventDefault();
  document.body.classList.remove("dropping");
  const file = event.dataTransfer && event.dataTransfer.files[0];
  if (file) loadScript(file);
});

elements.load.addEventListener("click", () => elements.file.click());
elements.file.addEventListener("change", () => {
  const file = elements.file.files[0];
  elements.file.value = "";
  if (file) loadScript(file);
});
elements.save.addEventListener("click", saveTranscript);
elements.again.addEventListener("click", () => {
  if (!running) converse();
});

let audio = null;
function beep() {
  try {
    audio = audio || new AudioContext();
    const tone = audio.createOscillator(), volume = audio.createGain();
    tone.type = "square";
    tone.frequency.value = 800;
    volume.gain.value = 0.05;
    tone.connect(volume).connect(audio.destination);
    tone.start();
    tone.stop(audio.currentTime + 0.12);
  } catch (error) {
    // no sound in this browser
  }
}

// The screen takes the window's width and what height the toolbar and report leave it.
// The canvas stands on whole device pixels too, or the browser would resample it.
let laidOutRatio = 0;
function layout() {
  laidOutRatio = window.devicePixelRatio;
  const reserved = elements.toolbar.offsetHeight + (elements.report.hidden ? 0 : elements.report.offsetHeight + 8) + 24;
  const width = document.documentElement.clientWidth;
  screen.fit(width - 16, window.innerHeight - reserved);
  const ratio = window.devicePixelRatio || 1;
  const canvasWidth = elements.screen.width / ratio;
  elements.screen.style.marginLeft = `${Math.max(0, Math.round((width - canvasWidth) / 2 * ratio)) / ratio}px`;
  elements.screen.style.marginTop = `${Math.round(8 * ratio) / ratio}px`;
}

// ---------------------------------------------------------------------------------------------
// Start-up
// ---------------------------------------------------------------------------------------------

let readyResolve;
const ready = new Promise((resolve) => { readyResolve = resolve; });

// For tests: the screen as the page shows it, read-only.
window.snugchat = Object.freeze({
  cells: () => (screen ? Uint8Array.from(screen.cells) : new Uint8Array(4000)),
  cursor: () => (screen ? { ...screen.cursor } : { column: 1, row: 1 }),
  transcript: () => (module ? Uint8Array.from(transcriptBytes()) : new Uint8Array(0)),
  ready,
});

async function start() {
  const font = new FontFace(FONT_FAMILY, "url(glyphs.woff2)");
  document.fonts.add(font);
  const [loaded, bundled] = await Promise.all([
    createSnugchat({ page, print: () => {}, printErr: (text) => console.warn(text),
                     instantiateWasm: instantiateProgram }),
    fetchBytes(BUNDLED_FILE),
    font.load(),
  ]);
  module = loaded;
  if (!bundled) throw new Error(`${BUNDLED_FILE} is missing`);
  module.FS.writeFile(`${BUNDLED.folder}${BUNDLED.name}`, bundled);
  const glyphs = [];
  for (let code = 0; code < 256; ++code)
    glyphs.push(String.fromCodePoint(module.ccall("snugchat_glyph", "number", ["number"], [code])));
  screen = new TextScreen(elements.screen, glyphs, FONT_FAMILY);
  layout();
  window.addEventListener("resize", layout);
  // Zooming changes the device pixels per CSS pixel, and the cells are whole device pixels; not
  // every browser tells the page with a resize.
  setInterval(() => {
    if (window.devicePixelRatio !== laidOutRatio) layout();
  }, 250);
  restoreTranscript();
  converse();
  readyResolve();
}

start().catch((error) => notify(`snugchat could not start: ${error}`));
