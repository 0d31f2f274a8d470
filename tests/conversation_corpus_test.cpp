// Rufus's script against conversations written the way patrons type: every conversation in
// tests/conversations/ and every opener (as a visit of one line) goes through the built binary in
// line mode with --trace. The test fails on a trigger that fires from inside a word, an answer
// that starts with an echoed lower-case word or carries doubled punctuation or a double space, an
// answer said twice in one visit, and on more than one line in ten getting a fallback.
#include <gtest/gtest.h>

#include "support/test_support.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <regex>
#include <sstream>

namespace snug::testing {
namespace {

namespace fs = std::filesystem;

struct Visit {
  std::string name;
  std::vector<std::string> lines;
};

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

std::vector<Visit> corpus() {
  const fs::path folder = fs::path(SNUGCHAT_SOURCE_DIR) / "tests" / "conversations";
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".txt" && entry.path().filename() != "openers.txt") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  std::vector<Visit> visits;
  for (const fs::path& f : files) visits.push_back({f.filename().string(), lines_of(read_file(f))});
  int n = 0;
  for (const std::string& opener : lines_of(read_file(folder / "openers.txt")))
    visits.push_back({"openers.txt:" + std::to_string(++n), {opener}});
  return visits;
}

std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return s;
}

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Where a trigger ending with a letter is followed by more letters, the word it ends inside must
// be a form of it: the word with an ordinary ending, the word drawn out, or one of the script's
// stems, which are written short on purpose so that every word they begin is meant.
bool is_form(const std::string& stem, const std::string& rest) {
  static const std::vector<std::string> endings = {"S", "ES", "ED", "D", "ING", "ER", "ERS", "Y", "LY", "IES"};
  static const std::vector<std::string> stems = {"THANK",   "CELEBRAT", "PENALT", "PHILOSOPH", "POLITIC",
                                                 "DIAGNOS", "BUBBL",    "PUPP",   "KITT",      "PLEE"};
  if (std::find(endings.begin(), endings.end(), rest) != endings.end()) return true;
  // A word drawn out by repeating its last letter or two (HELLOOO, BYEEE, HAHAHA) is still that
  // word.
  for (size_t n = 1; n <= 2 && n <= stem.size(); ++n) {
    const std::string tail = stem.substr(stem.size() - n);
    bool repeats = !rest.empty() && rest.size() % n == 0;
    for (size_t i = 0; repeats && i < rest.size(); i += n) repeats = rest.compare(i, n, tail) == 0;
    if (repeats) return true;
  }
  return std::find(stems.begin(), stems.end(), stem) != stems.end();
}

// What is wrong with one exchange; empty when nothing is.
std::string fault(const std::string& user, const std::string& trigger, const std::string& answer) {
  std::string found;
  if (!trigger.empty()) {
    const std::string line = upper(user) + " ";
    const size_t at = line.find(trigger);
    if (at != std::string::npos) {
      if (is_letter(trigger.front()) && at > 0 && is_letter(line[at - 1]))
        found += " trigger \"" + trigger + "\" starts inside a word;";
      const size_t end = at + trigger.size();
      if (is_letter(trigger.back()) && end < line.size() && is_letter(line[end])) {
        size_t stop = end;
        while (stop < line.size() && is_letter(line[stop])) ++stop;
        size_t start = trigger.size();
        while (start > 0 && is_letter(trigger[start - 1])) --start;
        if (!is_form(trigger.substr(start), line.substr(end, stop - end)))
          found += " trigger \"" + trigger + "\" ends inside a word;";
      }
    }
  }
  if (!answer.empty() && answer.front() >= 'a' && answer.front() <= 'z') found += " starts with a lower-case echo;";
  static const std::regex doubled(R"([.,!?;:][.,!?;:]|  )");
  if (std::regex_search(answer, doubled)) found += " doubled punctuation or a double space;";
  return found;
}

TEST(ConversationCorpus, RufusAnswersWhatPatronsTypeWithoutSlips) {
  TempDir dir;
  write_file(dir / "snugchat.dat", read_file(SNUGCHAT_SOURCE_DIR "/snugchat.dat"));
  const std::vector<Visit> visits = corpus();
  ASSERT_GE(visits.size(), 120u) << "the corpus is missing";
  static const std::regex rule(R"re(rule at line \d+ fired on (?:its phrase|an alias) "([^"]*)")re");
  int lines = 0, fallbacks = 0, seed = 0;
  std::vector<std::string> faults, fallback_lines;
  for (const Visit& visit : visits) {
    std::string input;
    for (const std::string& l : visit.lines) input += l + "\n";
    const RunResult r = run_snugchat(dir.path(), "--plain --trace --seed " + std::to_string(++seed), input);
    ASSERT_EQ(r.status, 0) << visit.name << "\n" << r.err;
    std::vector<std::string> said, traces;
    for (std::string line : lines_of(r.out)) {
      if (line.starts_with("\r")) line.erase(0, 1);
      if (line.starts_with("RUFUS> ")) said.push_back(line.substr(7));
    }
    for (const std::string& line : lines_of(r.err))
      if (line.starts_with("trace: ")) traces.push_back(line);
    ASSERT_GE(said.size(), traces.size() + 1) << visit.name;
    for (size_t k = 0; k < traces.size(); ++k) {
      const std::string& user = visit.lines[k];
      const std::string& answer = said[k + 1];
      ++lines;
      std::smatch m;
      std::string trigger;
      if (std::regex_search(traces[k], m, rule)) {
        trigger = m[1];
      } else {
        ++fallbacks;
        fallback_lines.push_back(visit.name + ": " + user);
      }
      std::string found = fault(user, trigger, answer);
      if (std::find(said.begin(), said.begin() + long(k) + 1, answer) != said.begin() + long(k) + 1)
        found += " said twice in one visit;";
      if (!found.empty()) faults.push_back(visit.name + ": \"" + user + "\" -> \"" + answer + "\":" + found);
    }
  }
  const double share = lines ? double(fallbacks) / lines : 0;
  std::cout << "conversation corpus: " << visits.size() << " visits, " << lines << " patron lines, " << fallbacks
            << " fallbacks (" << int(share * 1000 + 0.5) / 10.0 << "%)\n";
  std::string all;
  for (const std::string& f : faults) all += "  " + f + "\n";
  EXPECT_TRUE(faults.empty()) << all;
  std::string missed;
  for (const std::string& f : fallback_lines) missed += "  " + f + "\n";
  EXPECT_LE(share, 0.10) << "lines that got a fallback:\n" << missed;
}

}  // namespace
}  // namespace snug::testing
