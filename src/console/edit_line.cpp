#include "console/edit_line.h"

namespace snug::console {

int16_t edit_line(platform::Console& console, Text& buffer, uint16_t limit) {
  const int start_x = console.wherex(), start_y = console.wherey();
  // `text` may run past `length`: each Delete leaves a blank at its end, which redraws print and
  // the finished line drops.
  Text text = buffer;
  size_t length = text.size();
  size_t position = 0;

  const auto redraw = [&](bool blank_after) {
    console.gotoxy(start_x, start_y);
    console.cputs(text);
    if (blank_after) console.putch(' ');
  };
  const auto place_cursor = [&] { console.gotoxy(start_x + int(position), start_y); };
  const auto finish = [&](int16_t key) {
    text.resize(length);
    buffer = text;
    return key;
  };

  console.cputs(text);
  console.gotoxy(start_x, start_y);

  for (;;) {
    const int key = console.getch();
    if (key == key_enter || key == key_escape) return finish(int16_t(key));
    if (key == key_backspace) {
      if (position == 0) continue;
      text.erase(position - 1, 1);
      --length;
      --position;
      redraw(true);
      // Just after the text: the cell the blank covered. Beyond the window's edge the console
      // ignores the move.
      console.gotoxy(console.wherex() - 1, console.wherey());
      continue;
    }
    if (key >= 32) {
      if (position == limit) return finish(key_enter);
      if (position < text.size())
        text[position] = char(key);
      else
        text += char(key);
      if (++position > length) {
        length = position;
        text.resize(length);
      }
      redraw(false);
      place_cursor();
      continue;
    }
    if (key != 0) continue;  // other control keys do nothing

    switch (console.getch()) {
      case key_home:
        position = 0;
        break;
      case key_end:
        position = length;
        break;
      case key_left:
        if (position > 0) --position;
        break;
      case key_right:
        if (position < length) ++position;
        break;
      case key_delete:
        if (position < length) {
          text.erase(position, 1);
          text += ' ';
          --length;
          redraw(true);
          if (position > 0 && position == length) --position;
        }
        break;
      default:
        break;
    }
    place_cursor();
  }
}

}  // namespace snug::console
