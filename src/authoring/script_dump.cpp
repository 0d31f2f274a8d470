/*
 * Loads a script for a given hour and writes its tables as plain text: greetings, then fallback
 * answers, then rules. dump_script starts from bytes in memory and run_dump from a file; both hand
 * the loaded tables to dump_loaded, which calls the section writers. Those writers only read the
 * tables, and take the order of fallbacks and answers from fallback_order and answer_order.
 */
#include "authoring/script_dump.h"

#include <ostream>

#include "authoring/loaded_script.h"
#include "authoring/readable_text.h"

namespace snug::authoring {

namespace {

// Hours below 12 are morning, 12 to 17 afternoon and the rest evening, so 20 gives "evening". This
// words the heading only; the texts were already loaded for their hour.
const char* part_of_day(int hour) {
  return hour < 12 ? "morning" : hour < 18 ? "afternoon" : "evening";
}

// "slot 3  line 12  "text"": where a text sits, where it came from, and the text itself.
void write_slot(std::ostream& out, const char* indent, const std::string& label, const Slot& slot) {
  out << indent << label;
  if (slot)
    out << "  line " << slot->line << "  " << quoted(slot->text) << "\n";
  else
    out << "  (empty)\n";
}

void write_greetings(std::ostream& out, const LoadedScript& loaded) {
  out << "Greetings: " << loaded.greeting_count << " declared; one is drawn to open with\n";
  // Stops at the smaller of the declared count and the table's size, so a large count reads no
  // slot past the end.
  for (int k = 0; k < loaded.greeting_count && k < int(loaded.greetings.size()); ++k)
    write_slot(out, "  ", "slot " + std::to_string(k), loaded.greetings[size_t(k)]);
}

void write_fallbacks(std::ostream& out, const LoadedScript& loaded) {
  out << "\nFallback answers: " << loaded.nomatch_count
      << " declared; used in this order when no rule answers\n";
  // With 1 declared and slot 1 still filled by an earlier section, slot 1 is written before slot
  // 0, and slot 0 is written even when empty.
  for (int k : fallback_order(loaded)) {
    const Slot& slot = loaded.nomatch[size_t(k)];
    // The slot at nomatch_count is only where the search starts; it holds a line only when an
    // earlier, longer fallback section left one there.
    if (!slot && k >= loaded.nomatch_count) continue;
    write_slot(out, "  ", "slot " + std::to_string(k), slot);
  }
}

void write_rule(std::ostream& out, const Rule& rule, int number) {
  out << "\nRule " << number << "  line " << rule.line << "\n";
  if (rule.context)
    out << "  context  line " << rule.context->line << "  " << quoted(rule.context->text) << "\n";
  else
    out << "  context  (none: any previous line)\n";
  out << "  phrase   line " << rule.phrase.line << "  " << quoted(rule.phrase.text) << "\n";
  // Empty aliases are left out but k keeps counting, so the printed number is the alias's slot and
  // numbers may have gaps.
  for (size_t k = 0; k < rule.alias.size(); ++k)
    if (const Slot& alias = rule.alias[k])
      out << "  alias " << k << "  line " << alias->line << "  " << quoted(alias->text) << "\n";
  const std::vector<int> order = answer_order(rule);
  if (!rule.response[0])
    out << "  answers  none given: slot 0 is empty, so the rule never fires\n";
  else
    out << "  answers, in the order given:\n";
  for (int k : order)
    write_slot(out, "    ", "slot " + std::to_string(k), rule.response[size_t(k)]);
}

}  // namespace

namespace {

// The hour must be the one the tables were loaded with, since the heading names it.
void dump_loaded(const LoadedScript& loaded, int hour, std::ostream& out) {
  out << "As loaded in the " << part_of_day(hour)
      << "; the shuffles are the same on every run.\n\n";
  write_greetings(out, loaded);
  write_fallbacks(out, loaded);
  out << "\nRules: " << loaded.rule_count << ", tried in this order\n";
  for (int k = 0; k < loaded.rule_count; ++k) write_rule(out, loaded.rules[size_t(k)], k + 1);
}

}  // namespace

void dump_script(const std::string& bytes, int hour, std::ostream& out) {
  dump_loaded(load_script(bytes, hour, nullptr), hour, out);
}

int run_dump(const std::string& path, int hour, std::ostream& out, std::ostream& err) {
  std::string error;
  // Read as a stream, as the conversation reads it: memory follows what the tables hold.
  auto reader = script::ScriptReader::open(path, error);
  // Nothing has gone to `out` yet, so a failed open leaves it without half a dump.
  if (!reader) {
    err << "snugchat: cannot read " << path << ": " << error << "\n";
    return 2;
  }
  dump_loaded(load_script(*reader, hour, nullptr), hour, out);
  return 0;
}

}  // namespace snug::authoring
