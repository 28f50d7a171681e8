#include "host/key_decoder.h"

#include <gtest/gtest.h>

#include <vector>

namespace labels {
namespace {

std::string Describe(const std::vector<Key>& keys) {
  std::string text;
  for (Key key : keys) {
    text += key.lacking ? "U+" + std::to_string(key.lacking) + " "
                        : (key.extended ? "X" : "") + std::to_string(key.code) + " ";
  }
  return text;
}

// Feeds bytes at time 0 and collects every key, with the lone-Escape wait run out.
std::vector<Key> Decode(std::string_view bytes) {
  KeyDecoder decoder;
  decoder.Feed(bytes, 0);
  std::vector<Key> keys;
  while (auto key = decoder.Next(1000)) keys.push_back(*key);
  return keys;
}

TEST(KeyDecoderTest, SequenceFamilies) {
  struct Case {
    const char* bytes;
    std::vector<Key> keys;
  } cases[] = {
      // plain keys
      {"aZ9 ", {Plain('a'), Plain('Z'), Plain('9'), Plain(' ')}},
      {"\r", {Plain(kKeyEnter)}},
      {"\n", {Plain(kKeyEnter)}},
      {"\r\n", {Plain(kKeyEnter)}},
      {"\r\r\n\n", {Plain(kKeyEnter), Plain(kKeyEnter), Plain(kKeyEnter)}},
      {"\x7f\x08\t", {Plain(kKeyBackspace), Plain(kKeyBackspace), Plain(kKeyTab)}},
      {"\x01", {Plain(1)}},
      // xterm cursor keys, normal and application mode
      {"\x1b[A\x1b[B\x1b[C\x1b[D", {Extended(kKeyUp), Extended(kKeyDown), Extended(kKeyRight), Extended(kKeyLeft)}},
      {"\x1bOA\x1bOD", {Extended(kKeyUp), Extended(kKeyLeft)}},
      {"\x1b[H\x1b[F\x1bOH\x1bOF", {Extended(kKeyHome), Extended(kKeyEnd), Extended(kKeyHome), Extended(kKeyEnd)}},
      // tmux/screen, rxvt and Linux console editing keys
      {"\x1b[1~\x1b[4~\x1b[7~\x1b[8~", {Extended(kKeyHome), Extended(kKeyEnd), Extended(kKeyHome), Extended(kKeyEnd)}},
      {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~",
       {Extended(kKeyInsert), Extended(kKeyDelete), Extended(kKeyPageUp), Extended(kKeyPageDown)}},
      // function keys
      {"\x1bOP\x1bOS", {Extended(kKeyF1), Extended(62)}},
      {"\x1b[11~\x1b[15~\x1b[17~\x1b[21~", {Extended(kKeyF1), Extended(63), Extended(64), Extended(kKeyF10)}},
      {"\x1b[[A\x1b[[E", {Extended(kKeyF1), Extended(63)}},
      {"\x1b[23~\x1b[24~", {Extended(kKeyF11), Extended(kKeyF12)}},
      {"\x1b[Z", {Extended(kKeyShiftTab)}},
      // modified keys are keys of their own: Ctrl, Alt (or Meta) and Shift in the xterm
      // parameter, Alt over Ctrl over Shift; Shift-arrows have no PC code and are dropped
      {"\x1b[1;5A\x1b[1;5B\x1b[1;5D\x1b[1;5C", {Extended(141), Extended(145), Extended(115), Extended(116)}},
      {"\x1b[1;3A\x1b[1;9D\x1b[1;7C\x1b[1;2Dx", {Extended(152), Extended(155), Extended(157), Plain('x')}},
      {"\x1b[1;5H\x1b[1;5F\x1b[5;5~\x1b[6;3~\x1b[3;5~\x1b[2;3~",
       {Extended(119), Extended(117), Extended(132), Extended(161), Extended(147), Extended(162)}},
      {"\x1b[1;2P\x1b[1;5P\x1b[1;3P\x1b[15;5~\x1b[21;2~",
       {Extended(84), Extended(94), Extended(104), Extended(98), Extended(93)}},
      {"\x1b[23;2~\x1b[24;5~\x1b[24;3~", {Extended(135), Extended(138), Extended(140)}},
      {"\x1bO2P\x1bO5A\x1bO1;5Q", {Extended(84), Extended(141), Extended(95)}},  // SS3 forms
      {"\x1b[1;1A\x1b[1;6B", {Extended(kKeyUp), Extended(145)}},                 // no modifier; Ctrl-Shift
      // rxvt: CSI a-d Shift-arrows, SS3 a-d Ctrl-arrows, finals ^ (Ctrl) $ (Shift) @ (both)
      {"\x1b[ax\x1bOa\x1bOd", {Plain('x'), Extended(141), Extended(115)}},
      {"\x1b[11^\x1b[3^\x1b[11$\x1b[7$x\x1b[12@",
       {Extended(94), Extended(147), Extended(84), Plain('x'), Extended(95)}},
      // Alt combinations
      {"\x1bq\x1bP\x1b"
       "a\x1bL\x1bz\x1bM",
       {Extended(16), Extended(25), Extended(30), Extended(38), Extended(44), Extended(50)}},
      {"\x1b"
       "1\x1b"
       "0",
       {Extended(120), Extended(129)}},
      // typed UTF-8 back to the PC byte; a character the PC lacks is a key of its own
      {"é", {Plain(0x82)}},
      {"a€b", {Plain('a'), Lacking(U'\u20AC'), Plain('b')}},
      {"ø中", {Lacking(U'\u00F8'), Lacking(U'\u4E2D')}},
      {"\xc2\x85", {}},  // a C1 control typed is none
      {"☺", {}},
      // broken and unknown input never leaks
      {"\x1b[99~x", {Plain('x')}},
      {"\x1b[200;5;1Xx", {Plain('x')}},
      {"\x1b]11;rgb:0000/0000/0000\x07x", {Plain('x')}},
      {"\x1b]0;t\x1b\\x", {Plain('x')}},
      {"\x1b[[Zx", {Plain('x')}},
      {"\x1b;x", {Plain('x')}},
      {"\x80\xff"
       "a\xc3x",
       {Plain('a'), Plain('x')}},
      // Alt with Enter, Tab, Backspace and Escape: keys of their own, never the plain key;
      // Ctrl-Alt with a letter is none
      {"\x1b\r\x1b\n\x1b\t", {Extended(kKeyAltEnter), Extended(kKeyAltEnter), Extended(kKeyAltTab)}},
      {"\x1b\x7f\x1b\x08\x1b\x01x", {Extended(kKeyAltBackspace), Extended(kKeyAltBackspace), Plain('x')}},
      {"\x1b\x1bx\x1b\x1b", {Extended(kKeyAltEscape), Plain('x'), Extended(kKeyAltEscape)}},
      {"\x1b\x1b[A\x1b\x1bOP\x1b\x1b[[Ax", {Extended(152), Extended(104), Extended(104), Plain('x')}},
      {"\x1b\x1bOMx", {Plain('x')}},  // Alt with the keypad's Enter
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Describe(Decode(c.bytes)), Describe(c.keys)) << "bytes: " << testing::PrintToString(std::string(c.bytes));
  }
}

// A line may split a sequence anywhere but between ESC and the byte after it, which a
// terminal writes together.
TEST(KeyDecoderTest, EveryMultiByteSequenceFedByteByByteGivesTheSameKey) {
  for (const char* bytes : {"\r\n", "\x1b[1;5A", "\x1b[15~", "\x1bOP", "\x1b[[B", "é", "\x1b\x1b[A", "\x1b]0;t\x07"}) {
    std::string whole = bytes;
    KeyDecoder decoder;
    std::vector<Key> keys;
    for (size_t i = 0; i < whole.size(); ++i) {
      size_t length = whole[i] == '\x1b' ? 2 : 1;
      decoder.Feed(whole.substr(i, length), static_cast<int64_t>(i) * 10);  // 10 ms apart: within the wait
      while (auto key = decoder.Next(static_cast<int64_t>(i) * 10)) keys.push_back(*key);
      i += length - 1;
    }
    EXPECT_EQ(Describe(keys), Describe(Decode(whole))) << testing::PrintToString(whole);
  }
}

// A terminal sends Alt with a key as ESC and the key in one write; Escape typed and then a
// key come in two reads, however soon after each other.
TEST(KeyDecoderTest, EscapeAndAKeyInOneReadAreAnAltKeyInTwoReadsTwoKeys) {
  struct Case {
    std::vector<std::string> reads;  // 20 ms apart
    std::vector<Key> keys;
  } cases[] = {
      {{"\x1b"
        "a"},
       {Extended(30)}},
      {{"\x1b", "a"}, {Plain(kKeyEscape), Plain('a')}},
      {{"\x1b\r"}, {Extended(kKeyAltEnter)}},
      {{"\x1b", "\r"}, {Plain(kKeyEscape), Plain(kKeyEnter)}},
      {{"\x1b", "\t"}, {Plain(kKeyEscape), Plain(kKeyTab)}},
      {{"\x1b", "\x1b"}, {Plain(kKeyEscape), Plain(kKeyEscape)}},
      {{"\x1b", "é"}, {Plain(kKeyEscape), Plain(0x82)}},
      // the introducers of sequences typed alone after Escape are keys too
      {{"\x1b", "[", "O"}, {Plain(kKeyEscape), Plain('['), Plain('O')}},
      // but a read that goes on with the rest of a sequence finishes it
      {{"\x1b", "[A"}, {Extended(kKeyUp)}},
      {{"\x1b", "OP"}, {Extended(kKeyF1)}},
  };
  for (const Case& c : cases) {
    KeyDecoder decoder;
    std::vector<Key> keys;
    int64_t now = 0;
    for (const std::string& read : c.reads) {
      decoder.Feed(read, now);
      while (auto key = decoder.Next(now)) keys.push_back(*key);
      now += 20;
    }
    while (auto key = decoder.Next(now + KeyDecoder::kEscapeWaitMs)) keys.push_back(*key);
    EXPECT_EQ(Describe(keys), Describe(c.keys)) << testing::PrintToString(c.reads);
  }
}

TEST(KeyDecoderTest, LoneEscapeIsDecidedByTime) {
  KeyDecoder decoder;
  decoder.Feed("\x1b", 100);
  EXPECT_EQ(decoder.Next(100), std::nullopt);
  EXPECT_EQ(decoder.MsUntilDecided(110), KeyDecoder::kEscapeWaitMs - 10);
  EXPECT_EQ(decoder.Next(100 + KeyDecoder::kEscapeWaitMs - 1), std::nullopt);
  EXPECT_EQ(decoder.Next(100 + KeyDecoder::kEscapeWaitMs), Plain(kKeyEscape));
  EXPECT_EQ(decoder.MsUntilDecided(1000), -1);

  // The rest of a sequence within the wait makes it one key.
  decoder.Feed("\x1b", 2000);
  decoder.Feed("[D", 2000 + KeyDecoder::kEscapeWaitMs - 1);
  EXPECT_EQ(decoder.Next(5000), Extended(kKeyLeft));
  EXPECT_EQ(decoder.Next(5000), std::nullopt);

  // Escape, then a key typed after the wait: two keys.
  decoder.Feed("\x1b", 6000);
  EXPECT_EQ(decoder.Next(6000 + KeyDecoder::kEscapeWaitMs), Plain(kKeyEscape));
  decoder.Feed("[", 6100);
  decoder.Feed("D", 6200);
  EXPECT_EQ(decoder.Next(6200), Plain('['));
  EXPECT_EQ(decoder.Next(6200), Plain('D'));
}

TEST(KeyDecoderTest, AnUnfinishedSequenceIsDroppedAtTheTimeout) {
  KeyDecoder decoder;
  decoder.Feed("\x1b[1;5", 0);
  EXPECT_EQ(decoder.Next(KeyDecoder::kEscapeWaitMs), std::nullopt);
  decoder.Feed("A", 1000);
  EXPECT_EQ(decoder.Next(1000), Plain('A'));
}

}  // namespace
}  // namespace labels
