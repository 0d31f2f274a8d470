/*
 * Gathers the script checks into one ordered table, pairing a descriptive name and a flag with the
 * function that does the check.
 */
#include "authoring/checks/check_units.h"

namespace snug::authoring {

const std::vector<CheckUnit>& check_units() {
  // Built on the first call and kept until the program ends, so each caller gets a reference to
  // the same vector. Rows are filled by position: name, flag, function.
  static const std::vector<CheckUnit> table = {
      {"file bytes (encoding, Ctrl-Z)", false, check_file_bytes},
      {"reading out of step", false, check_reading_shifts},
      {"count lines", true, check_count_lines},
      {"fallback section", true, check_fallback_section},
      {"attribute lines", true, check_attribute_lines},
      {"marker slips", true, check_marker_slips},
      {"comments among answers", true, check_comment_slots},
      {"triggers that never fire or fire on everything", true, check_dead_triggers},
      {"triggers inside other words", true, check_triggers_inside_words},
      {"unreachable contexts", true, check_unreachable_contexts},
      {"shadowed rules", true, check_shadowed_rules},
      {"one-character and empty lines", true, check_short_lines},
      {"answers stored more than once", true, check_repeated_answers},
      {"questions nothing follows up", true, check_unanswered_questions},
      {"rule limit", false, check_rule_limit},
      {"line lengths and the last line", false, check_line_lengths},
  };
  return table;
}

}  // namespace snug::authoring
