// Texts a reader makes (a value unfolded, decoded, joined), kept where the views a contact
// card holds of them stay good: a text does not move as others are added, and each keeps its
// room for the next contact after Clear.
#pragma once

#include <deque>
#include <string>
#include <string_view>

namespace labels {

class TextArena {
 public:
  // A copy of text, good until Clear.
  std::string_view Keep(std::string_view text) {
    std::string& kept = Next();
    kept.assign(text);
    return kept;
  }
  // An empty text to fill, good until Clear.
  std::string& Next() {
    if (used_ == texts_.size()) texts_.emplace_back();
    std::string& text = texts_[used_++];
    text.clear();
    return text;
  }
  // Every text kept so far given up, its room kept for the next.
  void Clear() { used_ = 0; }

 private:
  std::deque<std::string> texts_;  // a deque, whose elements stay where they are as it grows
  size_t used_ = 0;
};

}  // namespace labels
