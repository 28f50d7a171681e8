// The real outside: host files through POSIX calls, standard input, output and error, and
// glibc's iconv for the encodings.
#pragma once

#include "lablist/outside.h"

namespace labels {

class HostOutside : public Outside {
 public:
  std::string ReadFile(const std::string& path) override;
  void WriteFile(const std::string& path, std::string_view bytes) override;
  void Print(std::string_view text) override;
  void Complain(std::string_view text) override;
  std::string ThroughScratchFile(const std::function<std::string(const std::string& path)>& write,
                                 const std::function<bool(std::string_view bytes)>& whole) override;
  Converted ConvertToUtf8(std::string_view bytes, const std::string& encoding) override;
};

}  // namespace labels
