/*
 * Loads small scripts through dump_script and checks the text it writes. The first test compares a
 * whole dump; the second looks for the slot lines that show how empty and left-over slots are
 * told.
 */
#include "authoring/script_dump.h"

#include <gtest/gtest.h>

#include <sstream>

namespace snug::authoring {
namespace {

TEST(DumpScript, ShowsTheTablesWithTheirLinesAndControlCharactersSpeltOut) {
  // Hour 20 turns *timeofday* into "evening", *LF* becomes a line feed and a carriage return, and
  // byte 0x82, an e acute in code page 437, is expected back as UTF-8. The "; not yet" line leaves
  // rule 2 without an answer although it declares one.
  const std::string script =
      "1\nGood *timeofday*.\nNOMATCH\n1\nI see.\n"
      "\n\"SAY \"\n*ALIAS* TELL\n1\nTab\there, \"quoted\", caf\x82.*LF*Next.\n"
      "Good evening.\nHOW\n1\n; not yet\n";
  std::ostringstream out;
  dump_script(script, 20, out);
  EXPECT_EQ(out.str(),
            "As loaded in the evening; the shuffles are the same on every run.\n"
            "\n"
            "Greetings: 1 declared; one is drawn to open with\n"
            "  slot 0  line 2  \"Good evening.\"\n"
            "\n"
            "Fallback answers: 1 declared; used in this order when no rule answers\n"
            "  slot 0  line 5  \"I see.\"\n"
            "\n"
            "Rules: 2, tried in this order\n"
            "\n"
            "Rule 1  line 6\n"
            "  context  (none: any previous line)\n"
            "  phrase   line 7  \"SAY \"\n"
            "  alias 0  line 8  \"TELL\"\n"
            "  answers, in the order given:\n"
            "    slot 0  line 10  \"Tab\\there, \\\"quoted\\\", caf\xc3\xa9.\\n\\rNext.\"\n"
            "\n"
            "Rule 2  line 11\n"
            "  context  line 11  \"Good evening.\"\n"
            "  phrase   line 12  \"HOW\"\n"
            "  answers  none given: slot 0 is empty, so the rule never fires\n");
}

TEST(DumpScript, ShowsEmptySlotsBelowTheCountAndALineLeftAboveIt) {
  // The second section is shorter: its search starts at slot 1, which the first one filled.
  const std::string script =
      "2\nHello.\n; spare\nNOMATCH\n2\nOld one.\nOld two.\nNOMATCH\n1\n; none\n";
  std::ostringstream out;
  dump_script(script, 9, out);
  const std::string dump = out.str();
  EXPECT_NE(dump.find("  slot 0  line 2  \"Hello.\"\n  slot 1  (empty)\n"), std::string::npos)
      << dump;
  const size_t fallbacks = dump.find("Fallback answers: 1 declared");
  // substr throws when given npos, so the heading must be found before the dump is cut there.
  ASSERT_NE(fallbacks, std::string::npos) << dump;
  const std::string rest = dump.substr(fallbacks);
  // The line number is left open, so either of the first section's two lines may be the one that
  // stayed in slot 1.
  EXPECT_NE(rest.find("\n  slot 1  line "), std::string::npos) << dump;
  EXPECT_NE(rest.find("\n  slot 0  (empty)\n"), std::string::npos) << dump;
}

}  // namespace
}  // namespace snug::authoring
