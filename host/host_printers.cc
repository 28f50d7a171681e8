#include "host/host_printers.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "core/ports/failure.h"
#include "host/exec_launcher.h"
#include "host/file_size_limit.h"
#include "host/host_folders.h"
#include "host/host_settings.h"
#include "host/pdf_media.h"
#include "host/stop_signals.h"
#include "host/temporary_file.h"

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

// After a write that WriteAll gave up: the stop signal that cut it short, or the failure.
[[noreturn]] void FailWrite(const std::string& reason, const std::string& after) {
  if (int signal_number = PendingStopSignal()) throw InterruptedBy(signal_number, kDevice);
  Fail(reason + after);
}

// Writes all bytes; returns false with errno set when the output will not take them, or
// when a stop signal cuts a write short (a FIFO or device that takes nothing more).
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    if (PendingStopSignal()) {
      errno = EINTR;
      return false;
    }
    ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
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

// A spooled job is written under a hidden name of its own, ".~JOB.<pid>.<n>" (a temporary as
// temporary_file.h tells), and gets its visible name only when it is whole, so that nothing
// reading the folder (the menu's last job, a print daemon) ever takes a part of one. What
// killed runs left in the folder goes first: their hidden jobs, and the PDFs labpdf was
// making of them (each under the name of its own job).
int CreateHiddenJobFile(const std::string& folder, std::string& path) {
  if (!MakeFolders(folder)) Fail(Reason("cannot make the spool folder " + folder));
  RemoveStaleTemporaries(folder, "");
  try {
    return CreateLockedTemporary(folder, "JOB", folder, path);
  } catch (const Failure& failure) {
    Fail("cannot create " + path + ": " + DescriptionOf(failure.kind()));
  }
}

std::string NewJobName(const std::string& folder, const std::string& extension, int& jobs) {
  std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  for (int tries = 0;; ++tries) {
    std::string path =
        folder + "/JOB-" + stamp + "-" + std::to_string(getpid()) + "-" + std::to_string(++jobs) + "." + extension;
    if (access(path.c_str(), F_OK) != 0 || tries > 1000) return path;
  }
}

SpoolPrinter::SpoolPrinter(std::string folder) : folder_(std::move(folder)) {}

SpoolPrinter::~SpoolPrinter() { AbandonJob(); }

void SpoolPrinter::Send(std::string_view bytes) {
  if (bytes.empty()) return;
  if (fd_ < 0) fd_ = CreateHiddenJobFile(folder_, hidden_path_);
  if (!WriteAll(fd_, bytes)) {
    // A job that is not whole is not printed: its file goes, so nothing picks up a part.
    std::string reason = Reason("cannot write " + hidden_path_);
    AbandonJob();
    FailWrite(reason, "; the job is removed");
  }
}

void SpoolPrinter::EndJob() {
  if (fd_ < 0) return;
  if (fsync(fd_) != 0 && errno != EINVAL) {
    std::string reason = Reason("cannot write " + hidden_path_);
    AbandonJob();
    Fail(reason + "; the job is removed");
  }
  int closing = fd_;
  fd_ = -1;
  std::string path = NewJobName(folder_, "PRN", jobs_);
  // Renamed while still open: its lock tells every other run that it is no killed run's.
  bool renamed = rename(hidden_path_.c_str(), path.c_str()) == 0;
  int error_number = errno;
  if (!renamed) unlink(hidden_path_.c_str());
  if (close(closing) != 0 || !renamed) {
    if (!renamed) errno = error_number;
    std::string reason = Reason("cannot write " + path);
    if (renamed) unlink(path.c_str());
    Fail(reason + "; the job is removed");
  }
  job_path_ = path;
}

void SpoolPrinter::AbandonJob() {
  if (fd_ < 0) return;
  unlink(hidden_path_.c_str());
  CloseQuietly(fd_);
}

FilePrinter::FilePrinter(std::string path) : path_(std::move(path)) {}

FilePrinter::~FilePrinter() { CloseQuietly(fd_); }

