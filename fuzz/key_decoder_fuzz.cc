// Any bytes from the terminal, split into reads at any points and times: the keys do not
// depend on where the reads were split as long as the bytes come within the Escape wait,
// nothing is left waiting once the wait has run out, and no key is a NUL.
#include <cstdlib>
#include <string>
#include <vector>

#include "common/key_decoder.h"

using namespace labels;

namespace {

std::vector<Key> DecodeAll(const std::string& bytes, const std::vector<size_t>& cuts) {
  KeyDecoder decoder;
  std::vector<Key> keys;
  size_t start = 0;
  int64_t now = 0;
  for (size_t cut : cuts) {
    decoder.Feed(std::string_view(bytes).substr(start, cut - start), now);
    while (auto key = decoder.Next(now)) keys.push_back(*key);
    start = cut;
    now += 1;
  }
  decoder.Feed(std::string_view(bytes).substr(start), now);
  now += KeyDecoder::kEscapeWaitMs;
  while (auto key = decoder.Next(now)) keys.push_back(*key);
  if (decoder.MsUntilDecided(now) != -1) std::abort();
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The first byte picks where the reads are split.
  unsigned step = data[0] % 7 + 1;
  std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  std::vector<size_t> cuts;
  for (size_t at = step; at < bytes.size(); at += step) cuts.push_back(at);
  std::vector<Key> whole = DecodeAll(bytes, {});
  if (DecodeAll(bytes, cuts) != whole) std::abort();
  for (Key key : whole) {
    if (key.code == 0) std::abort();
  }
  return 0;
}
