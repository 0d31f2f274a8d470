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

TEST(ScriptReader, AMissingFileIsNoReader) {
  EXPECT_FALSE(ScriptReader::open("/nonexistent/snugchat.dat"));
}

}  // namespace
}  // namespace snug::script
