// The transcript on devices that fail: every record whole or missing, the cut ones closed and
// marked, and one report of what was lost.
#include "common/transcript.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/standard_descriptors.h"
#include "support/test_support.h"

namespace snug {
namespace {

using ::testing::HasSubstr;
using testing::read_file;
using testing::TempDir;

// A write that lets `allowed` more bytes through, then fails with `failure`.
size_t allowed = 0;  // set by each test
int failure = ENOSPC;
// The call that crosses the ration is a short write, not a failure; the error comes only when the
// transcript calls again for the rest. So one record meets both, as on a disk that fills midway.
ssize_t rationed_write(int fd, const void* bytes, size_t count) {
  if (allowed == 0) {
    errno = failure;
    return -1;
  }
  const size_t now = std::min(count, allowed);
  allowed -= now;
  return ::write(fd, bytes, now);
}
// Large enough that no test uses it up, so every write passes through whole.
constexpr size_t unlimited = size_t(-1) / 2;

struct RationedTranscript : ::testing::Test {
  TempDir dir;
  std::string path = (dir / "snugchat.log").string();
  void SetUp() override {
    allowed = unlimited;
    set_transcript_write_call(rationed_write);
  }
  // The transcript and its write call are shared by the whole process, so each test puts them
  // back. Closing comes before taking the report because closing can itself count a loss, a header
  // still pending.
  void TearDown() override {
    close_transcript();
    take_transcript_loss_report();
    set_transcript_write_call(nullptr);
    allowed = unlimited;
    failure = ENOSPC;
  }
  void open() {
    std::string error;
    ASSERT_TRUE(open_transcript(path, error)) << error;
  }
};

TEST_F(RationedTranscript, ARecordCutShortOnAFileIsTakenBackAndTheNextOneFollowsWhole) {
  open();
  allowed = unlimited;
  write_user_record("first ");
  // "RUFUS> Mos" goes out, the next call fails, and those ten bytes are truncated away. The ration
  // is then 0, so the following record fails without writing a byte: two lost.
  allowed = 10;  // the disk fills ten bytes into the next record
  write_bot_record("RUFUS", "Mostly wrong, but lovely.");
  write_user_record("lost too ");
  allowed = unlimited;  // room again
  write_user_record("third ");
  EXPECT_EQ(read_file(path), "Human> first \r\n\r\nHuman> third \r\n\r\n");
  close_transcript();
  const auto report = take_transcript_loss_report();
  ASSERT_TRUE(report);
  // The path and the reason outlive the closing, so the report can still name them.
  EXPECT_EQ(*report, "snugchat: 2 records could not be written to the transcript " + path +
                         ": No space left on device");
  EXPECT_FALSE(take_transcript_loss_report()) << "told once";
}

TEST_F(RationedTranscript, AHeaderWithoutRoomIsWrittenBeforeTheNextRecordThatFits) {
  open();
  allowed = 0;
  // Not one byte goes out, so the header is kept pending and not counted as lost. The next record
  // fails with it in front and counts as the one loss; the third carries the header out in the
  // same write.
  write_transcript_header({24, 12, 2026}, {21, 5, 0, 0});
  write_user_record("lost ");
  allowed = unlimited;
  write_user_record("kept ");
  EXPECT_EQ(read_file(path),
            "**********************************\r\nDATE: 24/12/2026\r\nTIME: 21:05\r\n"
            "DATA: Rufus & Human\r\n**********************************\r\n\r\n"
            "Human> kept \r\n\r\n");
  close_transcript();
  EXPECT_THAT(*take_transcript_loss_report(), HasSubstr(": 1 record could not be written"));
}

TEST_F(RationedTranscript, NothingWrittenIsNothingLost) {
  open();
  write_user_record("fine ");
  close_transcript();
  EXPECT_FALSE(take_transcript_loss_report());
}

// On a FIFO what went out cannot be taken back: the next record closes the cut one first.
TEST_F(RationedTranscript, ACutRecordOnAPipeIsClosedAndMarkedBeforeTheNextRecord) {
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  // The reader must exist first: a non-blocking open for writing fails on a FIFO that has none.
  // Its own open is non-blocking so that it does not wait for a writer.
  const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  open();
  // Exactly "RUFUS> Mostly wrong," passes: 7 bytes of name and prompt, 13 of text.
  allowed = 20;
  failure = EIO;
  write_bot_record("RUFUS", "Mostly wrong, but lovely.");
  allowed = unlimited;
  write_user_record("next ");
  char buffer[512];
  // One read gets everything, since both records are already in the pipe and together fit the
  // buffer.
  const ssize_t got = ::read(reader, buffer, sizeof buffer);
  ::close(reader);
  ASSERT_GT(got, 0);
  EXPECT_EQ(std::string(buffer, size_t(got)),
            std::string("RUFUS> Mostly wrong,") + cut_record_mark + "Human> next \r\n\r\n");
  close_transcript();
  EXPECT_THAT(*take_transcript_loss_report(), HasSubstr("1 record could not be written"));
}

TEST(Transcript, AFifoWithNobodyReadingIsNotOpenedAndDoesNotBlock) {
  TempDir dir;
  const std::string path = (dir / "snugchat.log").string();
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  std::string error;
  EXPECT_FALSE(open_transcript(path, error));
  EXPECT_THAT(error, HasSubstr("no program is reading it"));
}

TEST(Transcript, AReaderThatLeavesCostsRecordsNotTheProgram) {
  // Writing to a FIFO without readers raises SIGPIPE, which by default ends the process. With it
  // ignored the write fails with EPIPE, which the report puts into words.
  platform::ignore_broken_pipes();
  TempDir dir;
  const std::string path = (dir / "snugchat.log").string();
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  // Needed only for the transcript to open; it is closed before the first record.
  const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  std::string error;
  ASSERT_TRUE(open_transcript(path, error)) << error;
  ::close(reader);
  write_user_record("nobody hears this ");
  write_user_record("nor this ");
  close_transcript();
  const auto report = take_transcript_loss_report();
  ASSERT_TRUE(report);
  EXPECT_THAT(*report, HasSubstr("2 records could not be written"));
  EXPECT_THAT(*report, HasSubstr("the program reading it has gone"));
}

TEST(Transcript, EveryRecordToDevFullIsCountedAsLost) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full on this machine";
  std::string error;
  ASSERT_TRUE(open_transcript("/dev/full", error)) << error;
  write_transcript_header({1, 1, 2026}, {12, 0, 0, 0});
  write_user_record("one ");
  write_bot_record("RUFUS", "two");
  close_transcript();
  // Three, though only two records were said: each fails with the pending header in front, and
  // closing counts the header that never found room.
  EXPECT_EQ(*take_transcript_loss_report(),
            "snugchat: 3 records could not be written to the transcript /dev/full: "
            "No space left on device");
}

}  // namespace
}  // namespace snug
