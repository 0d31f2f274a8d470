// The fuzz targets' code paths, replayed in the ordinary test run: every seed input of our own
// corpus, the inputs that fuzzing found faults with, and what the replays themselves must see.
#include "support/fuzz_replay.h"
#include "support/fuzz_report_replay.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "common/state.h"
#include "support/headless_run.h"
#include "support/test_support.h"

namespace snug::fuzzing {
namespace {

using ::testing::IsEmpty;

std::vector<std::filesystem::path> corpus(const std::string& target) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(SNUGCHAT_SOURCE_DIR) / "fuzz" /
                                           "corpus" / target))
    if (entry.is_regular_file()) files.push_back(entry.path());
  return files;
}

std::string keys(std::initializer_list<std::string> lines) {
  std::string out;
  for (const auto& line : lines) out += line + "\r";
  return out;
}

// ---- The seed corpora ------------------------------------------------------------------------

TEST(FuzzCorpus, EverySeedScriptLoadsSanely) {
  const auto files = corpus("script_loader");
  ASSERT_FALSE(files.empty());
  for (const auto& file : files)
    EXPECT_THAT(replay_script_load(testing::read_file(file)).faults, IsEmpty()) << file;
}

TEST(FuzzCorpus, EverySeedConversationRunsSanely) {
  const auto files = corpus("conversation");
  ASSERT_FALSE(files.empty());
  for (const auto& file : files) {
    const ConversationOutcome outcome = replay_conversation(testing::read_file(file));
    EXPECT_THAT(outcome.faults, IsEmpty()) << file;
    EXPECT_TRUE(outcome.keys_ran_out || outcome.status == 0) << file;
  }
}

TEST(FuzzCorpus, EverySeedKeyInputDecodesSanely) {
  const auto files = corpus("key_decoder");
  ASSERT_FALSE(files.empty());
  for (const auto& file : files)
    EXPECT_THAT(replay_key_decoder(testing::read_file(file)).faults, IsEmpty()) << file;
}

TEST(FuzzCorpus, EverySeedScreenIsPresentedExactly) {
  const auto files = corpus("presenter");
  ASSERT_FALSE(files.empty());
  for (const auto& file : files) {
    const PresentOutcome outcome = replay_presenter(testing::read_file(file));
    EXPECT_THAT(outcome.faults, IsEmpty()) << file;
    EXPECT_GT(outcome.updates, 0) << file;
  }
}

TEST(FuzzReplay, PresenterStepsChangeCellsForgetAndSwitchRows) {
  // A first update draws the whole screen; an unchanged screen then costs nothing but the move
  // of the cursor; a forgotten terminal is drawn whole again.
  const std::string first = std::string(1, '\0') + '\x01' + std::string("\x00\x05Ax", 4) + "\x06\x01";
  const PresentOutcome once = replay_presenter(first);
  EXPECT_THAT(once.faults, IsEmpty());
  EXPECT_EQ(once.updates, 1);
  EXPECT_GT(once.bytes, 2000u);  // every cell written
  const PresentOutcome again = replay_presenter(first + std::string("\x00\x06\x01", 3));
  EXPECT_EQ(again.updates, 2);
  EXPECT_EQ(again.bytes, once.bytes);  // nothing changed, the cursor already stands there
  const PresentOutcome forgotten = replay_presenter(first + "\xff" + std::string("\x00\x06\x01", 3));
  EXPECT_THAT(forgotten.faults, IsEmpty());
  EXPECT_GT(forgotten.bytes, 2 * 2000u);
  const PresentOutcome rows = replay_presenter(first + "\xfe" + std::string("\x00\x06\x01", 3));
  EXPECT_THAT(rows.faults, IsEmpty());
  EXPECT_GT(rows.bytes, 2 * 1900u);  // a change of rows draws the screen afresh
}

// ---- What the replays see --------------------------------------------------------------------

TEST(FuzzReplay, ConversationInputSplitsAtTheFirstNul) {
  const std::string bytes = std::string("1\nHi.\n") + '\0' + char(1 | (9 << 1)) + "ab" + '\0' + "M";
  const ConversationInput input = split_conversation_input(bytes);
  EXPECT_EQ(input.script, "1\nHi.\n");
  EXPECT_TRUE(input.typing_delay);
  EXPECT_EQ(input.hour, 9);
  EXPECT_EQ(input.keys, (std::deque<int>{'a', 'b', 0, 'M'}));

  const ConversationInput script_only = split_conversation_input("1\nHi.\n");
  EXPECT_EQ(script_only.script, "1\nHi.\n");
  EXPECT_TRUE(script_only.keys.empty());
  EXPECT_EQ(split_conversation_input(std::string("x") + '\0' + char(30 << 1)).hour, 30 % 24);
}

