#include "testing/fakes.h"

#include <cstdio>

#include "core/ports/failure.h"
#include "testing/key_script.h"

namespace labels::testing {

FakeConsole& FakeConsole::Keys(std::string_view script) {
  for (Key key : ParseKeys(script)) script_.push_back(key);
  return *this;
}

FakeConsole& FakeConsole::Then(std::function<void()> check) {
  script_.push_back(std::move(check));
  return *this;
}

// Checks queued by Then run just before the key that follows them is due. Each key is preceded by
// one empty poll, so the keys a and b come as nothing, a, nothing, b.
std::optional<Key> FakeConsole::ReadKey() {
  ++reads_;
  while (!script_.empty() && std::holds_alternative<std::function<void()>>(script_.front())) {
    auto check = std::get<std::function<void()>>(std::move(script_.front()));
    // Removed before it runs, so a check that throws is not run again.
    script_.pop_front();
    check();
  }
  if (script_.empty()) {
    ++empty_polls_;
    // Ends a program that would otherwise wait forever for a key.
    if (++polls_after_end_ > 100) throw ScriptExhausted();
    return std::nullopt;
  }
  if (!gave_empty_poll_) {
    gave_empty_poll_ = true;
    ++empty_polls_;
    return std::nullopt;
  }
  gave_empty_poll_ = false;
  Key key = std::get<Key>(script_.front());
  script_.pop_front();
  return key;
}

std::string FakeConsole::Row(int row) const {
  std::string text = screen().RowText(row);
  // On a blank row the search gives npos, and npos + 1 is 0, so the whole text is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string FakeClock::Time() {
  ++time_calls_;
  // Returns the time before the step; after 23:59:59 comes 00:00:00.
  int now = seconds_;
  if (step_) seconds_ = (seconds_ + 1) % 86400;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", now / 3600, now / 60 % 60, now % 60);
  return text;
}

void FakePrinter::Send(std::string_view bytes) {
  // A negative limit means no failure. With 4 bytes left, a send of 6 keeps 4 and throws, and
  // later sends that are not empty keep nothing.
  if (fail_after_bytes_ >= 0) {
    if (static_cast<long>(bytes.size()) > fail_after_bytes_) {
      bytes_.append(bytes.substr(0, static_cast<size_t>(fail_after_bytes_)));
      fail_after_bytes_ = 0;
      throw Failure(FailureKind::kPrinterFailure, "LPT1:", "injected");
    }
    fail_after_bytes_ -= static_cast<long>(bytes.size());
  }
  bytes_.append(bytes);
}

void FakeLauncher::Start(const std::string& program, const std::vector<std::string>& args) {
  program_ = program;
  args_ = args;
  ++starts_;
}

void FakeStreams::Print(std::string_view text) {
  if (print_failure_) throw *print_failure_;
  out_ += text;
}

}  // namespace labels::testing
