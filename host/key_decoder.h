// Turns the bytes a terminal sends into the keys of the PC keyboard. A pure parser: it is fed
// bytes and the time, so that a lone Escape against the start of a sequence is decided by the
// time alone and can be tested without a terminal.
//
//   plain keys      printable bytes as they are; CR, LF and CR LF are Enter (13); DEL and ^H are
//                   Backspace (8); Tab 9; other control bytes as they are; typed UTF-8 as the
//                   code page 437 byte of its character (dropped when there is none)
//   extended keys   arrows, Home, End, Insert, Delete, PgUp, PgDn, F1-F12 in the xterm,
//                   tmux/screen, rxvt and Linux console forms; Shift-Tab. With Ctrl, Alt or
//                   Shift they are the PC's codes of the modified keys (Ctrl-Left 115,
//                   Shift-F1 84, ...), never the plain key; Shift with a cursor key, which
//                   has no code of its own, is dropped
//   Alt keys        ESC and a key in one read, as the PC's Alt codes: letters and digits,
//                   Enter, Tab, Backspace and Escape (ESC ESC; rxvt's ESC ESC [A is Alt-Up);
//                   never the plain key. Alt with another key is no key
//   Escape          a lone ESC once kEscapeWaitMs have passed with nothing after it, or at
//                   once when the next read brings a key (Escape typed, then a letter)
//
// Any other sequence is swallowed whole, so its bytes never show up as typed keys.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "core/ports/console.h"

namespace labels {

class KeyDecoder {
 public:
  // How long an ESC (or the start of a sequence) waits for the rest.
  static constexpr int64_t kEscapeWaitMs = 50;

  // Takes the bytes of one read, which arrived at now_ms.
  void Feed(std::string_view bytes, int64_t now_ms);
  // The next decoded key. Bytes left waiting longer than kEscapeWaitMs are decided first: a
  // lone ESC is Escape, the start of any other sequence is dropped.
  std::optional<Key> Next(int64_t now_ms);
  // Milliseconds until the waiting bytes are decided; -1 when nothing waits.
  int64_t MsUntilDecided(int64_t now_ms) const;

 private:
  // Decodes what it can from the front of pending_. Returns false when the bytes there may
  // be the start of a longer sequence.
  bool DecodeOne();
  void Decode();
  // The key of a byte that is neither ESC nor part of UTF-8; an LF right after a CR is none.
  std::optional<Key> SingleByteKey(unsigned char b);

  std::string pending_;
  int64_t last_byte_ms_ = 0;
  int64_t cr_ms_ = -1;  // when the last key was a CR: an LF right after it is part of it
  std::deque<Key> keys_;
};

}  // namespace labels
