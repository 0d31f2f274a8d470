#include "platform/browser_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace snug::platform {
namespace {

using Keys = std::vector<int>;

struct Case {
  const char* key;  // a KeyboardEvent's key value
  Keys codes;
};

// The keys the line editor acts on, characters beyond ASCII, and keys the PC has no code for.
const std::vector<Case> key_cases = {
    {"a", {'a'}},
    {"Z", {'Z'}},
    {" ", {' '}},
    {"~", {'~'}},
    {"\xC3\xA9", {0x82}},      // é
    {"\xC2\xA3", {0x9C}},      // £
    {"\xC3\x9F", {0xE1}},      // ß, which code page 437 shows as its beta
    {"\xE2\x82\xAC", {}},      // € has no code
    {"\xF0\x9F\x8D\xBA", {}},  // nor has a beer mug
    {"Enter", {13}},
    {"Escape", {27}},
    {"Backspace", {8}},
    {"Tab", {9}},
    {"Delete", {0, 83}},
    {"Home", {0, 71}},
    {"End", {0, 79}},
    {"ArrowLeft", {0, 75}},
    {"ArrowRight", {0, 77}},
    {"ArrowUp", {0, 72}},
    {"ArrowDown", {0, 80}},
    {"Shift", {}},
    {"Dead", {}},
    {"Unidentified", {}},
    {"", {}},
    {"\x7F", {}},
    {"\xC3", {}},  // a cut UTF-8 character
};

TEST(BrowserKeys, KeyNamesAndCharactersGiveThePcCodes) {
  for (const Case& c : key_cases) EXPECT_EQ(key_codes_for_dom_key(c.key), c.codes) << c.key;
}

struct PasteCase {
  const char* name;
  std::string text;
  Keys codes;
};

const std::vector<PasteCase> paste_cases = {
    {"characters", "I like \xC3\xA9" "clairs", {'I', ' ', 'l', 'i', 'k', 'e', ' ', 0x82, 'c', 'l', 'a',
                                             'i', 'r', 's'}},
    {"line feed is Enter", "hi\nyo", {'h', 'i', 13, 'y', 'o'}},
    {"CR LF is one Enter", "hi\r\nyo", {'h', 'i', 13, 'y', 'o'}},
    {"a tab keeps its code", "a\tb", {'a', 9, 'b'}},
    {"no code for the euro", "5\xE2\x82\xAC", {'5'}},
    {"an escape sequence is a key, as in the terminal", "x\x1b[Dy", {'x', 0, 75, 'y'}},
    {"a lone Esc at the end", "x\x1b", {'x', 27}},
    {"empty", "", {}},
};

TEST(BrowserKeys, PastedTextGivesWhatPastingIntoTheTerminalGives) {
  for (const PasteCase& c : paste_cases)
    EXPECT_EQ(key_codes_for_pasted_text(c.text), c.codes) << c.name;
}

}  // namespace
}  // namespace snug::platform
