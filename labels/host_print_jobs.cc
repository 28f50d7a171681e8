#include "labels/host_print_jobs.h"

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/ports/failure.h"
#include "host/exec_launcher.h"
#include "host/host_settings.h"
#include "host/stop_signals.h"

extern char** environ;

namespace labels {
namespace {

bool Exists(const std::string& path, struct stat* info = nullptr) {
  struct stat own;
  return stat(path.c_str(), info ? info : &own) == 0;
}

// The newest JOB-*.<extension> in folder (by time, then name); empty when there is none.
std::string NewestJob(const std::string& folder, const std::string& extension) {
  std::string newest;
  struct timespec newest_time {};
  DIR* dir = opendir(folder.c_str());
  if (!dir) return "";
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name.rfind("JOB-", 0) != 0 || !name.ends_with("." + extension)) continue;
    struct stat info;
    std::string path = folder + "/" + name;
    if (!Exists(path, &info) || !S_ISREG(info.st_mode) || info.st_size == 0) continue;
    auto later = [&] {
      if (info.st_mtim.tv_sec != newest_time.tv_sec) return info.st_mtim.tv_sec > newest_time.tv_sec;
      if (info.st_mtim.tv_nsec != newest_time.tv_nsec) return info.st_mtim.tv_nsec > newest_time.tv_nsec;
      return path > newest;
    };
    if (newest.empty() || later()) {
      newest = path;
      newest_time = info.st_mtim;
    }
  }
  closedir(dir);
  return newest;
}

// Ends a command started in a process group of its own: TERM to the group, KILL when it has
// not ended soon after.
void EndCommand(pid_t child, int& raw) {
  constexpr int kEndMs = 500;
  kill(-child, SIGTERM);
  for (int waited = 0; waitpid(child, &raw, WNOHANG) == 0; waited += 5) {
    if (waited >= kEndMs) {
      kill(-child, SIGKILL);
      while (waitpid(child, &raw, 0) < 0 && errno == EINTR) {
      }
      return;
    }
    usleep(5000);
  }
}

// Starts argv in a process group of its own, its standard output (when output is wanted)
// and its errors into error_file; -1 and errors set when it could not start.
pid_t Spawn(const std::vector<std::string>& argv, std::FILE* error_file, bool output, std::string& errors) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (output && error_file) {
    posix_spawn_file_actions_adddup2(&actions, fileno(error_file), STDOUT_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  }
  if (error_file) {
    posix_spawn_file_actions_adddup2(&actions, fileno(error_file), STDERR_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  }
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setpgroup(&attributes, 0);  // so that ending it ends what it started
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t child = -1;
  int error = posix_spawn(&child, argv[0].c_str(), &actions, &attributes, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (error == 0) return child;
  errors = argv[0] + ": " + std::strerror(error);
  return -1;
}

std::string NameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// Waits for child until limit, ending it at the limit or at a stop signal: its exit status,
// else 128 with ended_early saying why (a stop signal is left in stop_signal).
int WaitWithin(pid_t child, const std::string& program, std::chrono::milliseconds limit, int& stop_signal,
               std::string& ended_early) {
  int raw = 0;
  auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    pid_t done = waitpid(child, &raw, WNOHANG);
    if (done == child || (done < 0 && errno != EINTR)) break;
    if ((stop_signal = PendingStopSignal()) != 0 || std::chrono::steady_clock::now() >= deadline) {
      EndCommand(child, raw);
      if (!stop_signal) {
        ended_early = NameOf(program) + " did not finish in " +
                      std::to_string(std::chrono::duration_cast<std::chrono::seconds>(limit).count()) + " s";
      }
      break;
    }
    usleep(5000);
  }
  return WIFEXITED(raw) && ended_early.empty() && !stop_signal ? WEXITSTATUS(raw) : 128;
}

// What the command wrote: all of it to output when wanted, its first line to errors.
void ReadBack(std::FILE* error_file, std::string& errors, std::string* output) {
  char line[200] = "";
  std::rewind(error_file);
  if (output) {
    for (size_t got; (got = std::fread(line, 1, sizeof line, error_file)) > 0;) output->append(line, got);
    std::rewind(error_file);
  }
  if (std::fgets(line, sizeof line, error_file)) {
    errors = line;
    while (!errors.empty() && (errors.back() == '\n' || errors.back() == '\r')) errors.pop_back();
  }
}

}  // namespace

