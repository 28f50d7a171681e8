/*
 * Carries out the menu's requests on the machine: it runs programs under a time limit, hands
 * settings calls on to the host functions, lists files that could be imported and writes files
 * into the home folder. The class keeps no state, so its methods need no order of calls. A failed
 * write throws Failure, while a folder that cannot be opened is just passed over.
 */
#include "labels/host_menu_host.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "core/ports/failure.h"
#include "core/text/upper_case.h"
#include "host/exec_launcher.h"
#include "host/host_settings.h"
#include "host/settings_file.h"
#include "labels/host_print_jobs.h"

namespace labels {
namespace {

// Long enough for an import of a large spreadsheet; a program that hangs is ended.
constexpr std::chrono::minutes kProgramTime{10};

// The extension is lowered first, so LIST.CSV counts as well as list.csv.
bool Importable(const std::filesystem::path& path) {
  std::string extension = Lower(path.extension().string());
  return extension == ".csv" || extension == ".tsv" || extension == ".vcf" || extension == ".xlsx" ||
         extension == ".ods";
}

}  // namespace

// argv must hold at least the program's name. For a program outside the suite, {"lp", "x"} gets
// the shell's three words put before it: the shell takes lp as $0 and x as $@, and exec puts lp in
// the shell's place, so the status is that of lp.
ProgramRun HostMenuHost::Run(const std::vector<std::string>& argv) {
  std::vector<std::string> command = argv;
  try {
    command[0] = ExecLauncher([] {}).Find(argv[0]);
  } catch (const Failure&) {
    // Not the suite's: the shell's search of PATH finds it, or says it is not there.
    command.insert(command.begin(), {"/bin/sh", "-c", "exec \"$0\" \"$@\""});
  }
  ProgramRun run;
  std::string errors;
  run.status = RunWithin(command, kProgramTime, errors, &run.output);
  // The output already includes the error output, so errors adds something only when the program
  // wrote nothing, as when it could not start or was ended at the limit.
  if (run.output.empty() && !errors.empty()) run.output = errors + "\n";
  return run;
}

std::string HostMenuHost::SettingsPath() { return SettingsFilePath(); }

std::optional<std::string> HostMenuHost::ReadSettings() { return ReadSettingsFile(); }

void HostMenuHost::WriteSettings(const std::string& text) { WriteSettingsFile(text); }

std::string HostMenuHost::Setting(const std::string& variable) { return labels::Setting(variable); }

std::optional<Failure> HostMenuHost::SettingsFailure() { return ReadSettingsOrEnvironmentOnly(); }

std::vector<std::string> HostMenuHost::ImportableFiles() {
  std::vector<std::string> folders = {HomeFolder()};
  if (std::string home = Environment("HOME"); !home.empty()) folders.insert(folders.end(), {home, home + "/Downloads"});
  for (char drive = 'A'; drive <= 'Z'; ++drive) {
    if (std::filesystem::is_directory(DriveFolder(drive))) folders.push_back(DriveFolder(drive));
  }
  std::vector<std::string> files;
  for (const std::string& folder : folders) {
    // With an error code the iterator of a folder that cannot be opened equals the end, so the
    // loop runs zero times instead of throwing.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
      if (entry.is_regular_file(error) && Importable(entry.path())) files.push_back(entry.path().string());
    }
  }
  // The same folder can be listed twice, for instance when HOME is also a drive's folder. unique
  // drops only neighbours, so the sort must come first.
  std::sort(files.begin(), files.end());
  files.erase(std::unique(files.begin(), files.end()), files.end());
  return files;
}

std::string HostMenuHost::UserHome() {
  std::string home = Environment("HOME");
  return home.empty() ? "." : home;
}

std::string HostMenuHost::WriteHomeFile(const std::string& name, const std::string& bytes) {
  std::string path = HomeFolder() + "/" + name;
  std::error_code error;
  std::filesystem::create_directories(HomeFolder(), error);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing writes out what is still buffered, so the check comes after it. A failed open or write
  // also leaves the stream failed, so this one check covers all three.
  file.close();
  if (!file) throw Failure(FailureKind::kDeviceIo, path, "cannot write");
  return path;
}

bool HostMenuHost::FileExists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

}  // namespace labels
