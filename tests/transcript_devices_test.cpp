// The built binary with its transcript on hostile devices and its standard descriptors closed:
// records whole or missing, the user told, and nothing of standard output or error in the log.
#include <fcntl.h>
#include <poll.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>


#include "support/test_support.h"

namespace snug::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Sixty fallback answers, each a long line, so that a run writes many records.
std::string chatty_script() {
  std::string script = "1\nEvening.\nNOMATCH\n60\n";
  for (int i = 0; i < 60; ++i)
    script += "Answer " + std::to_string(i) + ": mostly wrong, but long enough to fill a disk.\n";
  return script;
}

std::string lines(int count) {
  std::string input;
  for (int i = 0; i < count; ++i) input += "line " + std::to_string(i) + " of the patron\n";
  return input + "bye\n";
}

int run_shell(const std::string& command) {
  const int raw = std::system(command.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
}

// A transcript made only of whole runs: each a header, then records that end CR LF CR LF (the
// endings' lines bring empty lines of their own).
void expect_only_whole_records(const std::string& log) {
  const std::string rule = std::string(34, '*') + "\r\n";
  size_t at = 0;
  while (at < log.size()) {
    if (log.compare(at, rule.size(), rule) == 0) {  // a header: five lines and an empty one
      const size_t end = log.find(rule + "\r\n", at + rule.size());
      ASSERT_NE(end, std::string::npos) << "a header cut short at byte " << at;
      const std::string header = log.substr(at, end + rule.size() + 2 - at);
      EXPECT_NE(header.find("\r\nDATA: Rufus & Human\r\n"), std::string::npos) << header;
      at = end + rule.size() + 2;
    } else if (log.compare(at, 2, "\r\n") == 0) {
      at += 2;
    } else {
      ASSERT_TRUE(log.compare(at, 7, "Human> ") == 0 || log.compare(at, 7, "RUFUS> ") == 0)
          << "not the start of a record at byte " << at << ": " << log.substr(at, 60);
      const size_t end = log.find("\r\n\r\n", at);
      ASSERT_NE(end, std::string::npos) << "a record cut short at byte " << at;
      const std::string record = log.substr(at, end - at);
      EXPECT_EQ(record.find_first_of("\r\n"), std::string::npos) << "a broken record: " << record;
      EXPECT_EQ(record.find("Human> ", 1), std::string::npos) << "records run together: " << record;
      EXPECT_EQ(record.find("RUFUS> ", 1), std::string::npos) << "records run together: " << record;
      at = end + 4;
    }
  }
}

TEST(TranscriptDevices, AFullDiskLosesWholeRecordsOnlyAndSaysHowMany) {
  TempDir dir;
  const auto disk = dir / "disk";
  std::filesystem::create_directory(disk);
  if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "cannot mount a small tmpfs here (" << strerror(errno)
                 << "); the write faults are covered by the injected ones";
  struct Unmount {
    std::filesystem::path at;
    ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
  } unmount{disk};
  write_file(disk / "snugchat.dat", chatty_script());
  // Leave one page: the disk fills in the middle of the run and of a record.
  struct statvfs space {};
  ASSERT_EQ(statvfs(disk.c_str(), &space), 0);
  const size_t free_bytes = size_t(space.f_bavail) * space.f_bsize;
  ASSERT_GT(free_bytes, 2u * 4096);
  write_file(disk / "filler", std::string(free_bytes - 4096 - 100, 'x'));

  const RunResult full = run_snugchat(disk, "--seed 1", lines(50));
  EXPECT_EQ(full.status, 0);
  EXPECT_THAT(full.err, HasSubstr("records could not be written to the transcript snugchat.log: "
                                  "No space left on device"));
  expect_only_whole_records(read_file(disk / "snugchat.log"));

  // Room again: the next run's records follow whole.
  std::filesystem::remove(disk / "filler");
  const RunResult roomy = run_snugchat(disk, "--seed 1", lines(3));
  EXPECT_EQ(roomy.err, "");
  const std::string log = read_file(disk / "snugchat.log");
  expect_only_whole_records(log);
  EXPECT_THAT(log, HasSubstr("Human> line 2 of the patron \r\n\r\nRUFUS> "));
}

TEST(TranscriptDevices, DevFullAsTheLogLosesEveryRecordAndSaysSo) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full on this machine";
  TempDir dir;
  write_file(dir / "snugchat.dat", chatty_script());
  std::filesystem::create_symlink("/dev/full", dir / "snugchat.log");
  const RunResult r = run_snugchat(dir.path(), "--seed 1", lines(2));
  EXPECT_EQ(r.status, 0);
  // The header, two lines of the patron, the greeting, two answers and the goodbye.
  EXPECT_EQ(r.err, "snugchat: 7 records could not be written to the transcript snugchat.log: "
                   "No space left on device\n");
}

TEST(TranscriptDevices, AFifoLogWithNobodyReadingNeitherBlocksNorKills) {
  TempDir dir;
  write_file(dir / "snugchat.dat", chatty_script());
  ASSERT_EQ(mkfifo((dir / "snugchat.log").c_str(), 0600), 0);
  const RunResult r = run_snugchat(dir.path(), "--seed 1", lines(2));
  EXPECT_EQ(r.status, 0);
  EXPECT_THAT(r.out, HasSubstr("RUFUS> Nice chatting with you"));
  EXPECT_THAT(r.err, HasSubstr("no transcript will be kept: cannot open snugchat.log: no program "
                               "is reading it"));
}