void FilePrinter::Send(std::string_view bytes) {
  if (bytes.empty()) return;
  if (fd_ < 0) {
    // The open of a FIFO waits for its reader; a stop signal ends the wait.
    do {
      fd_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    } while (fd_ < 0 && errno == EINTR && !PendingStopSignal());
    if (fd_ < 0 && errno == EINTR) throw InterruptedBy(PendingStopSignal(), kDevice);
    if (fd_ < 0) Fail(Reason("cannot open " + path_));
    job_start_ = lseek(fd_, 0, SEEK_END);
  }
  if (!WriteAll(fd_, bytes)) {
    // The jobs before this one stay as they were; no part of this one is left after them.
    std::string reason = Reason("cannot write " + path_);
    if (job_start_ >= 0 && ftruncate(fd_, job_start_) == 0) reason += "; the job is removed";
    CloseQuietly(fd_);
    FailWrite(reason, "");
  }
}

void FilePrinter::EndJob() { CloseJob(fd_, path_); }

namespace {

// Whether a shell command's first word names labpdf ("labpdf --sheet ... | lp").
bool RunsLabpdf(std::string_view command) {
  size_t start = command.find_first_not_of(" \t");
  if (start == std::string_view::npos) return false;
  std::string_view word = command.substr(start, command.find_first_of(" \t|;&<>", start) - start);
  size_t slash = word.rfind('/');
  return (slash == std::string_view::npos ? word : word.substr(slash + 1)) == "labpdf";
}

}  // namespace

PipePrinter::PipePrinter(std::string command) : PipePrinter(command, "|" + command) {
  through_pdf_ = RunsLabpdf(command_);
}

void PipePrinter::StartTestJob() { dropping_ = through_pdf_; }

PipePrinter::PipePrinter(std::string command, std::string shown)
    : command_(std::move(command)), shown_(std::move(shown)) {}

std::vector<std::string> PipePrinter::JobCommand() {
  if (command_.empty()) Fail("no command to print to");
  // The setting is the operator's own: running it through the shell is the job.
  return {"/bin/sh", "sh", "-c", command_};
}

namespace {

// The environment of a printer's command: this one's, with the suite's own program folder
// first on PATH, so that "|labpdf | lp" finds the labpdf of this suite, built or installed.
std::vector<std::string> CommandEnvironment() {
  std::vector<std::string> environment;
  const char* path = nullptr;
  for (char** variable = environ; *variable; ++variable) {
    if (std::strncmp(*variable, "PATH=", 5) == 0) {
      path = *variable + 5;
    } else {
      environment.emplace_back(*variable);
    }
  }
  std::string own = OwnFolder();
  std::string searched = path ? path : "/usr/local/bin:/usr/bin:/bin";
  environment.push_back("PATH=" + (own.empty() ? searched : own + ":" + searched));
  return environment;
}

}  // namespace

PipePrinter::~PipePrinter() {
  if (child_ > 0) Wait();
  Reset();
}

