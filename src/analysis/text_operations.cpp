#include "analysis/text_operations.h"

#include <algorithm>

namespace snug::analysis {

void shift_text(Text& text, size_t position, int count) {
  position = std::min(position, text.size());
  if (count > 0) {
    const size_t old_size = text.size();
    const size_t gap = size_t(count);
    text.insert(position, gap, ' ');
    // The gap keeps the characters that stood there before the move, as a byte move inside a
    // buffer would leave them; only gap places past the old end, which held no character, are
    // spaces.
    for (size_t i = 0; i < gap && position + i < old_size; ++i)
      text[position + i] = text[position + gap + i];
  } else if (count < 0) {
    // Closing a gap that reaches past the end simply cuts the text at the position.
    const size_t gap = std::min(size_t(-int64_t(count)), text.size() - position);
    text.erase(position, gap);
  }
}

void insert_text(Text& text, size_t position, std::string_view inserted) {
  position = std::min(position, text.size());
  shift_text(text, position, int(inserted.size()));
  std::copy(inserted.begin(), inserted.end(), text.begin() + position);
}

void replace_all(Text& line, std::string_view search, std::string_view replacement) {
  // An empty search text is found everywhere, so the loop below would never end.
  if (search.empty()) return;
  // Each search starts again at the start of the line, so text that a replacement brings together
  // with what stood before it can be found again; the contraction rows are written so that this
  // ends (each replacement removes a character that its search text needs).
  for (size_t at = line.find(search); at != Text::npos; at = line.find(search)) {
    shift_text(line, at, -int(search.size()));
    insert_text(line, at, replacement);
  }
}

}  // namespace snug::analysis
