// The members of a ZIP archive held in memory (an XLSX or ODS file), read by libzip.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace labels {

class SheetZip {
 public:
  // Nothing when the bytes are no ZIP archive.
  static std::unique_ptr<SheetZip> Open(std::string_view bytes);
  ~SheetZip();
  // A member larger than this is no worksheet an office keeps: it is not read.
  static constexpr size_t kLongestMember = 256 * 1024 * 1024;
  // The member's bytes; nothing when there is none of that name, it cannot be read, it is
  // longer than kLongestMember or its bytes are not as many as the archive says.
  std::optional<std::string> Read(const std::string& name) const;

 private:
  struct Archive;
  explicit SheetZip(std::unique_ptr<Archive> archive);
  std::unique_ptr<Archive> archive_;
};

}  // namespace labels
