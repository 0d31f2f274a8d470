// Brings a terminal's screen up to date with the screen cells: it remembers what the terminal
// shows (the front buffer) and, given the cells as the program has left them (the back buffer),
// produces the bytes that change only the cells that differ. The escape sequences it may send are
// listed at the top of presenter.cpp.
#pragma once

#include <string>

#include "platform/screen_cells.h"

namespace snug::platform {

// How attributes reach the terminal: as the 16 PC colours, or in the two shades of a terminal
// without colour (normal, bold, underlined, reverse), for such terminals and for NO_COLOR.
enum class Shading { colour, monochrome };

class Presenter {
 public:
  // `rows`: how many screen rows the terminal shows, 25, or 24 on a 24-row terminal, where the
  // last row is left out. The scene sits at the terminal's top-left corner.
  Presenter(Shading shading, int rows);

  Shading shading() const { return shading_; }
  int rows() const { return rows_; }
  // Changes the number of rows shown; the terminal's contents count as unknown afterwards.
  void set_rows(int rows);

  // The terminal's contents, cursor and colours are unknown (it was resized, continued after a
  // stop, or written by someone else): the next update clears it and draws every cell.
  void forget();

  // The bytes that make the terminal show `cells` with its cursor at (cursor_column, cursor_row),
  // 1-based screen coordinates; the presenter then takes it that the terminal shows them.
  std::string update(const ScreenCells& cells, int cursor_column, int cursor_row);
  // The same after forget(): every cell drawn afresh.
  std::string redraw(const ScreenCells& cells, int cursor_column, int cursor_row);

 private:
  struct Position {
    int column = 0, row = 0;  // 0: unknown
    bool operator==(const Position&) const = default;
  };

  // What the terminal's current rendition shows: an attribute byte's colours (colour shading) or
  // a monochrome look; -1 when unknown.
  using Pen = int;

  // The shortest sequence that moves the cursor from `from` (possibly unknown) to `to`.
  static std::string cursor_move(const Position& from, const Position& to);
  void append_cell(std::string& out, Pen& pen, uint8_t character, uint8_t attribute) const;

  Shading shading_;
  int rows_;
  bool known_ = false;   // front_, cursor_ and pen_ describe the terminal
  ScreenCells front_{};  // what the terminal shows
  Position cursor_;      // where the terminal's cursor stands
  Pen pen_ = -1;
};

}  // namespace snug::platform
