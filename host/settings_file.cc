#include "host/settings_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "core/files/settings_text.h"
#include "core/ports/failure.h"

namespace labels {
namespace {

constexpr size_t kMostSettingsBytes = 1 << 20;

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string ConfigFolder() {
  if (std::string config = Variable("XDG_CONFIG_HOME"); !config.empty() && config[0] == '/') return config + "/labels";
  if (std::string home = Variable("HOME"); !home.empty()) return home + "/.config/labels";
  return "";
}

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

void MakeFolders(const std::string& folder) {
  for (size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1)) {
    if (mkdir(folder.substr(0, slash).c_str(), 0777) != 0 && errno != EEXIST)
      throw Failure(KindFromErrno(errno), folder, "cannot create");
  }
  if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) throw Failure(KindFromErrno(errno), folder, "cannot create");
}

void WriteAll(int fd, std::string_view text, const std::string& path) {
  while (!text.empty()) {
    ssize_t written = write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) throw Failure(KindFromErrno(written < 0 ? errno : EIO), path, "cannot write");
    text.remove_prefix(static_cast<size_t>(written));
  }
}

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
    int error = errno;
    struct stat link;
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
  std::string folder = path.substr(0, path.rfind('/'));
  MakeFolders(folder);
  // One writer at a time: the lock is the folder's, which every writer of its files takes.
  std::string lock_path = folder + "/.lock";
  Descriptor lock(open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
  if (lock.get() < 0) throw Failure(KindFromErrno(errno), lock_path, "cannot create");
  while (flock(lock.get(), LOCK_EX) != 0) {
    if (errno != EINTR) throw Failure(KindFromErrno(errno), lock_path, "cannot lock");
  }
  // The link itself stays: its target is what is replaced.
  char target[4096];
  std::string destination = path;
  if (ssize_t size = readlink(path.c_str(), target, sizeof target - 1); size > 0) {
    target[size] = '\0';
    destination = target[0] == '/' ? std::string(target) : folder + "/" + target;
  }
  std::string temporary = destination + ".part-" + std::to_string(getpid());
  {
    Descriptor part(open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (part.get() < 0) throw Failure(KindFromErrno(errno), path, "cannot create");
    try {
      WriteAll(part.get(), text, path);
      if (fsync(part.get()) != 0) throw Failure(KindFromErrno(errno), path, "cannot write");
    } catch (const Failure&) {
      unlink(temporary.c_str());
      throw;
    }
  }
  if (rename(temporary.c_str(), destination.c_str()) != 0) {
    int error = errno;
    unlink(temporary.c_str());
    throw Failure(KindFromErrno(error), path, "cannot write");
  }
  CachedSettings() = SettingsText(text);
}

std::string Setting(const std::string& variable) {
  if (std::string value = Variable(variable.c_str()); !value.empty()) return value;
  std::optional<SettingsText>& settings = CachedSettings();
  if (!settings) settings = SettingsText(ReadSettingsFile().value_or(""));
  return settings->Get(variable).value_or("");
}

void ForgetSettings() { CachedSettings().reset(); }

}  // namespace labels
