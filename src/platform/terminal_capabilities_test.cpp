/*
 * Checks terminal_addresses_cursor first with plain type names, then with two terminfo entries
 * compiled into a temporary directory, which differ only in cursor addressing.
 */
#include "platform/terminal_capabilities.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/test_support.h"

namespace snug::platform {
namespace {

TEST(TerminalCapabilities, OnlyATerminalThatCannotPlaceItsCursorIsRefused) {
  EXPECT_FALSE(terminal_addresses_cursor("dumb"));
  // These two hold even where the database lacks the entry, since a missing one also gives true.
  EXPECT_TRUE(terminal_addresses_cursor("xterm"));
  EXPECT_TRUE(terminal_addresses_cursor("vt100"));
  // Unset, or unknown to the database: taken to be an emulator, as before.
  EXPECT_TRUE(terminal_addresses_cursor(nullptr));
  EXPECT_TRUE(terminal_addresses_cursor(""));
  EXPECT_TRUE(terminal_addresses_cursor("no-such-terminal-type"));
}

TEST(TerminalCapabilities, AnEntryWithoutCursorAddressingIsRefused) {
  if (std::system("command -v tic >/dev/null 2>&1") != 0) GTEST_SKIP() << "no tic to build an entry";
  testing::TempDir dir;
  testing::write_file(dir / "glass.src",
                      "glass|a terminal without cursor addressing,\n\tcols#80, lines#24,\n"
                      "\tbel=^G, cr=\\r, cud1=\\n, ind=\\n,\n"
                      "sharp|the same with cursor addressing,\n\tcup=\\E[%i%p1%d;%p2%dH, use=glass,\n");
  const std::string db = (dir / "db").string();
  ASSERT_EQ(std::system(("tic -x -o '" + db + "' '" + (dir / "glass.src").string() + "'").c_str()), 0);
  const char* before = std::getenv("TERMINFO");
  // Copied because setenv can invalidate the text getenv returned; afterwards the pointer is only
  // tested for null.
  const std::string saved = before ? before : "";
  setenv("TERMINFO", db.c_str(), 1);
  // An entry that was not found would give true, so false here also shows that the lookup reached
  // the new database through TERMINFO.
  EXPECT_FALSE(terminal_addresses_cursor("glass"));
  EXPECT_TRUE(terminal_addresses_cursor("sharp"));
  if (before)
    setenv("TERMINFO", saved.c_str(), 1);
  else
    unsetenv("TERMINFO");
}

}  // namespace
}  // namespace snug::platform
