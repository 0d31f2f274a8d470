// Rufus's own script, snugchat.dat: loaded as the conversation will see it, it holds what its
// author meant, and every rule can fire.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/state.h"
#include "engine/rule_matching.h"
#include "lifecycle/run_program.h"
#include "script/loader.h"
#include "support/test_support.h"

#include <algorithm>
#include <regex>
#include <sstream>

namespace snug::testing {
namespace {

using Role = script::LoadObserver::Role;

struct RoleLog : script::LoadObserver {
  std::vector<std::pair<script::ScriptLine, Role>> lines;
  bool hit_rule_limit = false;
  void line_read(const script::ScriptLine& line, Role role) override { lines.emplace_back(line, role); }
  void rule_limit_reached(int) override { hit_rule_limit = true; }
};

class BundledScript : public ::testing::Test {
 protected:
  RoleLog log;
  void SetUp() override {
    reset_state();
    state().clock_time.hour = 20;
    auto reader = script::ScriptReader::open(SNUGCHAT_SOURCE_DIR "/snugchat.dat");
    ASSERT_TRUE(reader);
    script::set_load_observer(&log);
    script::load_greetings(*reader);
    script::load_rules(*reader);
    script::set_load_observer(nullptr);
  }
  // Every text Rufus can say, as stored: what prev_line can hold for the context test.
  std::vector<std::string> stored_lines() const {
    std::vector<std::string> out = {lifecycle::goodbye_line, lifecycle::close_bar_line};
    const auto add = [&](const std::vector<Slot>& slots) {
      for (const Slot& s : slots)
        if (s) out.push_back(s->text.substr(0, prev_line_keep));
    };
    add(state().greetings);
    add(state().nomatch);
    for (int i = 0; i < state().rule_count; ++i) add(state().rules[size_t(i)].response);
    return out;
  }
};

TEST_F(BundledScript, LoadsWithTheIntendedNumbers) {
  const State& s = state();
  EXPECT_EQ(s.greeting_count, 14);
  EXPECT_EQ(s.nomatch_count, 60);
  EXPECT_GE(s.rule_count, 250);
  EXPECT_LE(s.rule_count, 300);
  // The table may be full, as long as the loader, stopping at its last slot, has read the whole
  // file: a rule past the limit would never load.
  if (log.hit_rule_limit) {
    ASSERT_FALSE(log.lines.empty());
    const std::string file = read_file(SNUGCHAT_SOURCE_DIR "/snugchat.dat");
    EXPECT_EQ(log.lines.back().first.number, std::count(file.begin(), file.end(), '\n'));
  }
  int with_context = 0;
  for (int i = 0; i < s.rule_count; ++i) with_context += s.rules[size_t(i)].context.has_value();
  // Most of Rufus's questions have follow-ups of their own; questions asked of a patron who had
  // just answered them ("Pint or a half?" after "a pint of bitter") were dropped with theirs.
  EXPECT_GE(with_context, 55);
  // Within the capacities, so every line is where a program with fixed tables would put it.
  EXPECT_LE(s.greeting_count, greeting_capacity);
  EXPECT_LE(s.nomatch_count, nomatch_capacity - 1);
  for (int i = 0; i < s.rule_count; ++i) {
    EXPECT_EQ(s.rules[size_t(i)].alias.size(), size_t(alias_capacity)) << "rule at line " << s.rules[size_t(i)].line;
    EXPECT_EQ(s.rules[size_t(i)].response.size(), size_t(response_capacity));
  }
}

TEST_F(BundledScript, HasNoneOfTheLayoutPitfalls) {
  for (const auto& [line, role] : log.lines) {
    const std::string where = "snugchat.dat:" + std::to_string(line.number) + ": " + line.text;
    // No empty slots: no comment line inside a counted list.
    EXPECT_NE(role, Role::empty_slot) << where;
    // Nothing but aliases between a phrase and its count.
    EXPECT_NE(role, Role::ignored_attribute) << where;
    // Every count line is a plain number, and every phrase is a real trigger line.
    // A trigger meant to be empty is written as "" so that it reads as meant.
    if (role == Role::answer_count || role == Role::greeting_count || role == Role::nomatch_count) {
      EXPECT_THAT(line.text, ::testing::MatchesRegex("[0-9]+\n?")) << where;
    }
    if (role == Role::phrase) {
      EXPECT_THAT(line.text, ::testing::Not(::testing::MatchesRegex("[0-9]*"))) << where;
    }
  }
  // The file ends with a line feed, so its last line keeps its last character.
  const std::string bytes = read_file(SNUGCHAT_SOURCE_DIR "/snugchat.dat");
  EXPECT_EQ(bytes.back(), '\n');
  for (unsigned char c : bytes) ASSERT_TRUE(c == '\n' || (c >= 32 && c < 127)) << int(c);
}

TEST_F(BundledScript, EveryRuleCanFire) {
  const auto lines = stored_lines();
  const State& s = state();
  for (int i = 0; i < s.rule_count; ++i) {
    const Rule& rule = s.rules[size_t(i)];
    const std::string where = "rule at snugchat.dat:" + std::to_string(rule.line);
    EXPECT_FALSE(engine::rule_exhausted(int16_t(i))) << where;
    const auto triggers_in_capitals = [](const std::string& t) {
      return std::none_of(t.begin(), t.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    };
    EXPECT_TRUE(triggers_in_capitals(rule.phrase.text)) << where << ": " << rule.phrase.text;
    for (const Slot& alias : rule.alias)
      if (alias) {
        EXPECT_TRUE(triggers_in_capitals(alias->text)) << where << ": " << alias->text;
      }
    // An empty trigger fires on every line, so it only makes sense after a context.
    if (rule.phrase.text.empty()) {
      EXPECT_TRUE(rule.context) << where;
    }
    if (rule.context) {
      const bool reachable = std::any_of(lines.begin(), lines.end(), [&](const std::string& said) {
        return engine::context_matches(rule.context->text, said);
      });
      EXPECT_TRUE(reachable) << where << ": no line of Rufus's leaves \"" << rule.context->text << "\"";
    }
  }
}

}  // namespace
}  // namespace snug::testing

namespace snug::testing {
namespace {

// A short conversation with Rufus in line mode, the trace telling which rule answered each line
// and what the conversation object became. The assertions hold whichever answers the shuffles
// put first.
struct Traced {
  int rule_line = 0;  // 0: a fallback answered
  std::string trigger, object;
};

Traced parse_trace(const std::string& line) {
  static const std::regex rule(R"re(rule at line (\d+) fired on (?:its phrase|an alias) "([^"]*)")re");
  static const std::regex object(R"re(object "([^"]*)"$)re");
  Traced t;
  std::smatch m;
  if (std::regex_search(line, m, rule)) {
    t.rule_line = std::stoi(m[1]);
    t.trigger = m[2];
  }
  if (std::regex_search(line, m, object)) t.object = m[1];
  return t;
}

TEST_F(BundledScript, AConversationFollowsUpPicksUpWordsAndTracksTheObject) {
  TempDir dir;
  write_file(dir / "snugchat.dat", read_file(SNUGCHAT_SOURCE_DIR "/snugchat.dat"));
  const RunResult r = run_snugchat(dir.path(), "--seed 5 --trace",
                                   "my name is Bob\n"
                                   "knock knock\n"
                                   "Lettuce\n"
                                   "lettuce in, it's cold out here\n"
                                   "bye\n");
  ASSERT_EQ(r.status, 0);
  std::vector<std::string> said;
  std::vector<Traced> traced;
  std::istringstream out(r.out), err(r.err);
  for (std::string line; std::getline(out, line);) {
    if (line.starts_with("\r")) line.erase(0, 1);  // the loading message ends in one
    if (line.starts_with("RUFUS> ")) said.push_back(line.substr(7));
  }
  for (std::string line; std::getline(err, line);)
    if (line.starts_with("trace: ")) traced.push_back(parse_trace(line));
  ASSERT_EQ(said.size(), 6u);  // the greeting, four answers, the goodbye
  ASSERT_EQ(traced.size(), 4u);

  const auto rule_at = [](int line) -> const Rule* {
    for (int i = 0; i < state().rule_count; ++i)
      if (state().rules[size_t(i)].line == line) return &state().rules[size_t(i)];
    return nullptr;
  };
  // "*next*" takes the word after the trigger, and the name ends the answer, so whatever the
  // patron typed after it reads as the end of the sentence.
  EXPECT_EQ(traced[0].trigger, "MY NAME IS");
  EXPECT_THAT(said[1], ::testing::EndsWith("Bob"));
  EXPECT_FALSE(traced[0].object.empty());
  // The patron's knock-knock joke: Rufus asks who is there, and each answer goes to the rule
  // whose context is the line he has just said; with the empty trigger "*next*" is the patron's
  // first word.
  EXPECT_THAT(said[2], ::testing::StartsWith("Who's there?"));
  for (int k : {2, 3}) {
    const Rule* follow_up = rule_at(traced[size_t(k)].rule_line);
    ASSERT_TRUE(follow_up) << "a fallback answered " << said[size_t(k)];
    ASSERT_TRUE(follow_up->context);
    EXPECT_TRUE(engine::context_matches(follow_up->context->text, said[size_t(k)])) << said[size_t(k)];
    EXPECT_EQ(follow_up->phrase.text, "");
  }
  EXPECT_THAT(said[3], ::testing::HasSubstr("Lettuce who?"));
  // The object follows Rufus: his last line's first word outside the word tables.
  EXPECT_NE(traced[3].object, traced[0].object);
}

}  // namespace
}  // namespace snug::testing
