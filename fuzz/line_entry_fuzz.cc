// Any key sequence into a line entry (a 0 byte makes the next byte an extended key, a 1 byte
// the next two a character the code page may lack): the answer never holds control bytes or
// more than the cap, and the cursor stays on the screen.
#include <cstdlib>
#include <deque>

#include "core/ui/dialogue.h"

using namespace labels;

namespace {

class ScriptConsole : public Console {
 public:
  explicit ScriptConsole(std::deque<Key> keys) : keys_(std::move(keys)) {}
  void Beep() override {}
  std::optional<Key> ReadKey() override {
    if (keys_.empty()) return Plain(kKeyEnter);
    Key key = keys_.front();
    keys_.pop_front();
    return key;
  }

 private:
  std::deque<Key> keys_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::deque<Key> keys;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0 && i + 1 < size) {
      keys.push_back(Extended(data[++i]));
    } else if (data[i] == 1 && i + 2 < size) {
      char32_t code_point = static_cast<char32_t>(data[i + 1]) << 8 | data[i + 2];
      keys.push_back(Lacking(code_point < 0xA0 ? 0xA0 : code_point));
      i += 2;
    } else {
      keys.push_back(Plain(data[i]));
    }
  }
  ScriptConsole console(keys);
  console.Locate(24, 70);
  std::string answer = AskLine(console, "ENTER ", PromptForm::kQuestion);
  if (answer.size() > kMaxAnswerLength) std::abort();
  for (unsigned char c : answer) {
    if (c < 32) std::abort();
  }
  if (console.CursorRow() < 1 || console.CursorRow() > Screen::kRows) std::abort();
  if (console.CursorColumn() < 1 || console.CursorColumn() > Screen::kColumns) std::abort();
  AskNumber(console, "N", PromptForm::kPlain);
  return 0;
}
