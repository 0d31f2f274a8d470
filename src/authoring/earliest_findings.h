// What `--check` holds of one kind of finding (warnings, or notes): the earliest few by line, and
// how many there were in all. A script can be made of nothing but faults, one on every line of a
// file of any size, and the checks tell them unit by unit, so out of line order: holding them all
// to sort would make memory follow the file's size. The latest held finding is always at hand, so
// a later one costs nothing and an earlier one takes its place.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace snug::authoring {

struct Warning;

class EarliestFindings {
 public:
  explicit EarliestFindings(std::size_t most_kept) : most_kept_(most_kept) {}

  void add(int line, std::string message);
  // How many were added, kept or not.
  int count() const { return count_; }
  // The kept ones by line, those on one line in the order they were added; leaves none held.
  std::vector<Warning> take_in_line_order();

 private:
  struct Held {
    int line;
    int order;  // among all added, so that findings on one line keep the order they were told in
    std::string message;
  };
  static bool earlier(const Held& a, const Held& b) {
    return a.line != b.line ? a.line < b.line : a.order < b.order;
  }
  // A heap on `earlier`: its front is the latest held, the one that goes when an earlier comes.
  std::vector<Held> held_;
  std::size_t most_kept_;
  int count_ = 0;
};

}  // namespace snug::authoring
