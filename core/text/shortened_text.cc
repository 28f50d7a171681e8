/*
 * Finds where to cut or break a text by scanning back from the field's width to the nearest usable
 * blank or hyphen.
 */
#include "core/text/shortened_text.h"

namespace labels {
namespace {

bool IsBreak(char c) { return c == ' ' || c == '-'; }

// A cut ends on no break, nor on the comma of lines joined ("Flat 2, 10 Harbour Road").
std::string_view WithoutBreaksAtEnd(std::string_view text) {
  while (!text.empty() && (IsBreak(text.back()) || text.back() == ',')) text.remove_suffix(1);
  return text;
}

}  // namespace

std::string ShortenedText(std::string_view text, size_t width) {
  if (text.size() <= width) return std::string(text);
  // text[width] exists because the text is longer than width; a break there keeps exactly width
  // bytes. Below width 8 the loop never runs.
  for (size_t at = width; at >= kShortestWordCut; --at) {
    if (!IsBreak(text[at])) continue;
    std::string_view kept = WithoutBreaksAtEnd(text.substr(0, at));
    // Stripping may leave under 8 bytes, so the length is checked again.
    if (kept.size() >= kShortestWordCut) return std::string(kept);
  }
  return std::string(WithoutBreaksAtEnd(text.substr(0, width)));
}

size_t LineBreakAt(std::string_view text, size_t width) {
  for (size_t at = std::min(width, text.size() - 1); at > 0; --at) {
    // Something other than blanks must come before the break, or the first line would be empty.
    if (text[at] == ' ' && text.find_last_not_of(' ', at) != std::string_view::npos) return at;
  }
  return std::string_view::npos;
}

}  // namespace labels
