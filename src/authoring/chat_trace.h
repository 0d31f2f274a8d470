// `--trace`: after each of the user's lines, one line on standard error that tells a script's
// author why Rufus answered as he did: the rule that fired and its trigger, or the fallback answer
// used, with their script lines, and the conversation object his answer left.
#pragma once

#include <iosfwd>
#include <string>

#include "engine/chat.h"

namespace snug::authoring {

class ChatTrace : public engine::ChatObserver {
 public:
  explicit ChatTrace(std::ostream& out) : out_(out) {}

  void rule_fired(int rule, const StoredText& trigger) override;
  void fallback_used(int slot, const StoredText& answer) override;
  void answered() override;
  void bar_closing() override;

 private:
  std::ostream& out_;
  std::string why_;  // what chose the answer, told once the answer is said
};

}  // namespace snug::authoring
