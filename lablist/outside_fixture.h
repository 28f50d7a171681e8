// The outside in memory, for tests: files by path, and what was printed on each stream.
#pragma once

#include <map>
#include <string>

#include "core/ports/failure.h"
#include "lablist/host_scratch_file.h"
#include "lablist/outside.h"

namespace labels::testing {

class FakeOutside : public Outside {
 public:
  std::string ReadFile(const std::string& path) override {
    auto it = files.find(path);
    if (it == files.end()) throw Failure(FailureKind::kFileNotFound, path);
    return it->second;
  }
  void WriteFile(const std::string& path, std::string_view bytes) override {
    if (path == "-") {
      out += bytes;
    } else {
      files[path] = std::string(bytes);
    }
  }
  void Print(std::string_view text) override { out += text; }
  void Complain(std::string_view text) override { err += text; }
  // A real scratch file, as a library that writes only to a named file needs one.
  std::string ThroughScratchFile(const std::function<std::string(const std::string& path)>& write,
                                 const std::function<bool(std::string_view bytes)>& whole) override {
    return BytesThroughScratchFile(write, whole);
  }
  // Knows ISO-8859-1 alone, and refuses its bytes 0x80-0x9F, so that a test sees both
  // outcomes without the platform's converter.
  Converted ConvertToUtf8(std::string_view bytes, const std::string& encoding) override {
    Converted converted;
    converted.known = encoding == "ISO-8859-1";
    for (size_t i = 0; converted.known && i < bytes.size(); ++i) {
      auto byte = static_cast<unsigned char>(bytes[i]);
      if (byte >= 0x80 && byte < 0xA0) {
        converted.bad_at = i;
        break;
      }
      if (byte < 0x80) {
        converted.text += bytes[i];
      } else {
        converted.text += static_cast<char>(0xC0 | byte >> 6);
        converted.text += static_cast<char>(0x80 | (byte & 0x3F));
      }
    }
    return converted;
  }

  std::map<std::string, std::string> files;  // "-" is standard input
  std::string out;
  std::string err;
};

}  // namespace labels::testing
