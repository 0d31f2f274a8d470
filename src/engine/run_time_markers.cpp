/*
 * Fills markers by plain text replacement in the shared work_line. expand_markers must run first,
 * since it copies the stored line in; expand_late_markers goes on with what it finds there. The
 * order of the calls also decides what inserted text can do: it is still searched for the markers
 * that come later, but not for its own or earlier ones.
 */
#include "engine/run_time_markers.h"

#include <cstdio>

namespace snug::engine {

namespace {

Text capitalised(const Text& text) {
  Text out = text;
  if (!out.empty()) out[0] = upper_ascii(out[0]);
  return out;
}

}  // namespace

void replace_marker(Text& line, std::string_view marker, const std::function<Text()>& replacement) {
  size_t from = 0;
  for (size_t at = line.find(marker); at != Text::npos; at = line.find(marker, from)) {
    const Text inserted = replacement();
    line.replace(at, marker.size(), inserted);
    // Everything before the inserted text was searched already and held no marker, so going on
    // after it finds what a search from the start would, unless the inserted text itself forms
    // the marker again.
    from = at + inserted.size();
  }
}

Text next_word(const Text& user_line, const Text& keyword) {
  size_t at = user_line.find(keyword);
  if (at == Text::npos) return {};
  at += keyword.size();
  while (at < user_line.size() && uint8_t(user_line[at]) >= 1 && uint8_t(user_line[at]) <= 32) ++at;
  size_t end = at;
  while (end < user_line.size() && uint8_t(user_line[end]) > 32) ++end;
  return user_line.substr(at, end - at);
}

void expand_markers(const Text& line, const std::function<ClockTime()>& read_clock) {
  State& s = state();
  s.work_line = line;
  replace_marker(s.work_line, "*keyword*", [&] { return s.keyword; });
  replace_marker(s.work_line, "*KEYWORD*", [&] { return upper_copy(s.keyword); });
  replace_marker(s.work_line, "*object*", [&] { return s.object; });
  replace_marker(s.work_line, "*OBJECT*", [&] { return upper_copy(s.object); });
  replace_marker(s.work_line, "*Keyword*", [&] { return capitalised(s.keyword); });
  replace_marker(s.work_line, "*Object*", [&] { return capitalised(s.object); });
  replace_marker(s.work_line, "*TIME*", [&] {
    s.clock_time = read_clock();
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", s.clock_time.hour, s.clock_time.minute);
    return Text(text);
  });
}

void expand_late_markers() {
  State& s = state();
  replace_marker(s.work_line, "*next*", [&] { return next_word(s.user_line, s.keyword); });
  replace_marker(s.work_line, "*USER*", [] { return Text("my friend"); });
  replace_marker(s.work_line, "*user*", [] { return Text("my friend"); });
  replace_marker(s.work_line, "*LAST*", [&] { return s.last_line; });
}

}  // namespace snug::engine
