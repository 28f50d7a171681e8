/*
 * Finds, reads and replaces the settings file and answers single settings from it. Setting asks
 * the environment first and then a parsed copy held for the whole process, which it fills from
 * ReadSettingsFile at first need. WriteSettingsFile and ReadSettingsOrEnvironmentOnly set that
 * copy themselves, and ForgetSettings empties it.
 */
#include "host/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "core/files/settings_text.h"
#include "core/ports/failure.h"
#include "host/locked_file.h"

namespace labels {
namespace {

constexpr size_t kMostSettingsBytes = 1 << 20;

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string ConfigFolder() {
  // A relative XDG_CONFIG_HOME is ignored and HOME is tried instead.
  if (std::string config = Variable("XDG_CONFIG_HOME"); !config.empty() && config[0] == '/') return config + "/labels";
  if (std::string home = Variable("HOME"); !home.empty()) return home + "/.config/labels";
  return "";
}

// Closes the descriptor on every way out of ReadSettingsFile, the throws included.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Empty means not read yet, which differs from settings read from a missing file: those are held
// as parsed empty text.
std::optional<SettingsText>& CachedSettings() {
  static std::optional<SettingsText> settings;
  return settings;
}

}  // namespace

std::string SettingsFilePath() {
  std::string folder = ConfigFolder();
  return folder.empty() ? "" : folder + "/settings.conf";
}

std::optional<std::string> ReadSettingsFile() {
  std::string path = SettingsFilePath();
  if (path.empty()) return std::nullopt;
  // Not blocking, so that a FIFO is refused rather than waited on.
  Descriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0) {
    // Saved at once, because the lstat below may overwrite errno.
    int error = errno;
    struct stat link;
    // open reports ENOENT for a missing file and for a link to nowhere alike; lstat does not
    // follow the link, so its success tells them apart.
    if (error == ENOENT && lstat(path.c_str(), &link) == 0)
      throw Failure(FailureKind::kFileNotFound, path, "a dangling link");
    if (error == ENOENT || error == ENOTDIR) return std::nullopt;
    throw Failure(KindFromErrno(error), path, "cannot read");
  }
  struct stat info;
  if (fstat(file.get(), &info) != 0) throw Failure(KindFromErrno(errno), path, "cannot read");
  if (!S_ISREG(info.st_mode)) throw Failure(FailureKind::kBadFileName, path, "not a plain file");
  std::string text;
  char buffer[4096];
  for (;;) {
    ssize_t got = read(file.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw Failure(KindFromErrno(errno), path, "cannot read");
    if (got == 0) break;
    text.append(buffer, static_cast<size_t>(got));
    if (text.size() > kMostSettingsBytes) throw Failure(FailureKind::kDeviceIo, path, "too long for a settings file");
  }
  return text;
}

void WriteSettingsFile(const std::string& text) {
  std::string path = SettingsFilePath();
  if (path.empty())
    throw Failure(FailureKind::kDriveNotReady, "settings.conf", "neither XDG_CONFIG_HOME nor HOME is set");
  // Held until the function returns, so it covers both the replacement and the update of the copy.
  // If the replacement throws, the copy keeps its former text.
  FileLock lock(path);
  ReplacePlainFile(path, text);
  CachedSettings() = SettingsText(text);
}

std::string Setting(const std::string& variable) {
  if (std::string value = Variable(variable.c_str()); !value.empty()) return value;
  std::optional<SettingsText>& settings = CachedSettings();
  // When the read throws, the copy stays empty and the next call tries the file again.
  if (!settings) settings = SettingsText(ReadSettingsFile().value_or(""));
  return settings->Get(variable).value_or("");
}

void ForgetSettings() { CachedSettings().reset(); }

std::optional<Failure> ReadSettingsOrEnvironmentOnly() {
  try {
    CachedSettings() = SettingsText(ReadSettingsFile().value_or(""));
  } catch (const Failure& failure) {
    // Empty text counts as read, so later Setting calls do not go back to the file and throw.
    CachedSettings() = SettingsText("");
    return failure;
  }
  return std::nullopt;
}

}  // namespace labels
