// The outside port: what lablist reads and writes besides the drives, the files of other
// programs named by host paths ("-" standard input or output) and its two streams (as
// core/ports/streams.h tells). Abstract so tests keep it in memory (FakeOutside); the real
// implementation is HostOutside. Every failing operation throws Failure naming the path; a
// conversion does not fail but says what it could not convert.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/ports/streams.h"

namespace labels {

// Text converted to UTF-8 from a named encoding.
struct Converted {
  bool known = true;             // false: no such encoding
  std::string text;              // UTF-8, up to the first byte that is not of the encoding
  std::optional<size_t> bad_at;  // that byte's offset in the input
};

class Outside : public Streams {
 public:
  virtual ~Outside() = default;
  // A file to import: a plain file, a FIFO or standard input, of at most this many bytes (a
  // device is refused, a longer file fails): no contact file of a list's 32,766 records is
  // that long.
  static constexpr size_t kLongestOutsideFile = 256 * 1024 * 1024;
  virtual std::string ReadFile(const std::string& path) = 0;
  // Creates or empties the file and writes all of bytes.
  virtual void WriteFile(const std::string& path, std::string_view bytes) = 0;
  // The bytes a library that writes only to a named file (libxlsxwriter) writes: write is
  // called with the path of a new scratch file and returns what failed, or empty, and whole
  // tells whether the bytes read back are all it meant to write (a library may miss a write
  // of its own that failed); the file is gone after. A failure to make or read the file, or
  // of write, or bytes not whole, throw Failure.
  virtual std::string ThroughScratchFile(const std::function<std::string(const std::string& path)>& write,
                                         const std::function<bool(std::string_view bytes)>& whole) = 0;
  // bytes in encoding (any name iconv knows: "CP850", "ISO-8859-15") as UTF-8.
  virtual Converted ConvertToUtf8(std::string_view bytes, const std::string& encoding) = 0;
};

}  // namespace labels
