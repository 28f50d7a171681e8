#include "core/text/byte_words.h"

#include <gtest/gtest.h>

#include <string>

namespace labels {
namespace {

// Every pair of byte values at two neighbouring places of a word of letters (where a
// borrow from one byte into the next would show), each test against the bytes one by one.
TEST(ByteWordsTest, EachTestAgreesWithTheBytesOneByOne) {
  const unsigned char limits[] = {1, 32, 127, 128};
  const unsigned char bytes[] = {0, '*', 127, 0xC2, 0xFF};
  for (size_t at : {0u, 3u, 6u}) {
    for (int first = 0; first < 256; ++first) {
      for (int second = 0; second < 256; ++second) {
        std::string text(8, 'a');
        text[at] = static_cast<char>(first);
        text[at + 1] = static_cast<char>(second);
        uint64_t word = WordAt(text, 0);
        auto any = [&](auto is) {
          for (char c : text) {
            if (is(static_cast<unsigned char>(c))) return true;
          }
          return false;
        };
        ASSERT_EQ(AnyHighByte(word), any([](int b) { return b >= 0x80; })) << first << " " << second;
        for (unsigned char limit : limits) {
          ASSERT_EQ(AnyByteBelow(word, limit), any([&](int b) { return b < limit; })) << first << " " << second;
        }
        for (unsigned char byte : bytes) {
          ASSERT_EQ(AnyByteIs(word, byte), any([&](int b) { return b == byte; })) << first << " " << second;
        }
      }
    }
  }
}

}  // namespace
}  // namespace labels
