// Reading the script file as a DOS text file, from a file on disk and from a pipe.
#include "script/script_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <thread>

#include "support/test_support.h"

namespace snug::script {
namespace {

std::vector<std::string> all_lines(ScriptReader& reader) {
  std::vector<std::string> lines;
  try {
    for (;;) lines.push_back(reader.next_line().text);
  } catch (const EndOfScript&) {
  }
  return lines;
}

const std::string dos_bytes = std::string("1\r\nA\0B\r\n\rC\n", 12) + "D\x1aignored\nalso\n";
const std::vector<std::string> dos_lines = {"1\n", "AB\n", "C\n", "D"};

TEST(ScriptReader, DropsCarriageReturnsAndNulsAndStopsAtCtrlZ) {
  ScriptReader reader(dos_bytes);
  EXPECT_EQ(all_lines(reader), dos_lines);
}

TEST(ScriptReader, ReadsAFileWholeTheSameWay) {
  testing::TempDir dir;
  testing::write_file(dir / "s.dat", dos_bytes);
  auto reader = ScriptReader::open((dir / "s.dat").string());
  ASSERT_TRUE(reader);
  EXPECT_EQ(all_lines(*reader), dos_lines);
}

TEST(ScriptReader, ReadsALargeFileToItsLastByte) {
  testing::TempDir dir;
  std::string bytes;
  for (int i = 0; i < 100000; ++i) bytes += "line " + std::to_string(i) + "\n";
  testing::write_file(dir / "big.dat", bytes);
  auto reader = ScriptReader::open((dir / "big.dat").string());
  ASSERT_TRUE(reader);
  const auto lines = all_lines(*reader);
  ASSERT_EQ(lines.size(), 100000u);
  EXPECT_EQ(lines.back(), "line 99999\n");
}

TEST(ScriptReader, ReadsAPipeWhoseSizeCannotBeTold) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  std::thread writer([&] {
    EXPECT_EQ(write(fds[1], dos_bytes.data(), dos_bytes.size()), ssize_t(dos_bytes.size()));
    close(fds[1]);
  });
  auto reader = ScriptReader::open("/dev/fd/" + std::to_string(fds[0]));
  writer.join();
  close(fds[0]);
  ASSERT_TRUE(reader);
  EXPECT_EQ(all_lines(*reader), dos_lines);
}

TEST(ScriptReader, AFolderOrADeviceIsNoScriptFile) {
  testing::TempDir dir;
  std::string error;
  EXPECT_FALSE(ScriptReader::open(dir.path().string(), error));
  EXPECT_EQ(error, "it is a folder, not a script file");
  EXPECT_FALSE(ScriptReader::open("/dev/zero", error));
  EXPECT_EQ(error, "it is a device, not a script file");
  EXPECT_FALSE(ScriptReader::open("/nonexistent/snugchat.dat", error));
  EXPECT_EQ(error, "No such file or directory");
}

// A line past the cap keeps its first script_line_cap characters and its line feed; the rest is
// dropped and counted, and the next line is read as it stands. Read from a file, the long line
// spans many blocks.
TEST(ScriptReader, CutsALineAtTheCapAndReadsOnAfterIt) {
  const std::string long_line = std::string(script_line_cap + 70000, 'a');
  const std::string bytes = "1\n" + long_line + "\r\nnext\n" + long_line;
  testing::TempDir dir;
  testing::write_file(dir / "long.dat", bytes);
  ScriptReader given(bytes);
  auto file = ScriptReader::open((dir / "long.dat").string());
  ASSERT_TRUE(file);
  for (ScriptReader* reader : {&given, &*file}) {
    EXPECT_EQ(reader->next_line().text, "1\n");
    const ScriptLine cut = reader->next_line();
    EXPECT_EQ(cut.text, std::string(script_line_cap, 'a') + "\n");
    EXPECT_EQ(cut.dropped, 70000u);
    const ScriptLine next = reader->next_line();
    EXPECT_EQ(next.text, "next\n");
    EXPECT_EQ(next.dropped, 0u);
    EXPECT_EQ(next.number, 3);
    EXPECT_EQ(reader->next_line().text, std::string(script_line_cap, 'a'));  // no line feed: none
    EXPECT_THROW(reader->next_line(), EndOfScript);
  }
}

// Read a block at a time, a file gives the lines its bytes give read whole, wherever the carriage
// returns, NULs, line feeds and the Ctrl-Z fall against the blocks' edges.
TEST(ScriptReader, ReadsAFileInBlocksAsItReadsItsBytesWhole) {
  std::string bytes;
  uint32_t r = 7;
  for (int i = 0; i < 400000; ++i) {
    r = r * 1103515245u + 12345u;
    const int pick = int(r >> 16) % 8;
    bytes += pick == 0 ? '\r' : pick == 1 ? '\0' : pick == 2 ? '\n' : char('a' + pick);
  }
  bytes += "\x1a after the end\n";
  testing::TempDir dir;
  testing::write_file(dir / "mixed.dat", bytes);
  ScriptReader given(bytes);
  auto file = ScriptReader::open((dir / "mixed.dat").string());
  ASSERT_TRUE(file);
  const auto whole = all_lines(given);
  EXPECT_GT(whole.size(), 40000u);
  EXPECT_EQ(all_lines(*file), whole);
}

TEST(ScriptReader, AMissingFileIsNoReader) {
  EXPECT_FALSE(ScriptReader::open("/nonexistent/snugchat.dat"));
}

}  // namespace
}  // namespace snug::script