TEST(FuzzReplay, ConversationRunsToItsEndingAndCountsTheAnswers) {
  const std::string script = "1\nEvening.\nNOMATCH\n2\nI see.\nGo on.\n\nBEER\n1\nA fine *object*.\n";
  const ConversationOutcome goodbye =
      replay_conversation(script + '\0' + char(1) + keys({"a beer", "hm", "bye"}));
  EXPECT_THAT(goodbye.faults, IsEmpty());
  EXPECT_EQ(goodbye.status, 0);
  EXPECT_FALSE(goodbye.keys_ran_out);
  EXPECT_EQ(goodbye.answers, 2);

  // Three lines and only three answers: the fourth closes the bar.
  const ConversationOutcome closed =
      replay_conversation(script + '\0' + char(0) + keys({"beer", "x", "y", "z", "never read"}));
  EXPECT_THAT(closed.faults, IsEmpty());
  EXPECT_EQ(closed.status, 0);
  EXPECT_EQ(closed.answers, 3);

  const ConversationOutcome cut = replay_conversation(script + '\0' + char(0) + "half a li");
  EXPECT_TRUE(cut.keys_ran_out);
  EXPECT_EQ(cut.answers, 0);
}

TEST(FuzzReplay, KeyDecoderInputLetsTimePassAndFeedsItsEscapeByte) {
  // Esc, then 60 ms without input: the Esc key; then an arrow sent in one write.
  EXPECT_EQ(replay_key_decoder("\x1b\xfe\x3c\x1b[D").keys, (std::vector<int>{27, 0, 75}));
  // Esc and '[' within the wait are the start of a sequence: "[A" reads as Up.
  EXPECT_EQ(replay_key_decoder("\x1b\xfe\x10[A").keys, (std::vector<int>{0, 72}));
  // 0xFE 0 is the byte 0xFE, an invalid UTF-8 lead byte, dropped; a lone Esc at the end is a key.
  EXPECT_EQ(replay_key_decoder(std::string("a\xfe") + '\0' + "b\x1b").keys,
            (std::vector<int>{'a', 'b', 27}));
}

TEST(FuzzReplay, ScriptLoadReportsTheTables) {
  const LoadOutcome outcome =
      replay_script_load("2\nA\nB\nNOMATCH\n1\nC\n\nHI\n*ALIAS* \"HO\"x\n1\nD\nX\nYO\n0\n");
  EXPECT_THAT(outcome.faults, IsEmpty());
  EXPECT_EQ(outcome.greeting_count, 2);
  EXPECT_EQ(outcome.nomatch_count, 1);
  EXPECT_EQ(outcome.rule_count, 2);
  EXPECT_EQ(state().rules[0].alias[0]->text, "HO");
}

// ---- Faults that fuzzing found --------------------------------------------------------------

// A fallback count of -6 or less: the number of swaps drawn as (random_index(count) + 5) * count
// could come out positive, and every swap then exchanged slots at indices below 0, outside the
// table (found by both the loader and the conversation targets).
TEST(FuzzFindings, ANegativeFallbackCountShufflesNothing) {
  for (int count : {-6, -7, -10, -32, -100, -1000, -32768}) {
    const std::string script =
        "0\nNOMATCH\n2\nA\nB\nNOMATCH\n" + std::to_string(count) + "\n\nHI\n1\nyes\n";
    const LoadOutcome outcome = replay_script_load(script);
    EXPECT_THAT(outcome.faults, IsEmpty()) << count;
    EXPECT_EQ(outcome.nomatch_count, count);
    EXPECT_EQ(outcome.rule_count, 1) << count;
    // The earlier section's two lines stay in slots 0 and 1, and nothing else is filled.
    const State& s = state();
    ASSERT_TRUE(s.nomatch[0] && s.nomatch[1]) << count;
    EXPECT_EQ(s.nomatch[0]->text + s.nomatch[1]->text == "AB" ||
                  s.nomatch[0]->text + s.nomatch[1]->text == "BA",
              true)
        << count;
    for (size_t i = 2; i < s.nomatch.size(); ++i) EXPECT_FALSE(s.nomatch[i]) << count << " " << i;
  }
}

