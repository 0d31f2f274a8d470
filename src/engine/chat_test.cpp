// Whole conversations on the headless console: what Rufus answers and what the transcript holds.
#include "engine/chat.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "script/loader.h"
#include "support/headless_run.h"

namespace snug::engine {
namespace {

using snug::testing::HeadlessRun;
using ::testing::HasSubstr;

// Rufus's records in the transcript, in order.
std::vector<std::string> rufus_lines(const HeadlessRun& run) {
  // A record runs from "RUFUS> " to its blank line, so the user's records between two answers are
  // left out.
  std::vector<std::string> out;
  const std::string records = run.records();
  size_t at = 0;
  while ((at = records.find("RUFUS> ", at)) != std::string::npos) {
    at += 7;
    const size_t end = records.find("\n\n", at);
    out.push_back(records.substr(at, end - at));
    at = end;
  }
  return out;
}

// The "how are you" rule has the context "Hello to you too.", so it needs the HELLO rule's answer
// just before it. No trigger occurs in "what?", which takes the only fallback, and "bye" gets no
// record of its own.
TEST(Chat, LayoutExampleConversationAndTranscript) {
  HeadlessRun run;
  run.set_script(
      "1\nGood *timeofday*. What can I get you?\nNOMATCH\n1\nI see.\n"
      "\nHELLO\n*ALIAS* HI THERE\n1\nHello to you too.\n"
      "Hello to you too.\nHOW ARE YOU\n1\nFine, now that you ask.\n");
  run.type_lines({"hi there", "how are you", "what?", "bye"});
  EXPECT_EQ(run.run(), 0);
  EXPECT_EQ(run.records(),
            "RUFUS> Good evening. What can I get you?\n\n"
            "Human> hi there \n\n"
            "RUFUS> Hello to you too.\n\n"
            "Human> how are you \n\n"
            "RUFUS> Fine, now that you ask.\n\n"
            "Human> what? \n\n"
            "RUFUS> I see.\n\n"
            "RUFUS> Nice chatting with you\n\n\n\n");
  // On disk, every line feed is a carriage return and line feed.
  const std::string bytes = run.transcript();
  // 34 asterisks and the two bytes of the line end make 36.
  EXPECT_EQ(bytes.substr(0, 36), "**********************************\r\n");
  EXPECT_THAT(bytes, HasSubstr("\r\nDATE: 24/12/2026\r\nTIME: 20:15\r\nDATA: Rufus & Human\r\n"));
  EXPECT_EQ(bytes.find('\n'), bytes.find("\r\n") + 1);
  for (size_t i = 0; i < bytes.size(); ++i)
    if (bytes[i] == '\n') {
      ASSERT_EQ(bytes[i - 1], '\r') << "at " << i;
    }
}

// The second run has a fallback for each of its three lines, so the close-bar ending cannot come,
// and running out of keys shows that Rufus was still waiting for a line.
TEST(Chat, ExitWordsEndOnlyWhenTheyAreTheWholeLine) {
  for (const char* word : {"bye", "Bye", "BYE", "quit", "EXIT"}) {
    HeadlessRun run;
    run.set_script("0\nNOMATCH\n3\nA\nB\nC\n");
    run.type_lines({word});
    EXPECT_EQ(run.run(), 0);
    EXPECT_EQ(run.records(), "RUFUS> Nice chatting with you\n\n\n\n") << word;
  }
  HeadlessRun run;
  run.set_script("0\nNOMATCH\n3\nA\nB\nC\n");
  run.type_lines({"bye now", " bye", "bye "});
  run.run();
  EXPECT_TRUE(run.keys_ran_out);
  EXPECT_THAT(run.records(), HasSubstr("Human> bye now \n\n"));
  // A space before the word is kept (the editor's space is overwritten by the typed one).
  EXPECT_THAT(run.records(), HasSubstr("Human>  bye \n\n"));
  EXPECT_THAT(run.records(), HasSubstr("Human> bye  \n\n"));
}

// The quoted pair is an empty phrase, which is found in every line. The keyword is then empty too
// and only spaces follow it, so both markers vanish.
TEST(Chat, EnterAloneIsASingleSpaceAndEmptyTriggersFire) {
  HeadlessRun run;
  run.set_script("0\n\n\"\"\n1\nYou said [*keyword*] then *next*.\n");
  run.type_lines({""});
  run.run();
  EXPECT_THAT(run.records(), HasSubstr("Human>   \n\nRUFUS> You said [] then .\n\n"));
}

// The trigger is found in the upper-cased line, but the keyword keeps the letters as typed;
// "*Keyword*" raises only the first one.
TEST(Chat, KeywordKeepsTheUsersCasingAndNextTakesTheFollowingWord) {
  HeadlessRun run;
  run.set_script(
      "0\n\nMY NAME IS\n1\n*Keyword*: *KEYWORD* / *keyword*, so you are *next*.\n"
      "\nLIKE\n1\n*next* is a fine drink, *USER*.\n");
  run.type_lines({"my Name is Bob", "I like", "I like cold beer"});
  run.run();
  const auto lines = rufus_lines(run);
  // The third line finds the LIKE rule spent and no fallback, so a close-bar record follows the
  // two checked here.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "My Name is: MY NAME IS / my Name is, so you are Bob.");
  EXPECT_EQ(lines[1], " is a fine drink, my friend.");  // the keyword ends the line: empty word
}

// A rule tries its phrase, then its aliases in script order, wherever they stand in the line. The
// three answers are alike, so it does not matter which is used first.
TEST(Chat, PhraseBeatsAliasAndTheLowestAliasWinsNotTheEarliestInTheLine) {
  HeadlessRun run;
  run.set_script(
      "0\n\nBEER\n*ALIAS* WINE\n*ALIAS* ALE\n3\n[*keyword*]\n[*keyword*]\n[*keyword*]\n");
  run.type_lines({"ale or wine or beer", "ale then wine", "just ale"});
  run.run();
  EXPECT_EQ(rufus_lines(run), (std::vector<std::string>{"[beer]", "[wine]", "[ale]"}));
}

// Six equal lines use up the whole supply: two answers of the first rule, one of the second, two
// fallbacks, then the ending that needs no exit word.
TEST(Chat, AnswersAreUsedOnceThenLaterRulesAndFallbacksTakeOver) {
  HeadlessRun run;
  run.set_script(
      "0\nNOMATCH\n2\nfallback one\nfallback two\n"
      "\nBEER\n2\nfirst beer answer\nsecond beer answer\n"
      "\nBEER\n1\nthe later rule\n");
  run.type_lines({"beer", "beer", "beer", "beer", "beer", "beer"});
  EXPECT_EQ(run.run(), 0);
  const auto lines = rufus_lines(run);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_THAT((std::vector<std::string>{lines[0], lines[1]}),
              ::testing::UnorderedElementsAre("first beer answer", "second beer answer"));
  EXPECT_EQ(lines[2], "the later rule");
  EXPECT_THAT((std::vector<std::string>{lines[3], lines[4]}),
              ::testing::UnorderedElementsAre("fallback one", "fallback two"));
  EXPECT_EQ(lines[5], "Right time to close the bar and chuck you out now. Cheerio");
}

// Without answers the rule counts as exhausted from the start, so the line goes to the fallback
// although HI occurs in it.
TEST(Chat, ARuleWhoseSlotZeroIsEmptyNeverFires) {
  HeadlessRun run;
  run.set_script("0\nNOMATCH\n1\nfallback\n\nHI\n0\n");
  run.type_lines({"hi"});
  run.run();
  EXPECT_EQ(rufus_lines(run).at(0), "fallback");
}

// The search runs on the upper-cased line, where "hello" cannot occur. With the space added to the
// user's line, "the bar" becomes "THE BAR ", which holds "BAR ".
TEST(Chat, LowerCaseTriggersNeverFireAndTrailingSpaceTriggersMatchAtTheEnd) {
  HeadlessRun run;
  run.set_script("0\nNOMATCH\n1\nfallback\n\nhello\n1\nnever\n\n\"BAR \"\n1\nbar!\n");
  run.type_lines({"hello", "the bar"});
  run.run();
  EXPECT_EQ(rufus_lines(run), (std::vector<std::string>{"fallback", "bar!"}));
}

// The first "yes" follows the greeting, so the first rule's context fits. After "Coming up." it
// does not, and the rule without a context answers.
TEST(Chat, ContextFollowsWhatRufusSaidLast) {
  HeadlessRun run;
  run.set_script(
      "1\nFancy a drink?\n"
      "Fancy a drink?\nYES\n1\nComing up.\n"
      "\nYES\n1\nYes to what?\n");
  run.type_lines({"yes", "yes"});
  run.run();
  EXPECT_EQ(rufus_lines(run),
            (std::vector<std::string>{"Fancy a drink?", "Coming up.", "Yes to what?"}));
}

// A fallback leaves the keyword alone, so "whisky" lasts into the third line. The object comes
// from Rufus's own last line, hence its capital.
TEST(Chat, FallbackKeepsTheEarlierKeywordAndObjectFollowsRufus) {
  HeadlessRun run;
  run.set_script(
      "1\nWelcome. I like *object* *OBJECT* *Object*.\n"
      "NOMATCH\n2\nStill thinking of *keyword* and *object*? *next*|\nOK\n"
      "\nWHISKY\n1\nWhisky is a fine drink.\n");
  run.type_lines({"whisky please", "something else"});
  run.run();
  const auto lines = rufus_lines(run);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Welcome. I like that THAT That.");
  EXPECT_EQ(lines[1], "Whisky is a fine drink.");
  // The keyword "whisky" is not in the new line: "*next*" gives empty text, the rest stays.
  EXPECT_EQ(lines[2], "Still thinking of whisky and Whisky? |");
}

// Inserted text is not searched again for the same marker, so a typed "*next*" stays. A typed
// "*USER*" is filled because its turn comes after "*next*".
TEST(Chat, MarkersTypedByTheUserCannotMakeExpansionEndless) {
  HeadlessRun run;
  run.set_script("0\n\nSAY\n3\n<*next*>\n<*next*>\n<*next*>\n");
  run.type_lines({"say *next*", "say *nex", "say *USER*"});
  run.run();
  EXPECT_EQ(rufus_lines(run),
            (std::vector<std::string>{"<*next*>", "<*nex>", "<my friend>"}));
}

TEST(Chat, TimeAndLastLineMarkers) {
  HeadlessRun run;
  run.platform.clock.time = {9, 5, 0, 0};
  run.set_script("1\nIt is *TIME*.\n\nAGAIN\n1\nI said: *LAST*\n");
  run.type_lines({"again"});
  run.run();
  EXPECT_EQ(rufus_lines(run), (std::vector<std::string>{"It is 09:05.", "I said: It is 09:05."}));
}

// The render step does not replace "*DELAY*", and it writes the record before the line is typed.
TEST(Chat, DelayMarkersStandInTheTranscript) {
  HeadlessRun run;
  run.set_script("1\nWell*DELAY* no.\n");
  run.type_lines({"bye"});
  run.run();
  EXPECT_EQ(rufus_lines(run).at(0), "Well*DELAY* no.");
}

TEST(Greeting, EmptyDrawnSlotFallsBackToAFilledOneAndNoneFilledSaysNothing) {
  {
    HeadlessRun run;
    run.set_script("3\n;empty\n;empty\nOnly me.\n");
    // Whichever slot a seed draws, the one filled slot must be said. The runs append to one
    // transcript, so the greetings are counted together.
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
      run.options.seed = seed;
      run.type_lines({"bye"});
      run.run();
    }
    std::string records = run.transcript();
    size_t count = 0;
    for (size_t at = 0; (at = records.find("RUFUS> Only me.", at)) != std::string::npos; ++at)
      ++count;
    EXPECT_EQ(count, 5u);
  }
  // No greetings, a negative count and two empty slots all leave nothing to open with.
  for (const char* script : {"0\n", "-2\n", "2\n;a\n;b\n"}) {
    HeadlessRun run;
    run.set_script(script);
    run.type_lines({"bye"});
    run.run();
    EXPECT_EQ(run.records(), "RUFUS> Nice chatting with you\n\n\n\n") << script;
  }
}

TEST(StartUp, MissingScriptShowsTheMessagesAndCreatesNoTranscript) {
  HeadlessRun run;
  EXPECT_EQ(run.run(), 0);
  EXPECT_FALSE(std::filesystem::exists(run.dir / "snugchat.log"));
  EXPECT_EQ(run.platform.row_text(1, 1, 42), "Reading conversation data. Please wait....");
  EXPECT_EQ(run.platform.row_text(3, 1, 31), "Error: Unable to open data file");
}

TEST(StartUp, TranscriptAppendsRunAfterRun) {
  HeadlessRun run;
  run.set_script("1\nHello.\n");
  run.type_lines({"bye"});
  run.run();
  run.type_lines({"bye"});
  run.run();
  const std::string t = run.transcript();
  // The second search starts one past the first match, so it succeeds only when the second run
  // wrote its own header.
  EXPECT_EQ(t.find("DATE:", t.find("DATE:") + 1) != std::string::npos, true);
  // 22 characters of text and four line ends of two bytes make 30.
  EXPECT_EQ(t.substr(t.size() - 30), "Nice chatting with you\r\n\r\n\r\n\r\n");
}

}  // namespace
}  // namespace snug::engine

namespace snug::engine {
namespace {

// Stands in for an allocation that fails while the script loads.
struct FailingAllocation : script::LoadObserver {
  int lines_left;
  explicit FailingAllocation(int lines) : lines_left(lines) {}
  void line_read(const script::ScriptLine&, Role) override {
    // Only reaching zero throws: a start of 4 fails at the fourth line reported.
    if (--lines_left == 0) throw std::bad_alloc();
  }
};

TEST(StartUp, OutOfMemoryWhileLoadingLeavesTheHeaderAndTheMessage) {
  HeadlessRun run;
  run.set_script("1\nHello.\n\nHI\n1\nyes\n");
  FailingAllocation failure(4);
  script::set_load_observer(&failure);
  const int status = run.run();
  // The observer is a local object but its registration outlives the test, so it is cleared before
  // the checks.
  script::set_load_observer(nullptr);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(run.records(), "");
  EXPECT_THAT(run.transcript(), ::testing::EndsWith("**********************************\r\n\r\n"));
  EXPECT_EQ(run.platform.row_text(3, 1, 21), "ERROR: Out of memory!");
  // The scene was never drawn.
  EXPECT_NE(run.platform.char_at(1, 1), 0xDB);
}

}  // namespace
}  // namespace snug::engine
