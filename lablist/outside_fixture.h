// The outside in memory, for tests: files by path, and what was printed on each stream.
#pragma once

#include <map>
#include <string>

#include "core/failure.h"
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

  std::map<std::string, std::string> files;  // "-" is standard input
  std::string out;
  std::string err;
};

}  // namespace labels::testing
