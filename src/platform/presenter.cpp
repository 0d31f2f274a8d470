// The escape vocabulary. These are all the bytes the presenter writes besides UTF-8 glyphs (which
// never contain a byte below 0x20 or 0x7F, see cp437.h). Every terminal in use understands them:
// xterm, VTE, rxvt, kitty, the Linux console, tmux and screen.
//
//   ESC [ ? 25 l        hide the cursor, while an update moves it about, so it does not flicker
//                       over the cells being written
//   ESC [ ? 25 h        show it again, once it stands where the program's cursor is
//   ESC [ 0 m           reset the rendition (bold, underline, reverse, colours) before clearing
//   ESC [ 2 J           clear the whole terminal, before a full redraw: columns right of 80 and
//                       rows below the scene then hold nothing stale
//   ESC [ row ; col H   move the cursor (CUP); "ESC [ row H" for column 1, "ESC [ H" for the
//                       corner
//   ESC [ n C / D       move the cursor n columns right or left on its row (n omitted when 1)
//   ESC [ n A / B       move the cursor n rows up or down in its column
//   ESC [ 0 ; fg ; bg m set both colours, clearing any bold or underline left by the shell, the
//                       first time; after that
//   ESC [ fg ; bg m     both colours, or one of
//   ESC [ fg m          30-37 the PC's colours 0-7, 90-97 its bright colours 8-15
//   ESC [ bg m          40-47 the PC's background colours 0-7
//   ESC [ 0 ; 1 ; 4 ; 7 m  monochrome shading: normal, with bold (1), underline (4) and
//                       reverse (7) as the look needs
//
// Colours are always given explicitly, never as the terminal's defaults (39, 49), because the
// scene is drawn in PC colours whatever the terminal's own colour scheme. The blink bit (bit 7)
// of an attribute is ignored: the scene never uses it. Autowrap is off while the program runs
// (terminal_platform), so writing column 80 never scrolls; the cursor's column after that write
// differs between terminals, so the presenter moves it explicitly before writing again.
#include "platform/presenter.h"

#include <algorithm>
#include <cstdlib>

#include "platform/cp437.h"

