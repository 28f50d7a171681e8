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

// None, one or two of the byte at every place of texts of every length up to three words,
// looked for from every start, among other bytes: the byte just above the comma (which a borrow
// would mark), a high byte, a zero: as find finds it.
TEST(ByteWordsTest, FindByteFindsTheFirstAsFindDoes) {
  for (char other : {'-', '\xAC', 'a', '\0'}) {
    for (size_t size = 0; size <= 24; ++size) {
      for (size_t first = 0; first <= size; ++first) {
        for (size_t second = first; second <= size; ++second) {
          std::string text(size, other);
          if (first < size) text[first] = ',';
          if (second < size) text[second] = ',';
          for (size_t from = 0; from <= size; ++from) {
            ASSERT_EQ(FindByte(text, ',', from), std::string_view(text).find(',', from))
                << int{other} << " " << size << " " << first << " " << second << " " << from;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace labels
