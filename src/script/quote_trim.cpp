/*
 * Trims quotes in place; each pass drops at least one, so the loop ends.
 */
#include "script/quote_trim.h"

namespace snug::script {

void trim_quotes(Text& text) {
  for (size_t quote = text.find('"'); quote != Text::npos; quote = text.find('"')) {
    if (quote == 0)
      text.erase(0, 1);
    else
      text.resize(quote);
  }
}

}  // namespace snug::script
