#include "analysis/contractions.h"

#include <gtest/gtest.h>

namespace snug::analysis {
namespace {

TEST(Contractions, RowsStandInTheirOrder) {
  const Contraction expected[] = {
      {"DON'T", "DON|T"}, {"'RE", " ARE"},    {"LET'S", "LET US"}, {"'S", " IS"}, {"I'M", "I AM"},
      {"N'T", " NOT"},    {"I'VE", "I HAVE"}, {"'re", " are"},     {"'s", " is"}, {"I'm", "I am"},
      {"n't", " not"},    {"I've", "I have"}, {"DON|T", "DON'T"},
  };
  ASSERT_EQ(contractions.size(), std::size(expected));
  for (size_t i = 0; i < contractions.size(); ++i) {
    EXPECT_EQ(contractions[i].search, expected[i].search) << "row " << i + 1;
    EXPECT_EQ(contractions[i].replacement, expected[i].replacement) << "row " << i + 1;
  }
}

// replace_all restarts from the start of the line after every replacement, so a row ends only if
// each replacement removes a character the search needs and puts none back.
TEST(Contractions, EveryReplacementRemovesACharacterOfItsSearch) {
  for (const Contraction& row : contractions) {
    bool removes_one = false;
    for (char c : row.search)
      if (row.replacement.find(c) == std::string_view::npos) removes_one = true;
    EXPECT_TRUE(removes_one) << row.search << " -> " << row.replacement;
    EXPECT_EQ(row.replacement.find(row.search), std::string_view::npos) << row.search;
  }
}

}  // namespace
}  // namespace snug::analysis
