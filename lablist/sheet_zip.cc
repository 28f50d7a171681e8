/*
 * Opens a ZIP archive from its own copy of the bytes and inflates members by name. Stream does the
 * reading and checks it against the size the archive states; Read only gathers its pieces. Bytes
 * and libzip handle live together in one Archive, so the caller's buffer is not needed once Open
 * returns.
 */
#include "lablist/sheet_zip.h"

#include "lablist/sheet_libraries.h"

namespace labels {

struct SheetZip::Archive {
  std::string bytes;  // libzip reads from here while the archive is open
  zip_t* zip = nullptr;
  ~Archive() {
    // Runs before the members are destroyed, so libzip lets go while bytes still exists.
    if (zip) Zip().discard(zip);
  }
};

SheetZip::SheetZip(std::unique_ptr<Archive> archive) : archive_(std::move(archive)) {}
SheetZip::~SheetZip() = default;

std::unique_ptr<SheetZip> SheetZip::Open(std::string_view bytes) {
  auto archive = std::make_unique<Archive>();
  archive->bytes = std::string(bytes);
  zip_error_t error;
  Zip().error_init(&error);
  // The 0 tells libzip not to free the buffer, which the string owns.
  zip_source_t* source = Zip().source_buffer_create(archive->bytes.data(), archive->bytes.size(), 0, &error);
  if (!source) return nullptr;
  archive->zip = Zip().open_from_source(source, ZIP_RDONLY, &error);
  Zip().error_fini(&error);
  if (!archive->zip) {
    Zip().source_free(source);
    return nullptr;
  }
  return std::unique_ptr<SheetZip>(new SheetZip(std::move(archive)));
}

std::optional<std::string> SheetZip::Read(const std::string& name) const {
  std::string bytes;
  if (!Stream(name, [&](std::string_view piece) {
        bytes.append(piece);
        return true;
      }))
    return std::nullopt;
  return bytes;
}

bool SheetZip::Stream(const std::string& name, const std::function<bool(std::string_view)>& on_bytes) const {
  zip_stat_t stat;
  Zip().stat_init(&stat);
  if (Zip().stat(archive_->zip, name.c_str(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) return false;
  if (stat.size > kLongestMember) return false;
  zip_file_t* file = Zip().fopen(archive_->zip, name.c_str(), 0);
  if (!file) return false;
  // The size in the archive is only what the file claims: no more than that is taken.
  char piece[64 * 1024];
  zip_uint64_t taken = 0;
  zip_int64_t got = 0;
  bool stopped = false;
  // At taken == stat.size one more read is made, to find bytes beyond the claim: 10 claimed and 12
  // there ends in false.
  while (taken <= stat.size && (got = Zip().fread(file, piece, sizeof piece)) > 0) {
    taken += static_cast<zip_uint64_t>(got);
    if (taken > stat.size) break;
    if (!on_bytes(std::string_view(piece, static_cast<size_t>(got)))) {
      stopped = true;
      break;
    }
  }
  Zip().fclose(file);
  return stopped || (got >= 0 && taken == stat.size);
}

}  // namespace labels
