// The 80 by 25 text screen on a canvas. The canvas has one pixel for each pixel of the device,
// and every cell is a whole number of them, so lines and blocks meet their neighbours exactly at
// any zoom. Box-drawing, block and shade characters are drawn as rectangles; every other glyph
// comes from the page's font (DejaVu Sans Mono, cut down to the glyphs of code page 437).
"use strict";

const COLUMNS = 80, ROWS = 25, CELL_BYTES = 2;

// The PC's 16 colours, as its colour adapters show them: attribute bits 0-3 the foreground,
// bits 4-6 the background. Bit 7 (blink) is left alone, as in the terminal.
const PALETTE = [
  "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
  "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff",
];

// The box-drawing characters 0xB3 to 0xDA: the weight of the line leaving the cell's centre
// up, down, left and right (0 none, 1 single, 2 double).
const BOX_ARMS = [
  "1100", "1110", "1120", "2210", "0210", "0120", "2220", "2200", "0220", "2020", "2010", "1020",
  "0110", "1001", "1011", "0111", "1101", "0011", "1111", "1102", "2201", "2002", "0202", "2022",
  "0222", "2202", "0022", "2222", "1022", "2011", "0122", "0211", "2001", "1002", "0102", "0201",
  "2211", "1122", "1010", "0101",
];
const FIRST_BOX = 0xb3, LAST_BOX = 0xda;
const SHADES = { 0xb0: "light", 0xb1: "medium", 0xb2: "dark" };

// The PC's text cell is 9 by 16 pixels; the cursor covers its scan lines 13 and 14.
const CELL_ASPECT = 16 / 9;
const CURSOR_BLINK_MS = 266;

// DejaVu Sans Mono's metrics, in ems: the advance of every glyph, and ascent and descent.
const FONT_ADVANCE = 0.602, FONT_ASCENT = 0.928, FONT_DESCENT = 0.236;

class TextScreen {
  // glyphs: the 256 characters' glyphs as strings; fontFamily: the loaded font's family name.
  constructor(canvas, glyphs, fontFamily) {
    this.canvas = canvas;
    this.context = canvas.getContext("2d", { alpha: false });
    this.glyphs = glyphs;
    this.fontFamily = fontFamily;
    this.cells = new Uint8Array(COLUMNS * ROWS * CELL_BYTES);  // what the canvas shows
    for (let i = 0; i < this.cells.length; i += 2) this.cells[i + 1] = 0x07;
    this.cursor = { column: 1, row: 1 };
    this.cursorOn = true;
    this.patterns = new Map();
    setInterval(() => this.blinkCursor(), CURSOR_BLINK_MS);
    if (typeof ResizeObserver !== "undefined") {
      new ResizeObserver((entries) => {
        const box = entries[0].devicePixelContentBoxSize && entries[0].devicePixelContentBoxSize[0];
        if (box) this.useDevicePixels(box.inlineSize, box.blockSize);
      }).observe(canvas, { box: "device-pixel-content-box" });
    }
  }

  // Sizes the canvas for the space it may take, in CSS pixels, and draws every cell.
  fit(widthCss, heightCss) {
    const ratio = window.devicePixelRatio || 1;
    const cellWidth = Math.max(4, Math.floor(Math.min(widthCss * ratio / COLUMNS,
                                                      heightCss * ratio / ROWS / CELL_ASPECT)));
    this.canvas.style.width = `${COLUMNS * cellWidth / ratio}px`;
    this.canvas.style.height = `${ROWS * Math.round(cellWidth * CELL_ASPECT) / ratio}px`;
    this.useDevicePixels(COLUMNS * cellWidth, ROWS * Math.round(cellWidth * CELL_ASPECT), cellWidth);
  }

