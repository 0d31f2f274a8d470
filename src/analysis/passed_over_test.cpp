/*
 * Pins down the adverb spelling, odd results included, and then the membership test with words
 * from each table and some that must stay unclassified.
 */
#include "analysis/passed_over.h"

#include <gtest/gtest.h>

namespace snug::analysis {
namespace {

TEST(AdverbForm, DropsAFinalEThenAnLBeforeAddingLy) {
  // SQUARE loses only its E, as an R precedes it; LOVELY ends in Y, so LY is simply added.
  const std::pair<const char*, const char*> cases[] = {
      {"GENTLE", "GENTLY"},     {"HORRIBLE", "HORRIBLY"}, {"QUICK", "QUICKLY"},
      {"CAREFUL", "CAREFULLY"},  // no E went, so the L stays
      {"NICE", "NICLY"},        {"SQUARE", "SQUARLY"},    {"QUITE", "QUITLY"},
      {"DULL", "DULLLY"},       {"LOVELY", "LOVELYLY"},
  };
  for (const auto& [adjective, adverb] : cases) EXPECT_EQ(adverb_form(adjective), adverb);
}

TEST(PassedOver, CoversEveryWordClassAndTheAdverbs) {
  // WHICH and am stand in the question table alone, so they fail if that test is dropped. IT must
  // give false, or find_object would never swap it for the last object.
  const std::pair<const char*, bool> cases[] = {
      {"LIKE", true},  {"THE", true},   {"SEVEN", true}, {"RED", true},     {"TINY", true},
      {"UNDER", true}, {"YOU", true},   {"QUICK", true}, {"quickly", true}, {"GENTLY", true},
      {"NICLY", true}, {"WHICH", true}, {"am", true},    {"NICELY", false}, {"DULLY", false},
      {"BEER", false}, {"IT", false},   {"HERE", false}, {"DRINKS", false}, {"", false},
  };
  for (const auto& [word, passed] : cases) EXPECT_EQ(is_passed_over(word), passed) << word;
}

}  // namespace
}  // namespace snug::analysis
