#include "authoring/earliest_findings.h"

#include <algorithm>

#include "authoring/script_check.h"

namespace snug::authoring {

void EarliestFindings::add(int line, std::string message) {
  const int order = count_++;
  if (most_kept_ == 0) return;
  if (held_.size() == most_kept_) {
    // Added after every held one, so on the same line as the latest it comes after it too.
    if (line >= held_.front().line) return;
    std::pop_heap(held_.begin(), held_.end(), earlier);
    held_.pop_back();
  }
  held_.push_back({line, order, std::move(message)});
  std::push_heap(held_.begin(), held_.end(), earlier);
}

std::vector<Warning> EarliestFindings::take_in_line_order() {
  std::sort_heap(held_.begin(), held_.end(), earlier);
  std::vector<Warning> in_order;
  in_order.reserve(held_.size());
  for (Held& h : held_) in_order.push_back({h.line, std::move(h.message)});
  held_.clear();
  return in_order;
}

}  // namespace snug::authoring