void PipePrinter::Start() {
  std::vector<std::string> command = JobCommand();  // the program, then argv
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
  for (int signal_number : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGXFSZ}) sigaddset(&defaults, signal_number);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  // A group of its own, so that a stop signal ends every process of the command.
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

  std::vector<char*> argv;
  for (size_t i = 1; i < command.size(); ++i) argv.push_back(command[i].data());
  argv.push_back(nullptr);
  pid_t child = -1;
  std::vector<std::string> environment = CommandEnvironment();
  std::vector<char*> envp;
  for (std::string& variable : environment) envp.push_back(variable.data());
  envp.push_back(nullptr);
  int error = posix_spawn(&child, command[0].c_str(), &actions, &attributes, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(ends[0]);
  if (error != 0) {
    close(ends[1]);
    Reset();
    errno = error;
    Fail(Reason("cannot start " + command[0]));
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
  if (bytes.empty() || dropping_) return;
  if (child_ < 0) Start();
  if (!Write(bytes)) {
    std::string reason = Reason("cannot write to " + shown_);
    StopIfInterrupted();
    std::string ended = Wait();
    Reset();
    Fail(ended.empty() ? reason : ended + " from " + shown_ + ", which stopped taking the job");
  }
}

void PipePrinter::EndJob() {
  dropping_ = false;
  EndCommand();
}

void PipePrinter::EndCommand() {
  if (child_ < 0) return;
  size_t unread = UnreadWhenEnded();
  StopIfInterrupted();
  CloseQuietly(fd_);
  std::string ended = Wait();
  StopIfInterrupted();
  Reset();
  if (!ended.empty()) Fail(ended + " from " + shown_);
  // A command that ends well without reading the whole job has not printed it.
  if (unread > 0) Fail(shown_ + " ended without taking the job (" + std::to_string(unread) + " bytes not read)");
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

namespace {

// Waits for the command to end; returns waitpid's result. A stop signal ends the command:
// TERM to its group, KILL when it has not ended soon.
pid_t WaitForCommand(pid_t child, int& status) {
  int waited_ms = -1;  // since the command was asked to end
  for (;;) {
    pid_t done = waitpid(child, &status, WNOHANG);
    if (done != 0 && !(done < 0 && errno == EINTR)) return done;
    if (PendingStopSignal() && waited_ms < 0) {
      kill(-child, SIGTERM);
      waited_ms = 0;
    }
    if (waited_ms >= kCommandEndMs) kill(-child, SIGKILL);
    usleep(2000);
    if (waited_ms >= 0) waited_ms += 2;
  }
}

// How a command that did not succeed ended.
std::string EndOf(int status) {
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return std::string("ended by signal ") + sigabbrev_np(WTERMSIG(status));
  return "";
}

// The last line the command wrote to its standard error (where a pipe's failing command
// says why), but for the usage and "Try '... --help'" lines of a usage error, at most 160 bytes of it, with control
// bytes as '?'.
std::string LastErrorLine(std::FILE* errors) {
  constexpr long kTail = 4096;
  std::fseek(errors, 0, SEEK_END);
  long size = std::ftell(errors);
  std::fseek(errors, size > kTail ? size - kTail : 0, SEEK_SET);
  std::string tail(static_cast<size_t>(std::min(size, kTail)), '\0');
  tail.resize(std::fread(tail.data(), 1, tail.size(), errors));
  // The last line that says something: a usage error's usage and hint ("Try 'labpdf
  // --help' ...") follow the line that says what is wrong.
  std::string text;
  for (;;) {
    while (!tail.empty() && (tail.back() == '\n' || tail.back() == '\r')) tail.pop_back();
    size_t start = tail.find_last_of("\r\n");
    text = tail.substr(start == std::string::npos ? 0 : start + 1);
    bool hint = text.starts_with("Try '") || text.starts_with("usage: ") || text.starts_with("Usage: ");
    if (!hint || start == std::string::npos) break;
    tail.resize(start);
  }
  if (text.size() > 160) text.resize(160);
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  }
  return text;
}

}  // namespace

std::string PipePrinter::Wait() {
  CloseQuietly(fd_);
  int status = 0;
  pid_t done = WaitForCommand(child_, status);
  child_ = -1;
  if (done < 0) return Reason("cannot wait for the command");
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return "";
  // The command's own word first, as the screen's row may hold little more.
  std::string reason = EndOf(status);
  if (std::string text = errors_ ? LastErrorLine(errors_) : ""; !text.empty()) reason = text + " (" + reason + ")";
  return reason;
}

void PipePrinter::Reset() {
  CloseQuietly(fd_);
  if (errors_) std::fclose(errors_);
  errors_ = nullptr;
}

PdfPrinter::PdfPrinter(std::string folder, std::string sheet, std::string skip)
    : PipePrinter("", "labpdf for pdf:" + folder),
      folder_(std::move(folder)),
      sheet_(std::move(sheet)),
      skip_(std::move(skip)) {}

PdfPrinter::~PdfPrinter() { AbandonJob(); }

std::vector<std::string> PdfPrinter::JobCommand() {
  std::string labpdf;
  try {
    labpdf = ExecLauncher([] {}).Find("labpdf");
  } catch (const Failure&) {
    Fail("labpdf not found beside the program or on PATH");
  }
  // labpdf writes the PDF beside this name and gives it the name when it is whole.
  job_path_ = NewJobName(folder_, "PDF", jobs_);
  std::vector<std::string> command = {labpdf, "labpdf", spool_path_, "-o", job_path_};
  if (!sheet_.empty()) {
    command.insert(command.end(), {"--sheet", sheet_});
    if (!skip_.empty()) command.insert(command.end(), {"--skip", skip_});
  }
  return command;
}

void PdfPrinter::Send(std::string_view bytes) {
  if (bytes.empty()) return;
  if (folder_.empty()) Fail("pdf: names no folder");
  if (spool_fd_ < 0) spool_fd_ = CreateHiddenJobFile(folder_, spool_path_);
  if (!WriteAll(spool_fd_, bytes)) {
    std::string reason = Reason("cannot write " + spool_path_);
    AbandonJob();
    FailWrite(reason, "; the job is removed");
  }
}

// The job is converted only once it has ended, so that a job cut short leaves no PDF. labpdf
// reads the spooled job itself (not from a pipe, whose end would look like the job's end
// to it if this program were killed while it converts).
void PdfPrinter::EndJob() {
  if (spool_fd_ < 0) return;
  job_path_.clear();
  try {
    if (fsync(spool_fd_) != 0 && errno != EINVAL) Fail(Reason("cannot write " + spool_path_));
    Start();
    PipePrinter::EndJob();
  } catch (...) {
    if (!job_path_.empty()) unlink(job_path_.c_str());
    AbandonJob();
    throw;
  }
  AbandonJob();  // the spooled job, now in the PDF
}

void PdfPrinter::AbandonJob() {
  if (spool_fd_ < 0) return;
  unlink(spool_path_.c_str());
  CloseQuietly(spool_fd_);
}

namespace {

// A program on PATH, as the shell would find it; empty when none.
std::string FoundOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
  for (size_t start = 0; start <= folders.size();) {
    size_t end = std::min(folders.find(':', start), folders.size());
    std::string candidate = (end > start ? folders.substr(start, end - start) : ".") + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return "";
}

// CUPS's queue names: printable, without blanks, "/", "#" or "\\", not an option.
bool IsQueueName(std::string_view queue) {
  if (!queue.empty() && queue[0] == '-') return false;
  return std::all_of(queue.begin(), queue.end(), [](char c) {
    auto byte = static_cast<unsigned char>(c);
    return byte > 32 && byte != 127 && c != '/' && c != '#' && c != '\\';
  });
}

std::string ReadWholeFile(const std::string& path) {
  std::string bytes;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return bytes;
  char buffer[65536];
  for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<size_t>(got));
  close(fd);
  return bytes;
}

}  // namespace

