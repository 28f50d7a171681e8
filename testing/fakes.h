// Fakes of the ports for tests: plain state holders with public logs.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/ports/clock.h"
#include "core/ports/console.h"
#include "core/ports/launcher.h"
#include "core/ports/printer.h"
#include "core/ports/streams.h"

namespace labels::testing {

// Thrown by FakeConsole when a program waits for a key after its script has run out.
struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("the key script ran out while the program waited for a key") {}
};

// A console with a scripted keyboard. Before each scripted key ReadKey reports "no key" once,
// so the empty-poll paths (clock refresh) run too.
class FakeConsole : public Console {
 public:
  // The keys of a script written as key_script.h describes: Keys("LAB.003<Enter><F1>").
  FakeConsole& Keys(std::string_view script);
  // Runs check when the program asks for the next key after the ones scripted so far.
  FakeConsole& Then(std::function<void()> check);

  void Beep() override { ++beeps_; }
  std::optional<Key> ReadKey() override;
  void KeepScreenAtExit() override { screen_kept_ = true; }

  // No other thread reads a fake's model: it is changed without its lock.
  Screen& mutable_screen() NO_THREAD_SAFETY_ANALYSIS { return screen_; }
  // Text of row (1-25), without trailing blanks.
  std::string Row(int row) const;

  int beeps_ = 0;
  bool screen_kept_ = false;
  int reads_ = 0;        // calls of ReadKey
  int empty_polls_ = 0;  // calls that found no key
  std::deque<std::variant<Key, std::function<void()>>> script_;

 private:
  bool gave_empty_poll_ = false;
  int polls_after_end_ = 0;
};

// A clock at a fixed moment; each Time() call can step it on by a second.
// A console that counts the changes of its screen model.
class CountingConsole : public FakeConsole {
 public:
  int changes_ = 0;

 protected:
  void Changed() override { ++changes_; }
};

class FakeClock : public Clock {
 public:
  std::string Date() override { return date_; }
  std::string Time() override;

  std::string date_ = "12-23-2026";
  int seconds_ = 10 * 3600 + 30 * 60;  // 10:30:00
  bool step_ = false;
  int time_calls_ = 0;
};

class FakePrinter : public Printer {
 public:
  void EndJob() override { ++jobs_ended_; }
  void StartTestJob() override { ++test_jobs_; }

  std::string bytes_;
  int jobs_ended_ = 0;
  int test_jobs_ = 0;  // jobs started as test jobs
  // After this many more bytes, Send throws a printer failure (negative: never).
  long fail_after_bytes_ = -1;

 protected:
  void Send(std::string_view bytes) override;
};

class FakeLauncher : public Launcher {
 public:
  void Start(const std::string& program, const std::vector<std::string>& args) override;

  bool started() const { return !program_.empty(); }
  std::string program_;
  std::vector<std::string> args_;
  int starts_ = 0;
};

// Standard output and error in memory. Print can be made to fail as a real stream does.
class FakeStreams : public Streams {
 public:
  void Print(std::string_view text) override;
  void Complain(std::string_view text) override { err_ += text; }

  std::string out_;
  std::string err_;
  std::optional<Failure> print_failure_;  // thrown by every Print when set
};

}  // namespace labels::testing
