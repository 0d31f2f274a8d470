#pragma once

#include <array>
#include <string_view>

namespace snug::analysis {

struct Contraction {
  std::string_view search, replacement;
};

// Applied in this order; see contractions.cpp for why the order matters.
extern const std::array<Contraction, 13> contractions;

}  // namespace snug::analysis
