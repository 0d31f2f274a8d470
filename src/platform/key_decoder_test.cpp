#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace snug::platform {
namespace {

using Keys = std::vector<int>;

Keys drain(KeyDecoder& decoder) {
  Keys keys;
  while (decoder.has_key()) keys.push_back(decoder.take_key());
  return keys;
}

// Feeds the bytes at one moment, then lets time pass until no key can still be pending.
Keys decode(const std::string& bytes) {
  KeyDecoder decoder;
  decoder.feed(bytes, 1000);
  decoder.advance(1000 + KeyDecoder::escape_wait_ms);
  return drain(decoder);
}

struct Case {
  const char* name;
  std::string bytes;
  Keys keys;
};

const Keys up{0, 72}, down{0, 80}, left{0, 75}, right{0, 77}, home{0, 71}, end{0, 79}, del{0, 83};

// The sequences terminals send for the keys the line editor acts on, and what becomes of others.
const std::vector<Case> key_cases = {
    // Cursor keys in normal mode (xterm, VTE, rxvt, Linux console, tmux, screen) ...
    {"csi up", "\x1b[A", up},
    {"csi down", "\x1b[B", down},
    {"csi right", "\x1b[C", right},
    {"csi left", "\x1b[D", left},
    // ... and in application mode, as a terminal left in it by another program sends them.
    {"ss3 up", "\x1bOA", up},
    {"ss3 down", "\x1bOB", down},
    {"ss3 right", "\x1bOC", right},
    {"ss3 left", "\x1bOD", left},
    // Home and End: xterm and VTE by cursor mode; Linux console, tmux, screen; rxvt.
    {"csi home", "\x1b[H", home},
    {"csi end", "\x1b[F", end},
    {"ss3 home", "\x1bOH", home},
    {"ss3 end", "\x1bOF", end},
    {"tilde 1 home", "\x1b[1~", home},
    {"tilde 4 end", "\x1b[4~", end},
    {"rxvt tilde 7 home", "\x1b[7~", home},
    {"rxvt tilde 8 end", "\x1b[8~", end},
    {"delete", "\x1b[3~", del},
    // Modified keys keep their meaning: xterm's Ctrl-Right, Shift-Home, Ctrl-Delete, and rxvt's.
    {"ctrl right", "\x1b[1;5C", right},
    {"shift left", "\x1b[1;2D", left},
    {"alt up", "\x1b[1;3A", up},
    {"shift home", "\x1b[1;2H", home},
    {"ctrl end", "\x1b[1;5F", end},
    {"ctrl delete", "\x1b[3;5~", del},
    {"old xterm ss3 modifier", "\x1bO5D", left},
    {"rxvt shift up", "\x1b[a", up},
    {"rxvt ctrl left", "\x1bOd", left},
    {"rxvt ctrl delete", "\x1b[3^", del},
    {"rxvt shift home", "\x1b[7$", home},
    // Other extended keys the PC keyboard has.
    {"insert", "\x1b[2~", {0, 82}},
    {"page up", "\x1b[5~", {0, 73}},
    {"page down", "\x1b[6~", {0, 81}},
    {"f1 ss3", "\x1bOP", {0, 59}},
    {"f4 ss3", "\x1bOS", {0, 62}},
    {"f5 tilde", "\x1b[15~", {0, 63}},
    {"f10 tilde", "\x1b[21~", {0, 68}},
    {"f12 tilde", "\x1b[24~", {0, 134}},
    {"linux console f1", "\x1b[[A", {0, 59}},
    {"linux console f5", "\x1b[[E", {0, 63}},
    {"back tab", "\x1b[Z", {0, 15}},
    // Sequences that are no key here are consumed whole and give nothing.
    {"unknown tilde number", "\x1b[200~", {}},
    {"keypad five", "\x1b[E", {}},
    {"sgr mouse report", "\x1b[<0;12;5M", {}},
    {"device attributes report", "\x1b[?1;2c", {}},
    {"modify other keys", "\x1b[27;5;13~", {}},
    {"cursor position report", "\x1b[24;80R", {}},
    {"linux console unknown fn", "\x1b[[Z", {}},
    // Application keypad digits and Enter, for a terminal left in keypad mode.
    {"keypad enter", "\x1bOM", {13}},
    {"keypad digits", "\x1bOp\x1bOy\x1bOn", {'0', '9', '.'}},
    // Plain bytes.
    {"letters", "Hi!", {'H', 'i', '!'}},
    {"carriage return is enter", "\r", {13}},
    {"line feed is enter", "\n", {13}},
    {"cr lf is one enter", "a\r\nb", {'a', 13, 'b'}},
    {"two returns are two enters", "\r\r", {13, 13}},
    {"lf lf are two enters", "\n\n", {13, 13}},
    {"del is backspace", "\x7f", {8}},
    {"bs is backspace", "\x08", {8}},
    {"tab passes through", "\t", {9}},
    {"ctrl a passes through", "\x01", {1}},
    {"nul is dropped", std::string("a\0b", 3), {'a', 'b'}},
    // UTF-8 characters become their code page 437 codes.
    {"e acute", "\xc3\xa9", {0x82}},
    {"pound sign", "\xc2\xa3", {0x9C}},
    {"light shade", "\xe2\x96\x91", {0xB0}},
    {"heart glyph", "\xe2\x99\xa5", {0x03}},
    {"euro is not in the code page",
     "a\xe2\x82\xac"
     "b",
     {'a', 'b'}},
    {"emoji is not in the code page", "\xf0\x9f\x98\x80!", {'!'}},
    {"stray continuation dropped", "\x80x", {'x'}},
    {"invalid lead dropped", "\xff\xc0x", {'x'}},
    {"overlong dropped",
     "\xe0\x80\xaf"
     "x",
     {'x'}},
    {"surrogate dropped", "\xed\xa0\x80x", {'x'}},
    {"cut short then ascii", "\xc3x", {'x'}},
    // Esc followed at once by another key: typed ahead, or Alt with a key. Both keys count.
    {"esc then letter", "\x1bx", {27, 'x'}},
    {"esc esc", "\x1b\x1b", {27, 27}},
    {"esc esc then sequence", "\x1b\x1b[A", {27, 0, 72}},
    // A sequence cut by a control byte gives way to it.
    {"sequence cut by enter", "\x1b[1\r", {13}},
    {"sequence cut by esc", "\x1b[\x1b[B", {0, 80}},
    {"keys between sequences", "a\x1b[Cb\x1b[3~c", {'a', 0, 77, 'b', 0, 83, 'c'}},
};

TEST(KeyDecoder, SequencesGiveTheirKeys) {
  for (const Case& c : key_cases) EXPECT_EQ(decode(c.bytes), c.keys) << c.name;
}

TEST(KeyDecoder, EverySequenceSplitAtEveryByteGivesTheSameKeys) {
  // Slow links deliver a sequence in pieces; each piece arrives soon after the last.
  for (const Case& c : key_cases) {
    for (size_t split = 1; split < c.bytes.size(); ++split) {
      KeyDecoder decoder;
      decoder.feed(c.bytes.substr(0, split), 1000);
      decoder.advance(1000 + KeyDecoder::escape_wait_ms - 1);
      Keys keys = drain(decoder);
      decoder.feed(c.bytes.substr(split), 1000 + KeyDecoder::escape_wait_ms - 1);
      decoder.advance(2000);
      for (int key : drain(decoder)) keys.push_back(key);
      EXPECT_EQ(keys, c.keys) << c.name << " split at " << split;
    }
  }
}

TEST(KeyDecoder, EveryByteAloneInTurnGivesTheSameKeys) {
  for (const Case& c : key_cases) {
    KeyDecoder decoder;
    int64_t t = 1000;
    for (char b : c.bytes) decoder.feed(uint8_t(b), t += 10);
    decoder.advance(t + KeyDecoder::escape_wait_ms);
    EXPECT_EQ(drain(decoder), c.keys) << c.name;
  }
}

TEST(KeyDecoder, LoneEscWaitsItsTimeThenIsTheEscKey) {
  KeyDecoder decoder;
  EXPECT_EQ(decoder.timeout(0), -1);  // nothing pending: wait for input as long as it takes
  decoder.feed(0x1B, 100);
  EXPECT_FALSE(decoder.has_key());
  EXPECT_EQ(decoder.timeout(100), 50);
  EXPECT_EQ(decoder.timeout(130), 20);
  decoder.advance(149);
  EXPECT_FALSE(decoder.has_key());
  EXPECT_EQ(decoder.timeout(149), 1);
  decoder.advance(150);
  EXPECT_EQ(drain(decoder), Keys{27});
  EXPECT_EQ(decoder.timeout(150), -1);
}

TEST(KeyDecoder, OverdueWaitNeverGoesNegative) {
  KeyDecoder decoder;
  decoder.feed(0x1B, 100);
  EXPECT_EQ(decoder.timeout(400), 0);
}

TEST(KeyDecoder, ByteAfterTheWaitFollowsTheEscKey) {
  // The caller was busy and did not call advance(): the late '[' is a key of its own.
  KeyDecoder decoder;
  decoder.feed(0x1B, 100);
  decoder.feed('[', 150);
  decoder.feed('A', 150);
  EXPECT_EQ(drain(decoder), (Keys{27, '[', 'A'}));
}

TEST(KeyDecoder, ByteJustInsideTheWaitContinuesTheSequence) {
  KeyDecoder decoder;
  decoder.feed(0x1B, 100);
  decoder.feed('[', 149);
  decoder.feed('A', 500);  // once the sequence has begun, its end is awaited without limit
  EXPECT_EQ(drain(decoder), up);
}

TEST(KeyDecoder, OverlongSequenceIsConsumedWhole) {
  const std::string parameters(100, '1');
  EXPECT_EQ(decode("\x1b[" + parameters + "~x"), Keys{'x'});
}

TEST(KeyDecoder, ArbitraryBytesNeverGiveABareZero) {
  // A 0 not followed by an extended code would swallow the next key. Feed pseudo-random bytes and
  // check that each 0 is followed by a known extended code.
  uint32_t s = 12345;
  KeyDecoder decoder;
  Keys keys;
  for (int i = 0; i < 200000; ++i) {
    s = s * 1103515245u + 12345u;
    decoder.feed(uint8_t(s >> 16), i);
    while (decoder.has_key()) keys.push_back(decoder.take_key());
  }
  decoder.advance(1 << 30);
  while (decoder.has_key()) keys.push_back(decoder.take_key());
  const Keys known{15, 59, 60, 61, 62, 63, 64, 65, 66, 67,  68, 71,
                   72, 73, 75, 77, 79, 80, 81, 82, 83, 133, 134};
  for (size_t i = 0; i < keys.size(); ++i) {
    ASSERT_GE(keys[i], 0);
    ASSERT_LE(keys[i], 255);
    if (keys[i] == 0) {
      ASSERT_LT(i + 1, keys.size());
      EXPECT_NE(std::find(known.begin(), known.end(), keys[i + 1]), known.end()) << keys[i + 1];
      ++i;
    }
  }
}

}  // namespace
}  // namespace snug::platform
