/*
 * Scatters the words back and forth between two vectors, one key byte at a time, each pass keeping
 * the order the earlier ones made.
 */
#include "common/radix_sort.h"

#include <algorithm>
#include <array>
#include <utility>

namespace labels {

void RadixSortByHighBytes(std::vector<uint64_t>& words, int low_bits, int key_bytes) {
  constexpr int kMostBytes = 8;
  std::array<std::array<uint32_t, 256>, kMostBytes> counts{};
  for (uint64_t word : words) {
    for (int byte = 0; byte < key_bytes; ++byte)
      ++counts[static_cast<size_t>(byte)][word >> (low_bits + 8 * byte) & 0xff];
  }
  std::vector<uint64_t> other;
  for (int byte = 0; byte < key_bytes; ++byte) {
    std::array<uint32_t, 256>& start = counts[static_cast<size_t>(byte)];
    // A value that holds all the words means this pass would move nothing. An empty vector also
    // stops here, since 0 matches the first count.
    if (std::find(start.begin(), start.end(), words.size()) != start.end()) continue;
    uint32_t sum = 0;
    // Turns counts into first positions: 2, 0, 3 become 0, 2, 2.
    for (uint32_t& count : start) sum += std::exchange(count, sum);
    other.resize(words.size());
    const int shift = low_bits + 8 * byte;
    for (uint64_t word : words) other[start[word >> shift & 0xff]++] = word;
    words.swap(other);
  }
}

}  // namespace labels
