// Reading transcripts back: visits and records as the program wrote them, and what cannot be
// used told with its line.
#include "authoring/transcript_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace snug::authoring {
namespace {

using ::testing::HasSubstr;

// Six lines on disk, the last one empty, so a header at line n puts the record after it at line n
// + 6.
std::string header(const char* date, const char* time) {
  return std::string("**********************************\r\nDATE: ") + date + "\r\nTIME: " + time +
         "\r\nDATA: Rufus & Human\r\n**********************************\r\n\r\n";
}

// Writes a record as a DOS text file holds it: each line feed, the closing two included, gets a
// carriage return before it. The break in "Menu:\n\rPie." thus becomes CR LF CR.
std::string record(const char* speaker, const std::string& text) {
  std::string dos;
  for (char c : std::string(speaker) + "> " + text + "\n\n") {
    if (c == '\n') dos += '\r';
    dos += c;
  }
  return dos;
}

struct ReadCase {
  const char* name;
  std::string log;
  // Per visit: its header line, hour, and its records as "R:text" or "H:text" with their lines.
  std::vector<std::tuple<int, int, std::vector<std::pair<std::string, int>>>> visits;
  // The line of each problem, and a part its message must contain.
  std::vector<std::pair<int, std::string>> problems;
};

// GoogleTest finds this by argument type and prints a case by its name instead of its bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

const std::vector<ReadCase>& cases() {
  // Expected lines add up from the header's six and two for each one-line record, its text and the
  // empty line. In TwoVisits the first record is at 7, the second header at 9 and its record at 9
  // + 6 = 15. A text with one break takes three lines, which puts the record after "Menu:" at 10.
  static const std::vector<ReadCase> table = {
      {"OneVisitWithItsEnding",
       header("24/12/2026", "21:07") + record("RUFUS", "Evening.") + record("Human", "a pint ") +
           record("RUFUS", "Coming up.") + record("RUFUS", "Nice chatting with you\n\n"),
       {{1,
         21,
         {{"R:Evening.", 7},
          {"H:a pint ", 9},
          {"R:Coming up.", 11},
          {"R:Nice chatting with you\n\n", 13}}}},
       {}},
      // "*LF*" puts a line feed and a carriage return in a line: LF CR on disk is CR LF CR.
      {"ALineBreakInRufussLine",
       header("01/02/2027", "08:30") + record("RUFUS", "Menu:\n\rPie.") + record("Human", "pie "),
       {{1, 8, {{"R:Menu:\n\rPie.", 7}, {"H:pie ", 10}}}},
       {}},
      {"TwoVisits",
       header("24/12/2026", "12:00") + record("Human", "hi ") + header("24/12/2026", "23:59") +
           record("RUFUS", "Late."),
       {{1, 12, {{"H:hi ", 7}}}, {9, 23, {{"R:Late.", 15}}}},
       {}},
      {"ARecordCutShortAtTheEnd",
       header("24/12/2026", "12:00") + record("Human", "hi ") + "RUFUS> Hel",
       {{1, 12, {{"H:hi ", 7}}}},
       {{9, "the last record is cut short (the run ended while writing it): left out"}}},
      {"AHeaderCutShortAtTheEnd",
       header("24/12/2026", "12:00") + record("Human", "hi ") +
           "**********************************\r\nDATE: 24",
       {{1, 12, {{"H:hi ", 7}}}},
       {{9, "a visit's header cut short at the end of the file: left out"}}},
      {"LinesOfNoRecord",
       header("24/12/2026", "12:00") + "a note\r\n" + record("Human", "hi "),
       {{1, 12, {{"H:hi ", 8}}}},
       {{7, "lines that belong to no record: skipped"}}},
  };
  return table;
}

class ReadTranscript : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadTranscript, GivesTheVisitsAndTellsWhatItCannotUse) {
  const ReadCase& c = GetParam();
  const TranscriptReading reading = read_transcript(c.log);
  ASSERT_TRUE(reading.is_transcript);
  // The sizes are asserted, not just expected, because the loops below index both lists by them.
  ASSERT_EQ(reading.visits.size(), c.visits.size());
  for (size_t v = 0; v < c.visits.size(); ++v) {
    const Visit& visit = reading.visits[v];
    const auto& [line, hour, records] = c.visits[v];
    EXPECT_EQ(visit.line, line);
    EXPECT_EQ(visit.time.hour, hour);
    ASSERT_EQ(visit.records.size(), records.size()) << v;
    for (size_t r = 0; r < records.size(); ++r) {
      const LogRecord& got = visit.records[r];
      // The speaker goes in front as "R:" or "H:", so one comparison covers speaker and text, with
      // trailing spaces and line feeds.
      EXPECT_EQ(std::string(got.speaker == LogRecord::Speaker::rufus ? "R:" : "H:") + got.text,
                records[r].first);
      EXPECT_EQ(got.line, records[r].second);
    }
  }
  ASSERT_EQ(reading.problems.size(), c.problems.size());
  for (size_t p = 0; p < c.problems.size(); ++p) {
    EXPECT_EQ(reading.problems[p].line, c.problems[p].first);
    EXPECT_THAT(reading.problems[p].message, HasSubstr(c.problems[p].second));
  }
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Logs, ReadTranscript, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadTranscript, AFileThatDoesNotBeginWithAHeaderIsNoTranscript) {
  // The last text is a whole header but for its hour: 25 is above 23, so no header is read and the
  // file counts as no transcript.
  for (const std::string& text :
       {std::string(""), std::string("Human> hi \r\n\r\n"), std::string("shopping: crisps\n"),
        header("24/12/2026", "25:00")}) {
    EXPECT_FALSE(read_transcript(text).is_transcript) << text;
  }
}

}  // namespace
}  // namespace snug::authoring
