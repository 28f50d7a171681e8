#include "common/host_printers.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "common/failure.h"
#include "common/host_settings.h"
#include "common/stop_signals.h"

extern char** environ;

namespace labels {
namespace {

const char* kDevice = "LPT1:";

// How often a blocked write looks for a stop signal, and how long a command asked to end by
// TERM has before it is killed.
constexpr int kSignalCheckMs = 20;
constexpr int kCommandEndMs = 500;

[[noreturn]] void Fail(const std::string& reason) { throw Failure(FailureKind::kPrinterFailure, kDevice, reason); }

std::string Reason(const std::string& what) { return what + ": " + std::strerror(errno); }

// Writes all bytes; returns false with errno set when the output will not take them.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// mkdir -p
bool MakeFolders(const std::string& path) {
  for (size_t at = 1; at <= path.size(); ++at) {
    if (at == path.size() || path[at] == '/') {
      std::string part = path.substr(0, at);
      if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
    }
  }
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Bytes written into the pipe that the command has not read yet.
size_t Unread(int fd) {
  int bytes = 0;
  return ioctl(fd, FIONREAD, &bytes) == 0 && bytes > 0 ? static_cast<size_t>(bytes) : 0;
}

void CloseQuietly(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// Ends a job written to a file: closed, or a printer failure naming the file.
void CloseJob(int& fd, const std::string& path) {
  if (fd < 0) return;
  int closing = fd;
  fd = -1;
  if (close(closing) != 0) Fail(Reason("cannot close " + path));
}

}  // namespace

SpoolPrinter::SpoolPrinter(std::string folder) : folder_(std::move(folder)) {}

SpoolPrinter::~SpoolPrinter() { CloseQuietly(fd_); }

void SpoolPrinter::Send(std::string_view bytes) {
  if (bytes.empty()) return;
  if (fd_ < 0) {
    if (!MakeFolders(folder_)) Fail(Reason("cannot make the spool folder " + folder_));
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    for (int tries = 0; fd_ < 0; ++tries) {
      job_path_ = folder_ + "/JOB-" + stamp + "-" + std::to_string(getpid()) + "-" + std::to_string(++jobs_) + ".PRN";
      fd_ = open(job_path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd_ < 0 && (errno != EEXIST || tries > 1000)) Fail(Reason("cannot create " + job_path_));
    }
  }
  if (!WriteAll(fd_, bytes)) {
    // A job that is not whole is not printed: its file goes, so nothing picks up a part.
    std::string reason = Reason("cannot write " + job_path_);
    CloseQuietly(fd_);
    unlink(job_path_.c_str());
    Fail(reason + "; the job is removed");
  }
}

void SpoolPrinter::EndJob() { CloseJob(fd_, job_path_); }

FilePrinter::FilePrinter(std::string path) : path_(std::move(path)) {}

FilePrinter::~FilePrinter() { CloseQuietly(fd_); }

void FilePrinter::Send(std::string_view bytes) {
  if (bytes.empty()) return;
  if (fd_ < 0) {
    fd_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd_ < 0) Fail(Reason("cannot open " + path_));
    job_start_ = lseek(fd_, 0, SEEK_END);
  }
  if (!WriteAll(fd_, bytes)) {
    // The jobs before this one stay as they were; no part of this one is left after them.
    std::string reason = Reason("cannot write " + path_);
    if (job_start_ >= 0 && ftruncate(fd_, job_start_) == 0) reason += "; the job is removed";
    CloseQuietly(fd_);
    Fail(reason);
  }
}

void FilePrinter::EndJob() { CloseJob(fd_, path_); }

PipePrinter::PipePrinter(std::string command) : command_(std::move(command)) {}

PipePrinter::~PipePrinter() {
  if (child_ > 0) Wait();
  Reset();
}

void PipePrinter::Start() {
  if (command_.empty()) Fail("no command to print to");
  // A command that stops reading must give an error on write, not end this program.
  signal(SIGPIPE, SIG_IGN);
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) Fail(Reason("cannot make a pipe"));
  errors_ = std::tmpfile();
  if (errors_) fcntl(fileno(errors_), F_SETFD, FD_CLOEXEC);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  if (errors_) {
    posix_spawn_file_actions_adddup2(&actions, fileno(errors_), STDERR_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  }
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  for (int signal_number : {SIGPIPE, SIGINT, SIGTERM, SIGHUP}) sigaddset(&defaults, signal_number);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  // A group of its own, so that a stop signal ends every process of the command.
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

  // The setting is the operator's own: running it through the shell is the job.
  const char* argv[] = {"sh", "-c", command_.c_str(), nullptr};
  pid_t child = -1;
  int error = posix_spawn(&child, "/bin/sh", &actions, &attributes, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(ends[0]);
  if (error != 0) {
    close(ends[1]);
    Reset();
    errno = error;
    Fail(Reason("cannot start /bin/sh"));
  }
  child_ = child;
  fd_ = ends[1];
  // Writes that would block wait in poll, where a stop signal is seen at once.
  fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
}

bool PipePrinter::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    if (PendingStopSignal()) return false;
    ssize_t written = write(fd_, bytes.data(), bytes.size());
    if (written >= 0) {
      bytes.remove_prefix(static_cast<size_t>(written));
    } else if (errno == EAGAIN) {
      pollfd pipe_end{fd_, POLLOUT, 0};
      poll(&pipe_end, 1, kSignalCheckMs);
    } else if (errno != EINTR) {
      return false;
    }
  }
  return true;
}

void PipePrinter::StopIfInterrupted() {
  if (int signal_number = PendingStopSignal()) {
    if (child_ > 0) Wait();  // ends the command
    Reset();
    throw InterruptedBy(signal_number, kDevice);
  }
}

void PipePrinter::Send(std::string_view bytes) {
  if (bytes.empty()) return;
  if (child_ < 0) Start();
  if (!Write(bytes)) {
    std::string reason = Reason("cannot write to |" + command_);
    StopIfInterrupted();
    std::string ended = Wait();
    Reset();
    Fail(ended.empty() ? reason : "|" + command_ + " stopped taking the job: " + ended);
  }
}

void PipePrinter::EndJob() {
  if (child_ < 0) return;
  size_t unread = UnreadWhenEnded();
  StopIfInterrupted();
  CloseQuietly(fd_);
  std::string ended = Wait();
  StopIfInterrupted();
  Reset();
  if (!ended.empty()) Fail("|" + command_ + ": " + ended);
  // A command that ends well without reading the whole job has not printed it.
  if (unread > 0) Fail("|" + command_ + " ended without taking the job (" + std::to_string(unread) + " bytes not read)");
}

size_t PipePrinter::UnreadWhenEnded() {
  for (;;) {
    size_t unread = Unread(fd_);
    if (unread == 0 || PendingStopSignal()) return unread;
    siginfo_t info{};
    // WNOWAIT leaves the ended command to Wait().
    if (waitid(P_PID, static_cast<id_t>(child_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == child_) {
      return Unread(fd_);
    }
    usleep(2000);
  }
}

std::string PipePrinter::Wait() {
  CloseQuietly(fd_);
  int status = 0;
  pid_t done;
  int waited_ms = -1;  // since the command was asked to end
  for (;;) {
    done = waitpid(child_, &status, WNOHANG);
    if (done != 0 && !(done < 0 && errno == EINTR)) break;
    // A stop signal ends the command: TERM to its group, KILL when it has not ended soon.
    if (PendingStopSignal() && waited_ms < 0) {
      kill(-child_, SIGTERM);
      waited_ms = 0;
    }
    if (waited_ms >= kCommandEndMs) kill(-child_, SIGKILL);
    usleep(2000);
    if (waited_ms >= 0) waited_ms += 2;
  }
  child_ = -1;
  if (done < 0) return Reason("cannot wait for the command");
  std::string reason;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return "";
  if (WIFEXITED(status)) {
    reason = "exit status " + std::to_string(WEXITSTATUS(status));
  } else if (WIFSIGNALED(status)) {
    reason = std::string("ended by signal ") + sigabbrev_np(WTERMSIG(status));
  }
  if (errors_) {
    char line[160] = "";
    std::rewind(errors_);
    if (std::fgets(line, sizeof line, errors_)) {
      std::string text = line;
      while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
      for (char& c : text) {
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
      }
      if (!text.empty()) reason += " (" + text + ")";
    }
  }
  return reason;
}

void PipePrinter::Reset() {
  CloseQuietly(fd_);
  if (errors_) std::fclose(errors_);
  errors_ = nullptr;
}

std::unique_ptr<Printer> MakeHostPrinter() {
  std::string setting = PrinterSetting();
  if (setting.empty()) return std::make_unique<SpoolPrinter>(SpoolFolder());
  if (setting[0] == '|') return std::make_unique<PipePrinter>(setting.substr(1));
  return std::make_unique<FilePrinter>(setting);
}

}  // namespace labels
