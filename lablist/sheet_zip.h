// The members of a ZIP archive held in memory (an XLSX or ODS file), read by libzip.
#pragma once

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
  // The member's bytes; nothing when there is none of that name or it cannot be read.
  std::optional<std::string> Read(const std::string& name) const;

 private:
  struct Archive;
  explicit SheetZip(std::unique_ptr<Archive> archive);
  std::unique_ptr<Archive> archive_;
};

}  // namespace labels
