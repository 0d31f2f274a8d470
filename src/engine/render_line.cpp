/*
 * Takes a stored line through the shared work_line, in an order where each step needs what the one
 * before left.
 */
#include "engine/render_line.h"

#include "analysis/analyse_line.h"
#include "common/transcript.h"
#include "engine/run_time_markers.h"

namespace snug::engine {

Text render_line(const Text& line, const std::function<ClockTime()>& read_clock) {
  State& s = state();
  s.prev_line = line.substr(0, prev_line_keep);
  if (s.object.empty()) s.object = "that";
  expand_markers(line, read_clock);
  expand_late_markers();
  write_bot_record(s.bot_name, s.work_line);
  const Text expanded = s.work_line;
  // Set only after expansion, because "*LAST*" has to find the previous line here.
  s.last_line = expanded.substr(0, last_line_keep);
  analysis::analyse_line(s.work_line, s.object);
  s.work_line = expanded;  // the analysis rewrote the line for itself only
  return s.work_line;
}

}  // namespace snug::engine
