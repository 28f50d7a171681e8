// Any bytes from the terminal, in any chunks and at any times: the decoder never crashes or
// stalls, and once the escape wait has passed nothing is left undecided. As long as the bytes
// come within the wait, the keys do not depend on where the reads were split (but for ESC
// and the byte after it, which a terminal writes together), and no key is
// a NUL but one that hands on a character code page 437 lacks.
#include <cstdlib>
#include <string>
#include <vector>

#include "host/key_decoder.h"

using namespace labels;

namespace {

std::vector<Key> DecodeInReadsOf(std::string_view bytes, size_t read_size) {
  KeyDecoder decoder;
  std::vector<Key> keys;
  int64_t now = 0;
  for (size_t at = 0, length = 0; at < bytes.size(); at += length, ++now) {
    // A read never ends in an ESC: a terminal writes it together with the byte after it.
    length = std::min(read_size, bytes.size() - at);
    while (at + length < bytes.size() && bytes[at + length - 1] == '\x1b') ++length;
    decoder.Feed(bytes.substr(at, length), now);
    while (auto key = decoder.Next(now)) keys.push_back(*key);
  }
  now += KeyDecoder::kEscapeWaitMs;
  while (auto key = decoder.Next(now)) keys.push_back(*key);
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  KeyDecoder decoder;
  int64_t now = 0;
  size_t i = 0;
  // The first byte of each chunk says how long it waited and how many bytes follow.
  while (i < size) {
    uint8_t control = data[i++];
    now += control & 0x0F ? (control & 0x0F) * 7 : 0;
    size_t length = std::min<size_t>(size - i, (control >> 4) + 1);
    decoder.Feed(std::string_view(reinterpret_cast<const char*>(data + i), length), now);
    i += length;
    while (decoder.Next(now)) {
    }
  }
  now += KeyDecoder::kEscapeWaitMs + 1;
  while (decoder.Next(now)) {
  }
  if (decoder.MsUntilDecided(now) != -1) std::abort();

  if (size < 1) return 0;
  std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  std::vector<Key> whole = DecodeInReadsOf(bytes, bytes.size() + 1);
  if (DecodeInReadsOf(bytes, data[0] % 7 + 1) != whole) std::abort();
  for (Key key : whole) {
    if (key.code == 0 && key.lacking == 0) std::abort();
  }
  return 0;
}