int RunWithin(const std::vector<std::string>& argv, std::chrono::milliseconds limit, std::string& errors,
              std::string* output) {
  std::FILE* error_file = std::tmpfile();
  pid_t child = Spawn(argv, error_file, output != nullptr, errors);
  int status = 127;
  int stop_signal = 0;
  std::string ended_early;
  if (child >= 0) status = WaitWithin(child, argv[0], limit, stop_signal, ended_early);
  if (error_file) {
    ReadBack(error_file, errors, output);
    std::fclose(error_file);
  }
  if (stop_signal) throw InterruptedBy(stop_signal, NameOf(argv[0]));
  if (!ended_early.empty()) errors = ended_early;
  return status;
}

namespace {

int RunQuietly(const std::vector<std::string>& argv, std::string& errors) {
  return RunWithin(argv, std::chrono::hours(1), errors);
}

// How long the view waits for labpdf: a job that takes longer is not worth the wait, and a
// labpdf that never ends (a hung font or template lookup) must not hold the menu.
constexpr std::chrono::seconds kLabpdfTime{30};

// Makes pdf from job with labpdf; empty when it did, else why not.
std::string MakePdf(const std::string& job, const std::string& pdf) {
  std::string labpdf;
  try {
    labpdf = ExecLauncher([] {}).Find("labpdf");
  } catch (const Failure&) {
    return "labpdf not found";
  }
  std::string errors;
  if (RunWithin({labpdf, job, "-o", pdf}, kLabpdfTime, errors) == 0) return "";
  return errors.empty() ? "labpdf failed" : errors;
}

// Jobs piped into a command or handed to a CUPS queue leave no file here, so nothing tells
// whether one was printed.
bool SentAway(const std::string& setting) { return setting.starts_with('|') || setting.starts_with("cups:"); }

bool HasDesktop() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

// Hands pdf to the desktop's viewer, which keeps running after the menu goes on.
bool OpenOnDesktop(const std::string& pdf) {
  std::string errors;
  return RunQuietly({"/bin/sh", "-c", "command -v xdg-open >/dev/null || exit 127; xdg-open \"$1\" >/dev/null 2>&1 &",
                     "sh", pdf},
                    errors) == 0;
}

}  // namespace

std::string HostPrintJobs::LastJob() {
  std::string setting = PrinterSetting();
  if (setting.empty()) return NewestJob(SpoolFolder(), "PRN");
  if (SentAway(setting)) return "";
  if (setting.rfind("pdf:", 0) == 0) return NewestJob(setting.substr(4), "PDF");
  // Jobs are appended to a plain file only: a folder or a device there holds no job.
  struct stat info;
  return Exists(setting, &info) && S_ISREG(info.st_mode) && info.st_size > 0 ? setting : "";
}

JobView HostPrintJobs::ViewLastJob() {
  if (std::string setting = PrinterSetting(); SentAway(setting)) return {JobView::Outcome::kNoFile, setting};
  std::string job = LastJob();
  if (job.empty()) return {JobView::Outcome::kNoJob, ""};
  std::string pdf = job;
  if (!PrinterSetting().starts_with("pdf:")) {
    pdf = job.ends_with(".PRN") ? job.substr(0, job.size() - 4) + ".PDF" : job + ".pdf";
    if (std::string why = MakePdf(job, pdf); !why.empty()) return {JobView::Outcome::kFailed, why};
  }
  if (HasDesktop() && OpenOnDesktop(pdf)) return {JobView::Outcome::kOpened, pdf};
  return {JobView::Outcome::kShown, pdf};
}

}  // namespace labels
