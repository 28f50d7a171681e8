// Bytes taken from a record on their way to the printer. A control byte (below 32, or 127)
// would drive the printer instead of printing (ESC sequences, form feed, NUL, ESC @ resets
// it), so each prints as a blank. The entry form never stores one; they come only from
// damaged or imported files. Every other byte prints as stored.
#pragma once

#include <cstring>
#include <string>
#include <string_view>

namespace labels {

constexpr char PrintedByte(char c) {
  unsigned char code = static_cast<unsigned char>(c);
  return code < 32 || code == 127 ? ' ' : c;
}

// Copies bytes to `to` as they print; returns the end of the copy.
inline char* CopyPrinted(char* __restrict to, std::string_view bytes) {
  const char* __restrict from = bytes.data();
  for (size_t i = 0; i < bytes.size(); ++i) to[i] = PrintedByte(from[i]);
  return to + bytes.size();
}

inline void AppendPrinted(std::string& out, std::string_view bytes) {
  size_t at = out.size();
  out.resize(at + bytes.size());
  CopyPrinted(out.data() + at, bytes);
}

}  // namespace labels
