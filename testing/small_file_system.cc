/*
 * Mounts a tmpfs of a fixed size over a temporary folder, so that a full or read-only disk is met
 * for real. When the mount is refused the constructor does not throw but leaves mounted_ false.
 */
#include "testing/small_file_system.h"

#include <sys/mount.h>
#include <sys/statvfs.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace labels::testing {

SmallFileSystem::SmallFileSystem(uint64_t size_bytes, bool read_only) {
  std::string options = "size=" + std::to_string(size_bytes);
  mounted_ = ::mount("tmpfs", dir_.path().c_str(), "tmpfs", 0, options.c_str()) == 0;
  if (!mounted_) return;
  // The drive folders are made while the mount is still writable; after the read-only remount this
  // would fail.
  for (const char* drive : {"A", "B"}) std::filesystem::create_directory(dir_.path() + "/" + drive);
  if (read_only && ::mount("tmpfs", dir_.path().c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, options.c_str()) != 0) {
    ::umount2(dir_.path().c_str(), MNT_DETACH);
    mounted_ = false;
  }
}

SmallFileSystem::~SmallFileSystem() {
  // The destructor body runs before the members are destroyed, so the mount is detached before
  // dir_ goes.
  if (mounted_) ::umount2(dir_.path().c_str(), MNT_DETACH);
}

void SmallFileSystem::FillLeaving(uint64_t left) const {
  struct statvfs space {};
  if (::statvfs(dir_.path().c_str(), &space) != 0) return;
  uint64_t free_bytes = static_cast<uint64_t>(space.f_bavail) * space.f_frsize;
  if (free_bytes <= left) return;
  std::ofstream filler(dir_.path() + "/FILLER", std::ios::binary);
  // With 409600 bytes free and left 8192, the filler takes 401408.
  std::string block(static_cast<size_t>(free_bytes - left), '\0');
  filler.write(block.data(), static_cast<std::streamsize>(block.size()));
}

}  // namespace labels::testing
