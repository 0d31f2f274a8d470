/*
 * Drives the conversation: a greeting, then one exchange for each line read, until an exit word or
 * a used-up fallback list ends it. An exchange looks for a rule that matches the line and takes
 * that rule's highest filled answer, or the highest filled fallback when no rule matches. The slot
 * taken is emptied in the shared state, so the stock of answers shrinks as the talk goes on.
 */
#include "engine/chat.h"

#include <algorithm>

#include "common/random_index.h"
#include "common/transcript.h"
#include "engine/render_line.h"
#include "engine/rule_matching.h"

namespace snug::engine {

namespace {

constexpr size_t input_limit = 999;

// The highest filled slot from `top` down, or -1. `known_top` bounds it from above: slots are only
// ever emptied, so once the highest filled slot is taken nothing above it is searched again, and
// taking an answer costs constant time however long the list.
int highest_filled(const std::vector<Slot>& slots, int top, int& known_top) {
  top = std::min({top, known_top, int(slots.size()) - 1});
  int i = top;
  while (i >= 0 && !slots[size_t(i)]) --i;
  // With five filled slots the first call returns 4 and leaves 3 here, where the next search
  // starts. A used-up list gives -1, then lower numbers on later calls, so test for below zero.
  known_top = i - 1;
  return i;
}

}  // namespace

void say(console::ChatConsole& io, const Text& line) {
  io.say(line, [&io](const Text& stored) {
    return render_line(stored, [&io] { return io.platform().now().time; });
  });
}

bool is_exit_word(const Text& line) {
  return equals_ignoring_case(line, "BYE") || equals_ignoring_case(line, "QUIT") ||
         equals_ignoring_case(line, "EXIT");
}

const Slot* choose_greeting() {
  const State& s = state();
  const int32_t g = random_index(s.greeting_count);
  if (s.greeting_count <= 0) return nullptr;
  if (g < int32_t(s.greetings.size()) && s.greetings[size_t(g)]) return &s.greetings[size_t(g)];
  // The draw hit an empty slot or one past the list, so a second draw picks among the filled
  // greetings only.
  std::vector<const Slot*> filled;
  for (int i = 0; i < s.greeting_count && i < int(s.greetings.size()); ++i)
    if (s.greetings[size_t(i)]) filled.push_back(&s.greetings[size_t(i)]);
  if (filled.empty()) return nullptr;
  return filled[size_t(random_index(int32_t(filled.size())))];
}

std::optional<Ending> exchange(console::ChatConsole& io, Text input_line, ChatObserver* observer) {
  State& s = state();
  if (input_line.size() > input_limit) input_line.resize(input_limit);
  // Tested before the space is appended, since the comparison is with the whole line.
  if (is_exit_word(input_line)) return Ending::goodbye;
  input_line += ' ';
  write_user_record(input_line);
  s.user_line = input_line;
  s.work_line = input_line;
  // Only this copy is upper-cased for matching; work_line keeps the user's own case. Both have the
  // same length, so the match position also cuts the keyword out of work_line.
  for (char& c : input_line) c = upper_ascii(c);

  if (const auto match = choose_rule(input_line)) {
    s.keyword = s.work_line.substr(match->position, match->trigger->text.size());
    if (observer) observer->rule_fired(match->rule, *match->trigger);
    std::vector<Slot>& answers = s.rules[size_t(match->rule)].response;
    const int slot = highest_filled(answers, int(answers.size()) - 1,
                                    s.rules[size_t(match->rule)].answers_top);
    // Copied out first, because emptying the slot destroys its text.
    const Text answer = answers[size_t(slot)]->text;
    answers[size_t(slot)].reset();
    say(io, answer);
  } else {
    const int slot = highest_filled(s.nomatch, s.nomatch_count, s.nomatch_top);
    if (slot < 0) {
      if (observer) observer->bar_closing();
      return Ending::close_bar;
    }
    if (observer) observer->fallback_used(slot, *s.nomatch[size_t(slot)]);
    const Text answer = s.nomatch[size_t(slot)]->text;
    s.nomatch[size_t(slot)].reset();
    say(io, answer);
  }
  if (observer) observer->answered();
  return std::nullopt;
}

Ending chat(console::ChatConsole& io, ChatObserver* observer) {
  if (const Slot* greeting = choose_greeting()) say(io, (*greeting)->text);

  Text input_line;
  for (;;) {
    input_line.assign(1, ' ');  // the editor starts from a single space
    io.read_line(input_line);
    if (const auto ending = exchange(io, input_line, observer)) return *ending;
  }
}

}  // namespace snug::engine
