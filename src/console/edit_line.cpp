#include "console/edit_line.h"

#include "console/edit_line_view.h"

namespace snug::console {

int16_t edit_line(platform::Console& console, Text& buffer, uint16_t limit) {
  EditLineView view(console);
  // `text` may run past `length`: each Delete leaves a blank at its end, which the screen shows
  // and the finished line drops.
  Text text = buffer;
  size_t length = text.size();
  size_t position = 0;

  // The cursor goes to the end of the line, so that what the caller writes next comes below all
  // of it.
  const auto finish = [&](int16_t key) {
    view.show(text, length);
    text.resize(length);
    buffer = text;
    return key;
  };

  view.show(text, position);
  for (;;) {
    const int key = console.getch();
    if (key == key_enter || key == key_escape) return finish(int16_t(key));
    if (key == key_backspace) {
      if (position > 0) {
        text.erase(position - 1, 1);
        --length;
        --position;
      }
    } else if (key >= 32) {
      if (position == limit) return finish(key_enter);
      if (position < text.size())
        text[position] = char(key);  // overwrites: there is no insert mode
      else
        text += char(key);
      if (++position > length) {
        length = position;
        text.resize(length);
      }
    } else if (key == 0) {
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
            if (position > 0 && position == length) --position;
          }
          break;
        default:
          break;
      }
    }
    // Other control keys change nothing. After every key the whole line is drawn again and the
    // cursor stands where the next key goes.
    view.show(text, position);
  }
}

}  // namespace snug::console