  // The canvas's size in device pixels, as the browser lays it out (a CSS size is not always an
  // exact number of device pixels): the canvas keeps exactly that many, so the browser never
  // resamples it, and the cells take whole pixels of them.
  useDevicePixels(width, height, cellWidth = this.cellWidth) {
    if (width === this.canvas.width && height === this.canvas.height && cellWidth === this.cellWidth) return;
    this.cellWidth = Math.max(1, Math.min(cellWidth, Math.floor(width / COLUMNS)));
    this.cellHeight = Math.max(2, Math.min(Math.round(this.cellWidth * CELL_ASPECT), Math.floor(height / ROWS)));
    this.line = Math.max(1, Math.round(this.cellHeight / 16));
    this.fontSize = Math.min(Math.floor(this.cellHeight / (FONT_ASCENT + FONT_DESCENT + 0.02)),
                             Math.floor(this.cellWidth / FONT_ADVANCE));
    this.baseline = Math.round((this.cellHeight - (FONT_ASCENT + FONT_DESCENT) * this.fontSize) / 2 +
                               FONT_ASCENT * this.fontSize);
    this.canvas.width = width;
    this.canvas.height = height;
    this.context.fillStyle = PALETTE[0];
    this.context.fillRect(0, 0, width, height);
    this.patterns.clear();
    for (let i = 0; i < COLUMNS * ROWS; ++i) this.drawCell(i);
  }

  // Shows the program's cells with the cursor at (column, row), 1-based; redraws what changed.
  show(cells, column, row) {
    const oldCursor = this.cellIndex(this.cursor);
    this.cursor = { column, row };
    this.cursorOn = true;
    for (let i = 0; i < COLUMNS * ROWS; ++i) {
      const at = i * CELL_BYTES;
      if (this.cells[at] !== cells[at] || this.cells[at + 1] !== cells[at + 1]) {
        this.cells[at] = cells[at];
        this.cells[at + 1] = cells[at + 1];
        this.drawCell(i);
      }
    }
    this.drawCell(oldCursor);
    this.drawCell(this.cellIndex(this.cursor));
  }

  cellIndex(position) {
    if (position.column < 1 || position.column > COLUMNS || position.row < 1 || position.row > ROWS)
      return -1;
    return (position.row - 1) * COLUMNS + (position.column - 1);
  }

  blinkCursor() {
    this.cursorOn = !this.cursorOn;
    this.drawCell(this.cellIndex(this.cursor));
  }

  drawCell(index) {
    if (index < 0 || !this.cellWidth) return;
    const code = this.cells[index * CELL_BYTES], attribute = this.cells[index * CELL_BYTES + 1];
    const w = this.cellWidth, h = this.cellHeight;
    const x = (index % COLUMNS) * w, y = Math.floor(index / COLUMNS) * h;
    const foreground = PALETTE[attribute & 0x0f], background = PALETTE[(attribute >> 4) & 0x07];
    const c = this.context;
    c.fillStyle = background;
    c.fillRect(x, y, w, h);
    c.fillStyle = foreground;
    if (code >= FIRST_BOX && code <= LAST_BOX) {
      this.drawBox(x, y, BOX_ARMS[code - FIRST_BOX]);
    } else if (code in SHADES) {
      c.fillStyle = this.shadePattern(SHADES[code], foreground, background);
      c.fillRect(x, y, w, h);
    } else if (code === 0xdb) {
      c.fillRect(x, y, w, h);
    } else if (code === 0xdc) {
      c.fillRect(x, y + Math.floor(h / 2), w, h - Math.floor(h / 2));
    } else if (code === 0xdd) {
      c.fillRect(x, y, Math.floor(w / 2), h);
    } else if (code === 0xde) {
      c.fillRect(x + Math.floor(w / 2), y, w - Math.floor(w / 2), h);
    } else if (code === 0xdf) {
      c.fillRect(x, y, w, Math.floor(h / 2));
    } else if (this.glyphs[code].trim() !== "") {
      c.font = `${this.fontSize}px ${this.fontFamily}`;
      c.textAlign = "center";
      c.textBaseline = "alphabetic";
      c.fillText(this.glyphs[code], x + w / 2, y + this.baseline);
    }
    if (this.cursorOn && index === this.cellIndex(this.cursor)) {
      c.fillStyle = foreground;
      const top = Math.round(h * 13 / 16), bottom = Math.round(h * 15 / 16);
      c.fillRect(x, y + top, w, Math.max(1, bottom - top));
    }
  }