namespace snug::platform {
namespace {

// ANSI colour numbers run red, green, yellow, blue ...; the PC's run blue, green, cyan, red ...
constexpr int ansi_of_pc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Cells a move may be replaced by rewriting the unchanged cells in between (when that is shorter).
constexpr int longest_fill = 8;

std::string steps(int delta, char forward, char backward) {
  const int n = std::abs(delta);
  std::string out = "\x1b[";
  if (n != 1) out += std::to_string(n);
  out += delta > 0 ? forward : backward;
  return out;
}

// Monochrome looks. Without colour a cell has two shades, lit and dark, and the scene must keep
// its shape in them: every cell that shows something in colour shows something without. A cell
// shows its glyph's strokes in the foreground colour and the rest in the background colour, and
// the lighter of the two is the lit one: text lighter than its background is normal, text darker
// than its background is reverse, and a cell that shows one colour only (a space, a full block, a
// glyph in its own background's colour) is a lit or dark space. The bright colours are bold,
// except dark grey, which would otherwise be no darker than light grey; blue on black is
// underlined, as the monochrome adapter shows it.
constexpr int look_bright = 1, look_underline = 2, look_reverse = 4, look_blank = 8;
constexpr int mono_pen_base = 0x100;  // keeps monochrome pens apart from colour attributes

// How light each PC colour looks: the luma of its usual shade, from 0 (black) to 255 (white).
constexpr int lightness[16] = {0,  19,  100, 119, 51,  70,  101, 170,
                               85, 113, 180, 200, 136, 155, 235, 255};

constexpr uint8_t full_block = 0xDB;
// The glyphs without strokes: the null character, the space and the no-break space.
bool has_strokes(uint8_t character) {
  return character != 0x00 && character != ' ' && character != 0xFF;
}

int mono_look(uint8_t character, uint8_t attribute) {
  const int foreground = attribute & 0x0F, background = (attribute >> 4) & 0x07;
  const int bright = (attribute & 0x08) && foreground != 8 ? look_bright : 0;
  if (!has_strokes(character) || foreground == background)
    return background == 0 ? look_blank : look_reverse | look_blank;
  if (character == full_block) return foreground == 0 ? look_blank : bright;
  if (lightness[foreground] < lightness[background]) return look_reverse | bright;
  return bright | ((foreground & 0x07) == 1 && background == 0 ? look_underline : 0);
}

std::string colour_sgr(int from, uint8_t attribute) {
  const int foreground = attribute & 0x0F, background = (attribute >> 4) & 0x07;
  const std::string fg = std::to_string(foreground < 8 ? 30 + ansi_of_pc[foreground]
                                                       : 90 + ansi_of_pc[foreground - 8]);
  const std::string bg = std::to_string(40 + ansi_of_pc[background]);
  if (from < 0) return "\x1b[0;" + fg + ";" + bg + "m";
  const bool fg_differs = (from & 0x0F) != foreground;
  const bool bg_differs = ((from >> 4) & 0x07) != background;
  if (fg_differs && bg_differs) return "\x1b[" + fg + ";" + bg + "m";
  if (fg_differs) return "\x1b[" + fg + "m";
  if (bg_differs) return "\x1b[" + bg + "m";
  return "";
}

std::string mono_sgr(int look) {
  std::string out = "\x1b[0";
  if (look & look_bright) out += ";1";
  if (look & look_underline) out += ";4";
  if (look & look_reverse) out += ";7";
  return out + "m";
}

}  // namespace

Presenter::Presenter(Shading shading, int rows) : shading_(shading) { set_rows(rows); }

void Presenter::set_rows(int rows) {
  rows_ = std::clamp(rows, 1, screen_rows);
  forget();
}

void Presenter::forget() { known_ = false; }

void Presenter::append_cell(std::string& out, Pen& pen, uint8_t character,
                            uint8_t attribute) const {
  if (shading_ == Shading::colour) {
    const Pen wanted = attribute & 0x7F;
    if (pen != wanted) out += colour_sgr(pen, attribute);
    pen = wanted;
    append_cp437_glyph(out, character);
    return;
  }
  const int look = mono_look(character, attribute);
  const Pen wanted = mono_pen_base | (look & ~look_blank);
  if (pen != wanted) out += mono_sgr(look);
  pen = wanted;
  append_cp437_glyph(out, (look & look_blank) ? uint8_t(' ') : character);
}

std::string Presenter::cursor_move(const Position& from, const Position& to) {
  std::string absolute = "\x1b[";
  if (to.row != 1 || to.column != 1) absolute += std::to_string(to.row);
  if (to.column != 1) absolute += ";" + std::to_string(to.column);
  absolute += 'H';
  if (from.column == 0) return absolute;
  std::string relative;
  if (from.row == to.row)
    relative = steps(to.column - from.column, 'C', 'D');
  else if (from.column == to.column)
    relative = steps(to.row - from.row, 'B', 'A');
  else
    return absolute;
  return relative.size() < absolute.size() ? relative : absolute;
}

std::string Presenter::update(const ScreenCells& cells, int cursor_column, int cursor_row) {
  const Position target{std::clamp(cursor_column, 1, screen_columns),
                        std::clamp(cursor_row, 1, rows_)};
  const bool redrawing = !known_;
  if (redrawing) {
    cursor_ = {};
    pen_ = -1;
  }
  std::string body;
  int moves = 0, writes = 0;
  for (int row = 1; row <= rows_; ++row) {
    for (int column = 1; column <= screen_columns; ++column) {
      const size_t at = cell_offset(column, row);
      if (!redrawing && front_[at] == cells[at] && front_[at + 1] == cells[at + 1]) continue;
      const Position here{column, row};
      if (cursor_ != here) {
        const std::string move = cursor_move(cursor_, here);
        // A short gap on the same row may be cheaper to write over than to jump: the cells in it
        // are unchanged, so writing them again shows the same.
        std::string fill;
        Pen fill_pen = pen_;
        if (cursor_.row == row && cursor_.column < column &&
            column - cursor_.column <= longest_fill) {
          for (int c = cursor_.column; c < column; ++c) {
            const size_t gap = cell_offset(c, row);
            append_cell(fill, fill_pen, cells[gap], cells[gap + 1]);
          }
        }
        if (!fill.empty() && fill.size() < move.size()) {
          body += fill;
          pen_ = fill_pen;
        } else {
          body += move;
          ++moves;
        }
      }
      append_cell(body, pen_, cells[at], cells[at + 1]);
      ++writes;
      front_[at] = cells[at];
      front_[at + 1] = cells[at + 1];
      // After the last column the cursor's place depends on the terminal: count it as unknown.
      cursor_ = column < screen_columns ? Position{column + 1, row} : Position{};
    }
  }
  if (cursor_ != target) {
    body += cursor_move(cursor_, target);
    ++moves;
    cursor_ = target;
  }
  known_ = true;

  // A run of cells that ends where the cursor belongs needs no hiding: the cursor moves along with
  // the text, as it does when someone types.
  const bool hide = writes > 0 && moves > 0;
  std::string out;
  if (hide) out += "\x1b[?25l";
  if (redrawing) out += "\x1b[0m\x1b[2J";
  out += body;
  if (hide) out += "\x1b[?25h";
  return out;
}

std::string Presenter::redraw(const ScreenCells& cells, int cursor_column, int cursor_row) {
  forget();
  return update(cells, cursor_column, cursor_row);
}

}  // namespace snug::platform
