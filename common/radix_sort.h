// A stable sort of 64-bit words by their high bytes, for tables sorted on short keys: each
// word holds its key in the bytes above `low_bits` and, below them, whatever the caller
// needs back (an entry's place, a record number). Equal keys keep their order.
//
// Example: zip "10001" (bytes 31 30 30 30 31) of the entry at place 6, with low_bits 24, is
// the word 0x3130303031'000006; sorting such words puts the places in zip order.
#pragma once

#include <cstdint>
#include <vector>

namespace labels {

// Sorts by the key_bytes bytes above low_bits (key_bytes * 8 + low_bits at most 64), the
// last byte first, one counting pass for all; a byte the same in every word takes no pass.
void RadixSortByHighBytes(std::vector<uint64_t>& words, int low_bits, int key_bytes);

}  // namespace labels
