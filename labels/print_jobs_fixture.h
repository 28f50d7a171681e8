// Test support: print jobs kept in memory, with a log of the views asked for, and the menu's
// host.
#pragma once

#include <map>
#include <optional>
#include <set>

#include "core/files/settings_text.h"
#include "core/ports/failure.h"
#include "labels/labels_menu.h"
#include "labels/print_jobs.h"
#include "testing/test_platform.h"

namespace labels::testing {

struct FakePrintJobs : PrintJobs {
  std::string LastJob() override { return last_job_; }
  JobView ViewLastJob() override {
    ++views_;
    return view_;
  }

  std::string last_job_;
  JobView view_;
  int views_ = 0;
};

// The menu's host in memory: each program run answers with the next of runs_ (or with
// nothing, status 0, when they are used up) and is logged; the settings file is settings_
// (none when nothing), or fails with settings_failure_.
struct FakeMenuHost : MenuHost {
  ProgramRun Run(const std::vector<std::string>& argv) override {
    argvs_.push_back(argv);
    if (runs_.empty()) return {};
    ProgramRun run = runs_.front();
    runs_.erase(runs_.begin());
    return run;
  }
  std::string SettingsPath() override { return "/config/labels/settings.conf"; }
  std::optional<std::string> ReadSettings() override {
    if (settings_failure_) throw *settings_failure_;
    return settings_;
  }
  void WriteSettings(const std::string& text) override {
    ++writes_;
    settings_ = text;
  }
  std::string Setting(const std::string& variable) override {
    if (auto found = environment_.find(variable); found != environment_.end()) return found->second;
    return SettingsText(settings_.value_or("")).Get(variable).value_or("");
  }
  std::optional<Failure> SettingsFailure() override { return settings_failure_; }
  std::vector<std::string> ImportableFiles() override { return importable_; }
  std::string UserHome() override { return "/home/op"; }
  bool FileExists(const std::string& path) override { return existing_.count(path) > 0; }
  std::string WriteHomeFile(const std::string& name, const std::string& bytes) override {
    home_files_[name] = bytes;
    return "/home/op/.local/share/labels/" + name;
  }

  std::vector<ProgramRun> runs_;
  std::vector<std::vector<std::string>> argvs_;
  std::optional<std::string> settings_;
  std::optional<Failure> settings_failure_;
  std::map<std::string, std::string> environment_;
  std::vector<std::string> importable_;
  std::set<std::string> existing_;
  std::map<std::string, std::string> home_files_;
  int writes_ = 0;
};

// The menu run on the fakes, with no print job yet.
inline int RunMenu(TestPlatform& t, MenuHost* host = nullptr) {
  FakePrintJobs jobs;
  FakeMenuHost own;
  return RunLabels(t.platform, jobs, host ? *host : own, {});
}

}  // namespace labels::testing
