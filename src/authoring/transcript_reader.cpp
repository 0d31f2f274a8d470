/*
 * Turns a transcript's bytes into visits with their records, and a list of problems for what was
 * left out. The constructor undoes the DOS line ends once, and offsets after that index the
 * resulting text. read() goes from one line start to a later one: a header opens a visit, a tagged
 * line opens a record that runs to the next tag or row of stars, and other lines are skipped. A
 * Reader serves one read(), as result_ gathers and is not cleared.
 */
#include "authoring/transcript_reader.h"

#include <charconv>
#include <string_view>

namespace snug::authoring {

namespace {

constexpr std::string_view stars = "**********************************";  // 34
// Both tags must keep the same length, seven characters: read() uses rufus_tag.size() to find
// where either speaker's text begins.
constexpr std::string_view rufus_tag = "RUFUS> ";
constexpr std::string_view human_tag = "Human> ";

// Leaves `value` alone on failure. Checking each character first refuses signs and spaces, so
// from_chars is given digits only and its result needs no test.
bool number_at(std::string_view text, size_t at, size_t digits, int& value) {
  if (at + digits > text.size()) return false;
  for (size_t i = at; i < at + digits; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  std::from_chars(text.data() + at, text.data() + at + digits, value);
  return true;
}

class Reader {
 public:
  explicit Reader(const std::string& bytes) {
    // The file is a DOS text file: each line feed was written as carriage return, line feed.
    text_.reserve(bytes.size());
    // Only a carriage return right before a line feed is dropped. CR LF CR becomes LF CR, which
    // keeps the carriage return that belongs to the text.
    for (size_t i = 0; i < bytes.size(); ++i)
      if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) text_ += bytes[i];
  }

  TranscriptReading read();

 private:
  bool at_line_start(size_t at) const { return at == 0 || text_[at - 1] == '\n'; }
  // Where the next record or header begins at or after `from`, at the start of a line.
  size_t next_start(size_t from) const;
  int line_of(size_t at);
  // Reads a header at `at`; false when there is none there.
  bool read_header(size_t& at, Visit& visit);

  std::string text_;
  size_t counted_to_ = 0;  // line_of counts line feeds incrementally
  int counted_lines_ = 1;
  TranscriptReading result_;
};

int Reader::line_of(size_t at) {
  if (at < counted_to_) {
    counted_to_ = 0;
    counted_lines_ = 1;
  }
  for (; counted_to_ < at; ++counted_to_)
    if (text_[counted_to_] == '\n') ++counted_lines_;
  return counted_lines_;
}

// Steps by whole lines, so `from` must be a line start, and a tag in the middle of a line starts
// nothing. Gives the text's size when no start is left.
size_t Reader::next_start(size_t from) const {
  for (size_t at = from; at < text_.size();) {
    const std::string_view rest = std::string_view(text_).substr(at);
    if (rest.starts_with(rufus_tag) || rest.starts_with(human_tag) || rest.starts_with(stars))
      return at;
    const size_t feed = text_.find('\n', at);
    if (feed == std::string::npos) break;
    at = feed + 1;
  }
  return text_.size();
}

// Moves `at` past the header and fills `visit` only when the whole header fits; on failure both
// stay as they were, so the caller can still skip from the same place.
bool Reader::read_header(size_t& at, Visit& visit) {
  // "****\nDATE: DD/MM/YYYY\nTIME: HH:MM\nDATA: Rufus & Human\n****\n\n"
  const std::string_view rest = std::string_view(text_).substr(at);
  const std::string expected_start = std::string(stars) + "\nDATE: ";
  if (!rest.starts_with(expected_start)) return false;
  size_t p = expected_start.size();
  int day = 0, month = 0, year = 0, hour = 0, minute = 0;
  // Each number_at must come before the substr that follows it: it proves the text reaches that
  // far, and substr throws when its start lies past the end.
  if (!number_at(rest, p, 2, day) || rest.substr(p + 2, 1) != "/" ||
      !number_at(rest, p + 3, 2, month) || rest.substr(p + 5, 1) != "/" ||
      !number_at(rest, p + 6, 4, year))
    return false;
  p += 10;
  if (rest.substr(p, 7) != "\nTIME: " || !number_at(rest, p + 7, 2, hour) ||
      rest.substr(p + 9, 1) != ":" || !number_at(rest, p + 10, 2, minute))
    return false;
  p += 12;
  const std::string tail = "\nDATA: Rufus & Human\n" + std::string(stars) + "\n\n";
  if (rest.substr(p, tail.size()) != tail) return false;
  // "25:00" has the right shape but is refused here, and the whole header with it.
  if (hour > 23 || minute > 59) return false;
  visit.date = {uint8_t(day), uint8_t(month), uint16_t(year)};
  visit.time = {uint8_t(hour), uint8_t(minute), 0, 0};
  at += p + tail.size();
  return true;
}

TranscriptReading Reader::read() {
  size_t at = 0;
  Visit visit;
  bool in_visit = false;
  if (!read_header(at, visit)) {
    result_.is_transcript = false;
    return result_;
  }
  visit.line = 1;
  in_visit = true;
  while (at < text_.size()) {
    const int line = line_of(at);
    const std::string_view rest = std::string_view(text_).substr(at);
    if (rest.starts_with(stars)) {
      Visit next;
      const size_t header_at = at;
      if (read_header(at, next)) {
        if (in_visit) result_.visits.push_back(std::move(visit));
        visit = std::move(next);
        visit.line = line;
        in_visit = true;
        continue;
      }
      const size_t end = next_start(text_.find('\n', header_at) == std::string::npos
                                        ? text_.size()
                                        : text_.find('\n', header_at) + 1);
      result_.problems.push_back(
          {line, end == text_.size() ? "a visit's header cut short at the end of the file: left out"
                                     : "a visit's header that is not whole: skipped, with the "
                                       "records after it up to the next header"});
      // Its records would be credited to the visit before, which ends here: skip to the next
      // header.
      if (in_visit) result_.visits.push_back(std::move(visit));
      // The visit has been handed over, so another bad row or the end of the text must not push it
      // again.
      in_visit = false;
      at = end;
      while (at < text_.size() && !std::string_view(text_).substr(at).starts_with(stars))
        at = next_start(text_.find('\n', at) == std::string::npos ? text_.size()
                                                                  : text_.find('\n', at) + 1);
      continue;
    }
    const bool rufus = rest.starts_with(rufus_tag);
    const bool human = rest.starts_with(human_tag);
    if (!rufus && !human) {
      // The current line begins with no tag or stars, so next_start gives a later offset and the
      // loop moves on.
      const size_t end = next_start(at);
      result_.problems.push_back({line, "lines that belong to no record: skipped"});
      at = end;
      continue;
    }
    const size_t body = at + rufus_tag.size();
    // The search starts on the line after the tag, and an empty line does not end the record. A
    // text that itself ends in two line feeds therefore keeps them: only the closing pair is
    // removed below.
    const size_t end = next_start(
        text_.find('\n', body) == std::string::npos ? text_.size() : text_.find('\n', body) + 1);
    std::string_view record = std::string_view(text_).substr(body, end - body);
    at = end;
    if (!record.ends_with("\n\n")) {
      result_.problems.push_back(
          {line, end == text_.size()
                     ? "the last record is cut short (the run ended while writing it): left out"
                     : "a record without its closing empty line: left out"});
      continue;
    }
    record.remove_suffix(2);
    if (human && record.find('\n') != std::string_view::npos) {
      // A patron's line is one line; what follows it belongs to no record.
      const size_t feed = record.find('\n');
      result_.problems.push_back({line + 1, "lines that belong to no record: skipped"});
      record = record.substr(0, feed);
    }
    if (!in_visit) continue;
    visit.records.push_back(
        {rufus ? LogRecord::Speaker::rufus : LogRecord::Speaker::human, Text(record), line});
  }
  if (in_visit) result_.visits.push_back(std::move(visit));
  return result_;
}

}  // namespace

TranscriptReading read_transcript(const std::string& bytes) { return Reader(bytes).read(); }

}  // namespace snug::authoring
