#include "script/load_markers.h"

#include <string_view>

namespace snug::script {

namespace {

std::string_view part_of_day(int hour, bool capitals) {
  if (hour < 12) return capitals ? "MORNING" : "morning";
  if (hour < 18) return capitals ? "AFTERNOON" : "afternoon";
  return capitals ? "EVENING" : "evening";
}

// Exactly the marker at the position; a comparison that runs into the end of the line fails.
bool at(const Text& line, size_t position, std::string_view marker) {
  return std::string_view(line).substr(position).starts_with(marker);
}

}  // namespace

void expand_load_markers(Text& line, int hour) {
  // Every marker begins with an asterisk: only those places are looked at.
  for (size_t position = line.find('*'); position != Text::npos;
       position = line.find('*', position)) {
    if (starts_with_ignoring_case(std::string_view(line).substr(position), "*LF*")) {
      // Line feed then carriage return: the typing starts a new row and returns to its start.
      line.replace(position, 4, "\n\r");
      position += 2;
    } else if (at(line, position, "*TIMEOFDAY*") || at(line, position, "*timeofday*")) {
      const std::string_view word = part_of_day(hour, line[position + 1] == 'T');
      line.replace(position, 11, word);
      position += word.size();
    } else {
      ++position;
    }
  }
}

}  // namespace snug::script
