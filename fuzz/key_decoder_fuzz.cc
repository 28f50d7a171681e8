// Any bytes from the terminal, in any chunks and at any times: the decoder never crashes or
// stalls, and once the escape wait has passed nothing is left undecided.
#include <cstdlib>

#include "common/key_decoder.h"

using namespace labels;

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
  return 0;
}