  // A box-drawing character: single lines one stroke wide through the cell's centre, double
  // lines two strokes a stroke apart. Where lines meet, each stroke runs on to the stroke it
  // joins, so corners and crossings close as the PC's do (the inner stroke of a double corner
  // stops short, the outer one runs round it).
  drawBox(x0, y0, arms) {
    const [up, down, left, right] = Array.from(arms, Number);
    const t = this.line, w = this.cellWidth, h = this.cellHeight;
    const x1 = x0 + w, y1 = y0 + h;
    const vx = x0 + Math.floor((w - t) / 2), hy = y0 + Math.floor((h - t) / 2);
    const vertical = Math.max(up, down), horizontal = Math.max(left, right);
    const c = this.context;
    const across = (from, to, top) => c.fillRect(from, top, to - from, t);
    const along = (from, to, leftEdge) => c.fillRect(leftEdge, from, t, to - from);

    // How far a horizontal stroke reaches into the centre from the left (its end) and from the
    // right (its start); `side` is the vertical arm on the stroke's side of a double line.
    const leftEnd = (weight, side) => {
      if (vertical < 2) return vx + t;
      if (weight === 1) return up && down ? vx : vx + 2 * t;
      return side ? vx : vx + 2 * t;
    };
    const rightStart = (weight, side) => {
      if (vertical < 2) return vx;
      if (weight === 1) return up && down ? vx + t : vx - t;
      return side ? vx + t : vx - t;
    };
    const upEnd = (weight, side) => {
      if (horizontal < 2) return hy + t;
      if (weight === 1) return left && right ? hy : hy + 2 * t;
      return side ? hy : hy + 2 * t;
    };
    const downStart = (weight, side) => {
      if (horizontal < 2) return hy;
      if (weight === 1) return left && right ? hy + t : hy - t;
      return side ? hy + t : hy - t;
    };

    if (left === 1) across(x0, leftEnd(1), hy);
    if (left === 2) {
      across(x0, leftEnd(2, up), hy - t);
      across(x0, leftEnd(2, down), hy + t);
    }
    if (right === 1) across(rightStart(1), x1, hy);
    if (right === 2) {
      across(rightStart(2, up), x1, hy - t);
      across(rightStart(2, down), x1, hy + t);
    }
    if (up === 1) along(y0, upEnd(1), vx);
    if (up === 2) {
      along(y0, upEnd(2, left), vx - t);
      along(y0, upEnd(2, right), vx + t);
    }
    if (down === 1) along(downStart(1), y1, vx);
    if (down === 2) {
      along(downStart(2, left), y1, vx - t);
      along(downStart(2, right), y1, vx + t);
    }
  }

  // The PC's shade characters are dot patterns: a quarter, half or three quarters of the dots lit.
  // The pattern is anchored to the canvas, so shaded cells run into each other seamlessly.
  shadePattern(kind, foreground, background) {
    const key = `${kind} ${foreground} ${background}`;
    if (this.patterns.has(key)) return this.patterns.get(key);
    const dot = this.line, tile = document.createElement("canvas");
    tile.width = 4 * dot;
    tile.height = 2 * dot;
    const c = tile.getContext("2d");
    c.fillStyle = background;
    c.fillRect(0, 0, tile.width, tile.height);
    c.fillStyle = foreground;
    for (let row = 0; row < 2; ++row)
      for (let column = 0; column < 4; ++column) {
        const quarter = column === (row === 0 ? 2 : 0);
        const lit = kind === "light" ? quarter : kind === "dark" ? !quarter : (row + column) % 2 === 0;
        if (lit) c.fillRect(column * dot, row * dot, dot, dot);
      }
    const pattern = this.context.createPattern(tile, "repeat");
    this.patterns.set(key, pattern);
    return pattern;
  }
}
