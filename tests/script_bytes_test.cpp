// A run given the script's bytes instead of a file (the way fuzzing runs whole conversations).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/headless_run.h"

namespace snug::lifecycle {
namespace {

using snug::testing::HeadlessRun;
using ::testing::HasSubstr;

TEST(ScriptBytes, AreReadInsteadOfTheFileAndNoFileIsNeeded) {
  HeadlessRun run;  // no script file is written: the path does not exist
  run.options.script_bytes = "1\nFrom the bytes, *USER*.\nNOMATCH\n1\nNoted.\n";
  run.type_lines({"hello", "bye"});
  EXPECT_EQ(run.run(), 0);
  EXPECT_EQ(run.records(),
            "RUFUS> From the bytes, my friend.\n\n"
            "Human> hello \n\n"
            "RUFUS> Noted.\n\n"
            "RUFUS> Nice chatting with you\n\n\n\n");
  EXPECT_NE(run.platform.row_text(3, 1, 31), "Error: Unable to open data file");
}

TEST(ScriptBytes, WinOverAScriptFileThatExists) {
  HeadlessRun run;
  run.set_script("1\nFrom the file.\n");
  run.options.script_bytes = "1\nFrom the bytes.\n";
  run.type_lines({"bye"});
  run.run();
  EXPECT_THAT(run.records(), HasSubstr("RUFUS> From the bytes.\n\n"));
  EXPECT_THAT(run.records(), ::testing::Not(HasSubstr("From the file")));
}

TEST(ScriptBytes, WithoutThemAMissingFileIsStillTheOpenFailure) {
  HeadlessRun run;
  EXPECT_EQ(run.run(), 0);
  EXPECT_EQ(run.platform.row_text(3, 1, 31), "Error: Unable to open data file");
}

}  // namespace
}  // namespace snug::lifecycle
