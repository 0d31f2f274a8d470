/*
 * Runs the contraction rows over the line in table order, then seeks the object in the rewritten
 * text.
 */
#include "analysis/analyse_line.h"

#include "analysis/contractions.h"
#include "analysis/object_extraction.h"
#include "analysis/text_operations.h"

namespace snug::analysis {

void analyse_line(Text& line, Text& object) {
  for (const Contraction& row : contractions) replace_all(line, row.search, row.replacement);
  find_object(line, object);
}

}  // namespace snug::analysis
