// The members of a ZIP archive held in memory (an XLSX or ODS file), read by libzip.
#pragma once

#include <cstddef>
#include <functional>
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
  // The member's bytes handed to on_bytes in pieces as they are inflated, until on_bytes
  // returns false; false when the member cannot be read whole (as for Read) and on_bytes
  // did not stop it.
  bool Stream(const std::string& name, const std::function<bool(std::string_view)>& on_bytes) const;

 private:
  struct Archive;
  explicit SheetZip(std::unique_ptr<Archive> archive);
  std::unique_ptr<Archive> archive_;
};

}  // namespace labels