CupsPrinter::CupsPrinter(std::string queue, std::string sheet, std::string skip)
    : PdfPrinter(SpoolFolder(), std::move(sheet), std::move(skip)), queue_(std::move(queue)) {
  set_shown("labpdf for cups:" + queue_);
}

void CupsPrinter::Send(std::string_view bytes) {
  if (bytes.empty() || testing_) return;
  if (!IsQueueName(queue_)) Fail("cups:" + queue_ + " names no queue CUPS can have");
  spooled_ = true;
  PdfPrinter::Send(bytes);
}

std::vector<std::string> CupsPrinter::JobCommand() {
  if (pdf_.empty()) return PdfPrinter::JobCommand();
  std::string lp = FoundOnPath("lp");
  if (lp.empty()) Fail("lp not found on PATH (Debian's cups-client)");
  std::optional<std::string> media = MediaOfPdf(ReadWholeFile(pdf_));
  std::vector<std::string> command = {lp, "lp"};
  if (!queue_.empty()) command.insert(command.end(), {"-d", queue_});
  command.insert(command.end(), {"-o", "print-scaling=none"});
  if (media) command.insert(command.end(), {"-o", "media=" + *media});
  command.insert(command.end(), {"--", pdf_});
  return command;
}

void CupsPrinter::EndJob() {
  testing_ = false;
  if (!spooled_) return;
  spooled_ = false;
  set_shown("labpdf for cups:" + queue_);
  PdfPrinter::EndJob();  // the PDF, whole, at job_path()
  pdf_ = job_path();
  set_shown(queue_.empty() ? "lp" : "lp -d " + queue_);
  try {
    Start();
    EndCommand();
  } catch (...) {
    unlink(pdf_.c_str());
    pdf_.clear();
    throw;
  }
  unlink(pdf_.c_str());
  pdf_.clear();
}

std::unique_ptr<Printer> MakeHostPrinter() {
  TakeFileSizeLimitAsFailure();
  std::string setting = PrinterSetting();
  if (setting.empty()) return std::make_unique<SpoolPrinter>(SpoolFolder());
  if (setting[0] == '|') return std::make_unique<PipePrinter>(setting.substr(1));
  if (setting.rfind("pdf:", 0) == 0)
    return std::make_unique<PdfPrinter>(setting.substr(4), SheetSetting(), SheetSkipSetting());
  if (setting.rfind("cups:", 0) == 0)
    return std::make_unique<CupsPrinter>(setting.substr(5), SheetSetting(), SheetSkipSetting());
  return std::make_unique<FilePrinter>(setting);
}

}  // namespace labels