TEST(TranscriptDevices, AFifoReaderThatLeavesMidRunCostsRecordsNotTheRun) {
  TempDir dir;
  write_file(dir / "snugchat.dat", chatty_script());
  const auto fifo = dir / "snugchat.log";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  const std::string command = "cd '" + dir.path().string() + "' && exec '" SNUGCHAT_BINARY
                              "' --seed 1 >/dev/null 2>'" + (dir / "err").string() + "'";
  FILE* to_program = popen(command.c_str(), "w");
  ASSERT_NE(to_program, nullptr);
  fputs("hello\n", to_program);
  fflush(to_program);
  // The header arrives: the program has the FIFO open. Then the reader goes.
  pollfd ready{reader, POLLIN, 0};
  ASSERT_EQ(poll(&ready, 1, 10000), 1);
  close(reader);
  fputs(lines(5).c_str(), to_program);
  const int raw = pclose(to_program);
  ASSERT_TRUE(WIFEXITED(raw)) << "ended by signal " << WTERMSIG(raw);
  EXPECT_EQ(WEXITSTATUS(raw), 0);
  EXPECT_THAT(read_file(dir / "err"),
              HasSubstr("could not be written to the transcript snugchat.log: the program "
                        "reading it has gone"));
}

// Line mode whose reader goes: the run ends as a hang-up would, not killed by SIGPIPE, and the
// transcript holds whole records.
TEST(TranscriptDevices, ALineModeReaderThatLeavesEndsTheRunAsAHangUp) {
  TempDir dir;
  // A rule that answers every line, with far more to say than a pipe holds.
  std::string script = "1\nEvening.\n\n\"\"\n20000\n", input;
  for (int i = 0; i < 20000; ++i) {
    script += "Answer " + std::to_string(i) + ", long enough that the pipe fills up early on.\n";
    input += "more\n";
  }
  write_file(dir / "snugchat.dat", script);
  write_file(dir / "in", input);
  const std::string command = "cd '" + dir.path().string() + "' && bash -c \"'" SNUGCHAT_BINARY
                              "' --seed 1 <in 2>err | head -c 10 >/dev/null; "
                              "exit \\${PIPESTATUS[0]}\"";
  EXPECT_EQ(run_shell(command), 129);
  expect_only_whole_records(read_file(dir / "snugchat.log"));
}

// A signal in line mode ends the run in order: the status of the signal, and the losses told.
TEST(TranscriptDevices, ASignalInLineModeStillTellsWhatWasLost) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full on this machine";
  TempDir dir;
  write_file(dir / "snugchat.dat", chatty_script());
  std::filesystem::create_symlink("/dev/full", dir / "snugchat.log");
  int input[2], output[2];
  ASSERT_EQ(pipe(input), 0);
  ASSERT_EQ(pipe(output), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    dup2(input[0], 0);
    dup2(output[1], 1);
    const int err = open((dir / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(err, 2);
    close(input[1]);
    close(output[0]);
    if (chdir(dir.path().c_str()) != 0) _exit(126);
    execl(SNUGCHAT_BINARY, SNUGCHAT_BINARY, "--seed", "1", nullptr);
    _exit(127);
  }
  close(input[0]);
  close(output[1]);
  // The greeting is out: the program waits for the patron's line.
  char buffer[256];
  std::string seen;
  while (seen.find("RUFUS> ") == std::string::npos) {
    const ssize_t got = read(output[0], buffer, sizeof buffer);
    ASSERT_GT(got, 0);
    seen.append(buffer, size_t(got));
  }
  kill(pid, SIGTERM);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  close(input[1]);
  close(output[0]);
  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 143);
  EXPECT_EQ(read_file(dir / "err"), "snugchat: 2 records could not be written to the transcript "
                                    "snugchat.log: No space left on device\n");
}

// Started with a standard descriptor closed, the transcript must not become that descriptor.
TEST(TranscriptDevices, ClosedStandardDescriptorsNeverLeadIntoTheTranscript) {
  TempDir dir;
  write_file(dir / "snugchat.dat", chatty_script());
  write_file(dir / "in", lines(3));
  const std::string at = "cd '" + dir.path().string() + "' && '" SNUGCHAT_BINARY "' --seed 1 ";
  EXPECT_EQ(run_shell(at + "--plain <in >&- 2>err"), 0);
  EXPECT_EQ(run_shell(at + "--trace <in >out 2>&-"), 0);
  EXPECT_EQ(run_shell(at + "--plain <&- >out2 2>err2"), 0);  // no input: as end of input
  const std::string log = read_file(dir / "snugchat.log");
  expect_only_whole_records(log);
  EXPECT_THAT(log, Not(HasSubstr("trace:")));
  EXPECT_THAT(read_file(dir / "out2"), HasSubstr("RUFUS> Nice chatting with you"));
}

}  // namespace
}  // namespace snug::testing