TEST(FuzzFindings, ANegativeFallbackCountDrawsOnlyTheNumberOfSwaps) {
  // Like a count of 0, a negative count draws the number of swaps and makes none, so the next
  // rule's answers are shuffled by the same draws as after an empty section.
  const auto answers_after = [](const std::string& count) {
    replay_script_load("0\nNOMATCH\n" + count + "\n\nHI\n6\na\nb\nc\nd\ne\nf\n");
    std::string order;
    for (int i = 0; i < 6; ++i) order += state().rules[0].response[size_t(i)]->text;
    return order;
  };
  const std::string after_empty = answers_after("0");
  for (const char* count : {"-6", "-32", "-1000", "-16385"})
    EXPECT_EQ(answers_after(count), after_empty) << count;
}

TEST(FuzzFindings, ANegativeFallbackCountInAWholeConversation) {
  // The input the conversation target found, cut down: a fallback count that wraps to a large
  // negative number, then a rule; the run goes on to answer from the rule and then close the bar.
  const std::string script =
      "1\nEvening.\nNOMATCH\n299999999999999AS* I LOVE\n3\nYW\n\"*Keyword*\n"
      "\nI LOVE\n1\nSo *keyword* *next*.\n";
  const ConversationOutcome outcome =
      replay_conversation(script + '\0' + char(0) + keys({"I love beer", "anything"}));
  EXPECT_THAT(outcome.faults, IsEmpty());
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.answers, 1);
}

// Two "*LAST*" markers in a line doubled it each time it was said: forty exchanges asked for a
// line of 2^40 characters, and the run never ended (found by crafting the input for the
// conversation target after it had run; now last_line keeps at most 997 characters).
std::string doubling_script() {
  std::string script = "1\nx*LAST**LAST*\n\n\"\"\n20\n";
  for (int i = 0; i < 20; ++i) script += "x*LAST**LAST*\n";
  script += "NOMATCH\n100\n";
  for (int i = 0; i < 100; ++i) script += "x*LAST**LAST*\n";
  return script;
}

TEST(FuzzFindings, TwoLastMarkersNoLongerDoubleTheLineEachTime) {
  const ConversationOutcome outcome =
      replay_conversation(doubling_script() + '\0' + char(0) + std::string(40, '\r'));
  EXPECT_THAT(outcome.faults, IsEmpty());
  EXPECT_TRUE(outcome.keys_ran_out);
  EXPECT_EQ(outcome.answers, 40);
  EXPECT_EQ(state().last_line.size(), last_line_keep);
}

TEST(FuzzFindings, LastRepeatsThe997FirstCharactersAndTheLineItselfStaysWhole) {
  testing::HeadlessRun run;
  run.set_script(doubling_script());
  for (int i = 0; i < 12; ++i) run.type_lines({""});
  run.run();
  // Line n is "x" and line n-1 twice, until that is cut: 1, 3, 7, ... 511, then 1023 = 1 + 2 *
  // 511 (said whole, kept as 997), then 1 + 2 * 997 = 1995 from then on.
  const std::string records = run.records();
  std::vector<size_t> lengths;
  for (size_t at = records.find("RUFUS> "); at != std::string::npos;
       at = records.find("RUFUS> ", at + 1))
    lengths.push_back(records.find("\n\n", at) - at - 7);
  ASSERT_EQ(lengths.size(), 13u);
  EXPECT_EQ(lengths[8], 511u);
  EXPECT_EQ(lengths[9], 1023u);
  EXPECT_EQ(lengths[10], 1995u);
  EXPECT_EQ(lengths[12], 1995u);
}

}  // namespace
}  // namespace snug::fuzzing

namespace snug::fuzzing {
namespace {

TEST(FuzzCorpus, EverySeedTranscriptReplaysSanely) {
  const auto files = corpus("transcript_report");
  ASSERT_FALSE(files.empty());
  for (const auto& file : files) {
    const ReportOutcome outcome = replay_transcript_report(testing::read_file(file));
    EXPECT_THAT(outcome.faults, IsEmpty()) << file;
    EXPECT_GT(outcome.lines, 0) << file;
  }
}

}  // namespace
}  // namespace snug::fuzzing
