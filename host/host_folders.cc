/*
 * Small helpers for host paths, some purely textual and some asking the file system; they report
 * trouble through their results and do not throw failures of their own.
 */
#include "host/host_folders.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace labels {

bool IsFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool MakeFolders(const std::string& path) {
  // Starting at 1 skips the leading slash: "/a/b" makes "/a" and then "/a/b".
  for (size_t at = 1; at <= path.size(); ++at) {
    if (at == path.size() || path[at] == '/') {
      std::string part = path.substr(0, at);
      if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
    }
  }
  // EEXIST is also what mkdir gives for a plain file of that name, so the result needs this last
  // check.
  return IsFolder(path);
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FollowLinks(const std::string& path) {
  constexpr int kMostLinks = 40;
  std::string target = path;
  for (int links = 0; links < kMostLinks; ++links) {
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return target;
    char named[PATH_MAX];
    ssize_t length = ::readlink(target.c_str(), named, sizeof named - 1);
    if (length <= 0) return target;
    std::string next(named, static_cast<size_t>(length));
    // A relative link counts from the link's own folder: "/a/l" naming "b" becomes "/a/b".
    target = next[0] == '/' ? next : FolderOf(target) + "/" + next;
  }
  return target;
}

}  // namespace labels
