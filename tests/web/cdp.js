// A small client of the Chrome DevTools protocol over --remote-debugging-pipe: Chromium reads
// commands from its descriptor 3 and writes replies and events to its descriptor 4, each message
// JSON ended by a NUL byte. Enough to drive one page the way a user would.
"use strict";

const { spawn } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");

class Browser {
  // Starts headless Chromium with a fresh profile in a temporary folder.
  static async launch(executable, extraArguments = []) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "snugchat-chromium-"));
    const child = spawn(executable, [
      "--headless=new", "--no-sandbox", "--disable-gpu", "--remote-debugging-pipe",
      `--user-data-dir=${profile}`, "--no-first-run", "--no-default-browser-check",
      "--disable-background-networking", "--disable-component-update", "--disable-sync",
      "--disable-extensions", "--mute-audio", "--window-size=1100,720", ...extraArguments, "about:blank",
    ], { stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"] });
    const browser = new Browser(child, profile);
    await browser.send("Target.setDiscoverTargets", { discover: true });
    return browser;
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.stderr = "";
    let buffered = "";
    child.stderr.on("data", (data) => { this.stderr = (this.stderr + data).slice(-4000); });
    child.stdio[4].on("data", (data) => {
      buffered += data.toString("utf8");
      let end;
      while ((end = buffered.indexOf("\0")) >= 0) {
        const message = JSON.parse(buffered.slice(0, end));
        buffered = buffered.slice(end + 1);
        this.dispatch(message);
      }
    });
    this.exited = new Promise((resolve) => child.on("exit", resolve));
    // A browser that dies answers nothing more: every command still waiting fails, saying why.
    child.on("exit", (code, signal) => {
      for (const waiting of this.pending.values())
        waiting.reject(new Error(`${waiting.method}: Chromium ended (${signal || code}): ${this.stderr.slice(-600)}`));
      this.pending.clear();
    });
    child.stdio[3].on("error", () => {});  // a closed pipe: the exit above says why
    child.on("error", (error) => {
      for (const waiting of this.pending.values()) waiting.reject(error);
      this.pending.clear();
    });
  }

  dispatch(message) {
    if (message.id !== undefined) {
      const waiting = this.pending.get(message.id);
      this.pending.delete(message.id);
      if (!waiting) return;
      if (message.error) waiting.reject(new Error(`${waiting.method}: ${message.error.message}`));
      else waiting.resolve(message.result);
      return;
    }
    for (const listener of this.listeners.slice()) listener(message);
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, method });
      this.child.stdio[3].write(JSON.stringify(message) + "\0");
    });
  }

  on(listener) {
    this.listeners.push(listener);
  }

  // A new tab, attached: returns its session.
  async newPage() {
    const { targetId } = await this.send("Target.createTarget", { url: "about:blank" });
    const { sessionId } = await this.send("Target.attachToTarget", { targetId, flatten: true });
    return new Page(this, sessionId);
  }

  async close() {
    try {
      await Promise.race([this.send("Browser.close"), new Promise((r) => setTimeout(r, 3000))]);
    } catch (error) {
      // already gone
    }
    const timer = setTimeout(() => this.child.kill("SIGKILL"), 5000);
    await this.exited;
    clearTimeout(timer);
    fs.rmSync(this.profile, { recursive: true, force: true });
  }
}

class Page {
  constructor(browser, sessionId) {
    this.browser = browser;
    this.sessionId = sessionId;
  }

  send(method, params = {}) {
    return this.browser.send(method, params, this.sessionId);
  }

  // Calls `listener(params)` for each event of this page named `method`.
  on(method, listener) {
    this.browser.on((message) => {
      if (message.sessionId === this.sessionId && message.method === method) listener(message.params);
    });
  }

  waitFor(method, timeoutMs = 20000) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error(`no ${method} within ${timeoutMs} ms`)), timeoutMs);
      this.on(method, (params) => {
        clearTimeout(timer);
        resolve(params);
      });
    });
  }

  // Evaluates an expression in the page (awaiting a promise) and returns its value.
  async evaluate(expression) {
    const result = await this.send("Runtime.evaluate", {
      expression, awaitPromise: true, returnByValue: true,
    });
    if (result.exceptionDetails)
      throw new Error(`${expression}: ${JSON.stringify(result.exceptionDetails.exception || result.exceptionDetails)}`);
    return result.result.value;
  }

  // Waits until the expression is true, looking every 20 ms.
  async until(expression, what, timeoutMs = 20000) {
    const deadline = Date.now() + timeoutMs;
    while (Date.now() < deadline) {
      if (await this.evaluate(expression)) return;
      await new Promise((r) => setTimeout(r, 20));
    }
    throw new Error(`timed out waiting for ${what}`);
  }

  async navigate(url) {
    const loaded = this.waitFor("Page.loadEventFired");
    await this.send("Page.navigate", { url });
    await loaded;
  }

  // A click of the mouse in the middle of the element the selector finds.
  async click(selector) {
    const box = await this.evaluate(`(() => { const r = document.querySelector(${JSON.stringify(selector)}).getBoundingClientRect();
                                              return { x: r.x + r.width / 2, y: r.y + r.height / 2 }; })()`);
    for (const type of ["mousePressed", "mouseReleased"])
      await this.send("Input.dispatchMouseEvent", { type, x: box.x, y: box.y, button: "left", clickCount: 1 });
  }

  // A key as the keyboard gives it: a character, or a named key ("Enter", "ArrowLeft").
  // modifiers: 1 Alt, 2 Ctrl, 4 Meta, 8 Shift, added up.
  async press(key, modifiers = 0) {
    const named = NAMED_KEYS[key];
    if (named) {
      const params = { key, code: named.code, windowsVirtualKeyCode: named.keyCode };
      if (named.text) params.text = named.text;
      await this.send("Input.dispatchKeyEvent", { type: named.text ? "keyDown" : "rawKeyDown", ...params });
      await this.send("Input.dispatchKeyEvent", { type: "keyUp", ...params });
      return;
    }
    await this.send("Input.dispatchKeyEvent", { type: "keyDown", key, text: key, modifiers });
    await this.send("Input.dispatchKeyEvent", { type: "keyUp", key, modifiers });
  }

  async type(text) {
    for (const character of text) await this.press(character);
  }
}

const NAMED_KEYS = {
  Enter: { code: "Enter", keyCode: 13, text: "\r" },
  Escape: { code: "Escape", keyCode: 27 },
  Backspace: { code: "Backspace", keyCode: 8 },
  Delete: { code: "Delete", keyCode: 46 },
  Home: { code: "Home", keyCode: 36 },
  End: { code: "End", keyCode: 35 },
  ArrowLeft: { code: "ArrowLeft", keyCode: 37 },
  ArrowRight: { code: "ArrowRight", keyCode: 39 },
};

module.exports = { Browser };
