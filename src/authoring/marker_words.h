// Words between asterisks in Rufus's lines that look like markers but are none, so they would be
// shown as written: "*Time*", "*nxet*", "*TimeOfDay*".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace snug::authoring {

struct MarkerSlip {
  std::string word;            // as written, asterisks included
  std::string suggestion;      // the marker or markers it resembles, e.g. "*TIME*"
  bool alias_keyword = false;  // "*ALIAS*", which means something only on an attribute line
};

// The marker-like words of one spoken line (a greeting, fallback or answer as written in the
// script, before the load-time markers are replaced).
std::vector<MarkerSlip> marker_slips(std::string_view line);

}  // namespace snug::authoring
