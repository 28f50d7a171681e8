// Any bytes as a file to import: found UTF-8, UTF-16 or Windows-1252, and decoded into
// well-formed UTF-8 unless a problem is said.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/text/utf8.h"
#include "lablist/text_encoding.h"

using namespace labels;

namespace {

// Only the bytes' own encoding is found here: the outside is never asked.
class NoOutside : public Outside {
 public:
  std::string ReadFile(const std::string&) override { std::abort(); }
  void WriteFile(const std::string&, std::string_view) override { std::abort(); }
  void Print(std::string_view) override {}
  void Complain(std::string_view) override {}
  std::string ThroughScratchFile(const std::function<std::string(const std::string&)>&,
                                 const std::function<bool(std::string_view)>&) override {
    std::abort();
  }
  Converted ConvertToUtf8(std::string_view, const std::string&) override { std::abort(); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  NoOutside outside;
  DecodedText decoded = DecodeText(std::string(reinterpret_cast<const char*>(data), size), "", false, outside);
  if (!decoded.problems.empty()) return 0;
  for (size_t at = 0; at < decoded.text.size();) {
    if (!NextCodePoint(decoded.text, at)) std::abort();
  }
  return 0;
}
