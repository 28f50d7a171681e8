// The outside port: what lablist reads and writes besides the drives, the files of other
// programs named by host paths ("-" standard input or output) and its two streams (as
// core/streams.h tells). Abstract so tests keep it in memory (FakeOutside); the real
// implementation is HostOutside. Every failing operation throws Failure naming the path.
#pragma once

#include <string>
#include <string_view>

#include "core/streams.h"

namespace labels {

class Outside : public Streams {
 public:
  virtual ~Outside() = default;
  virtual std::string ReadFile(const std::string& path) = 0;
  // Creates or empties the file and writes all of bytes.
  virtual void WriteFile(const std::string& path, std::string_view bytes) = 0;
};

}  // namespace labels
