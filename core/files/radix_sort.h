// Stable sorts on short keys by counting (least significant byte first), for the zip tables.
//
// RadixSort sorts any items by a key of up to 8 bytes that key_of gives for each item;
// RadixSortByHighBytes sorts 64-bit words that carry their own key above `low_bits` and,
// below them, whatever the caller needs back (an entry's place, a record number).
//
// Example: zip "10001" (bytes 31 30 30 30 31) of the entry at place 6, with low_bits 24, is
// the word 0x3130303031'000006; sorting such words puts the places in zip order.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace labels {

// Sorts items by the key_bytes low bytes of key_of(item) (a uint64_t), equal keys in their
// order. One counting pass for all bytes; a byte the same in every item takes no pass.
template <typename Item, typename KeyOf>
void RadixSort(std::vector<Item>& items, int key_bytes, KeyOf key_of) {
  constexpr int kMostBytes = 8;
  std::array<std::array<uint32_t, 256>, kMostBytes> counts{};
  for (const Item& item : items) {
    const uint64_t key = key_of(item);
    for (int byte = 0; byte < key_bytes; ++byte) ++counts[static_cast<size_t>(byte)][key >> (8 * byte) & 0xff];
  }
  std::vector<Item> other;
  for (int byte = 0; byte < key_bytes; ++byte) {
    std::array<uint32_t, 256>& start = counts[static_cast<size_t>(byte)];
    if (std::find(start.begin(), start.end(), items.size()) != start.end()) continue;
    uint32_t sum = 0;
    for (uint32_t& count : start) sum += std::exchange(count, sum);
    other.resize(items.size());
    for (const Item& item : items) other[start[key_of(item) >> (8 * byte) & 0xff]++] = item;
    items.swap(other);
  }
}

// Sorts by the key_bytes bytes above low_bits (key_bytes * 8 + low_bits at most 64).
inline void RadixSortByHighBytes(std::vector<uint64_t>& words, int low_bits, int key_bytes) {
  RadixSort(words, key_bytes, [low_bits](uint64_t word) { return word >> low_bits; });
}

}  // namespace labels
