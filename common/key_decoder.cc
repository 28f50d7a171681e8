#include "common/key_decoder.h"

#include <cctype>
#include <cstring>

#include "common/cp437.h"

namespace labels {
namespace {

constexpr char kEsc = '\x1b';
// A sequence longer than these is no key; its first bytes are dropped.
constexpr size_t kMaxSequence = 64;
constexpr size_t kMaxString = 256;

// Extended codes of keys the console header has no name for.
constexpr uint8_t kKeyCtrlAt = 3;
constexpr uint8_t kKeyShiftTab = 15;
constexpr uint8_t kKeyPageUp = 73;
constexpr uint8_t kKeyPageDown = 81;
constexpr uint8_t kKeyInsert = 82;
constexpr uint8_t kKeyF11 = 133;
constexpr uint8_t kKeyF12 = 134;

// The PC's Alt codes of letters and digits, 0 where there is none.
uint8_t AltCode(char c) {
  static constexpr const char* kRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  static constexpr uint8_t kFirst[] = {16, 30, 44};
  char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (int row = 0; row < 3; ++row) {
    if (const char* at = std::strchr(kRows[row], upper); at && upper != '\0') {
      return static_cast<uint8_t>(kFirst[row] + (at - kRows[row]));
    }
  }
  if (c >= '1' && c <= '9') return static_cast<uint8_t>(120 + (c - '1'));
  if (c == '0') return 129;
  if (c == '-') return 130;
  if (c == '=') return 131;
  return 0;
}

// The key of a "CSI number ~" sequence (also rxvt's $ ^ @ finals for modified keys).
std::optional<Key> TildeKey(int number) {
  switch (number) {
    case 1: case 7: return Extended(kKeyHome);
    case 2: return Extended(kKeyInsert);
    case 3: return Extended(kKeyDelete);
    case 4: case 8: return Extended(kKeyEnd);
    case 5: return Extended(kKeyPageUp);
    case 6: return Extended(kKeyPageDown);
    case 11: case 12: case 13: case 14: case 15: return Extended(static_cast<uint8_t>(kKeyF1 + number - 11));
    case 17: case 18: case 19: case 20: case 21: return Extended(static_cast<uint8_t>(kKeyF1 + 5 + number - 17));
    case 23: return Extended(kKeyF11);
    case 24: return Extended(kKeyF12);
    default: return std::nullopt;
  }
}

// Keys shared by CSI and SS3 finals: arrows, Home, End, F1-F4.
std::optional<Key> LetterKey(char final) {
  switch (final) {
    case 'A': return Extended(kKeyUp);
    case 'B': return Extended(kKeyDown);
    case 'C': return Extended(kKeyRight);
    case 'D': return Extended(kKeyLeft);
    case 'H': return Extended(kKeyHome);
    case 'F': return Extended(kKeyEnd);
    case 'P': case 'Q': case 'R': case 'S': return Extended(static_cast<uint8_t>(kKeyF1 + final - 'P'));
    default: return std::nullopt;
  }
}

// The application keypad of SS3: Enter and the keys of the number pad.
std::optional<Key> KeypadKey(char final) {
  if (final == 'M') return Plain(kKeyEnter);
  if (final >= 'p' && final <= 'y') return Plain(static_cast<uint8_t>('0' + final - 'p'));
  static constexpr const char* kFinals = "jklmnoX";
  static constexpr const char* kChars = "*+,-./=";
  if (const char* at = std::strchr(kFinals, final); at && final != '\0') return Plain(static_cast<uint8_t>(kChars[at - kFinals]));
  return std::nullopt;
}

int LeadingNumber(std::string_view params) {
  int number = 0;
  for (char c : params) {
    if (c < '0' || c > '9') break;
    number = number * 10 + (c - '0');
    if (number > 1000) break;
  }
  return number;
}

// The modifier keys of an xterm-style parameter (1 + shift 1 + alt 2 + ctrl 4 + meta 8).
struct Modifiers {
  bool shift = false;
  bool alt = false;
  bool ctrl = false;
  bool any() const { return shift || alt || ctrl; }
};

Modifiers ModifiersOf(int parameter) {
  int bits = parameter > 1 ? parameter - 1 : 0;
  return Modifiers{(bits & 1) != 0, (bits & 2) != 0 || (bits & 8) != 0, (bits & 4) != 0};
}

// A key with modifiers as the PC gives it: Alt wins over Ctrl, Ctrl over Shift. Cursor and
// editing keys have Ctrl and Alt codes of their own, function keys Shift, Ctrl and Alt codes;
// a modified key the PC has no code for (Shift with a cursor key) is no key, so it never
// acts as the plain one.
std::optional<Key> ModifiedKey(Key key, Modifiers modifiers) {
  if (!modifiers.any() || !key.extended) return key;
  struct Codes {
    uint8_t base, ctrl, alt;
  };
  static constexpr Codes kEditing[] = {
      {kKeyUp, 141, 152},   {kKeyDown, 145, 160}, {kKeyLeft, 115, 155},   {kKeyRight, 116, 157},
      {kKeyHome, 119, 151}, {kKeyEnd, 117, 159},  {kKeyPageUp, 132, 153}, {kKeyPageDown, 118, 161},
      {kKeyInsert, 146, 162}, {kKeyDelete, 147, 163},
  };
  for (const Codes& codes : kEditing) {
    if (key.code != codes.base) continue;
    if (modifiers.alt) return Extended(codes.alt);
    if (modifiers.ctrl) return Extended(codes.ctrl);
    return std::nullopt;
  }
  int offset = modifiers.alt ? 2 : (modifiers.ctrl ? 1 : 0);
  if (key.code >= kKeyF1 && key.code <= kKeyF10) return Extended(static_cast<uint8_t>(84 + 10 * offset + key.code - kKeyF1));
  if (key.code == kKeyF11 || key.code == kKeyF12) return Extended(static_cast<uint8_t>(135 + 2 * offset + key.code - kKeyF11));
  return std::nullopt;
}

// The modifier parameter of a sequence's parameters: the second one ("1;5" of CSI 1;5A),
// or in SS3 a lone one (ESC O 5 A).
Modifiers SequenceModifiers(std::string_view params, bool csi) {
  size_t semicolon = params.find(';');
  if (semicolon != std::string_view::npos) return ModifiersOf(LeadingNumber(params.substr(semicolon + 1)));
  return csi ? Modifiers{} : ModifiersOf(LeadingNumber(params));
}

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

void KeyDecoder::Feed(std::string_view bytes, int64_t now_ms) {
  if (bytes.empty()) return;
  pending_.append(bytes);
  last_byte_ms_ = now_ms;
  Decode();
}

std::optional<Key> KeyDecoder::Next(int64_t now_ms) {
  if (keys_.empty() && !pending_.empty() && now_ms - last_byte_ms_ >= kEscapeWaitMs) {
    // What still waits is the start of one sequence that never got its end.
    if (pending_ == std::string(1, kEsc)) {
      keys_.push_back(Plain(kKeyEscape));
    } else if (pending_ == "\x1bO") {
      keys_.push_back(Extended(AltCode('O')));  // Alt-Shift-O sends the start of SS3
    }
    pending_.clear();
  }
  if (keys_.empty()) return std::nullopt;
  Key key = keys_.front();
  keys_.pop_front();
  return key;
}

int64_t KeyDecoder::MsUntilDecided(int64_t now_ms) const {
  if (pending_.empty()) return -1;
  int64_t left = last_byte_ms_ + kEscapeWaitMs - now_ms;
  return left < 0 ? 0 : left;
}

void KeyDecoder::Decode() {
  while (!pending_.empty() && DecodeOne()) {
  }
}

bool KeyDecoder::DecodeOne() {
  const std::string& p = pending_;
  auto take = [&](size_t count, std::optional<Key> key) {
    if (key) keys_.push_back(*key);
    pending_.erase(0, count);
    return true;
  };
  unsigned char b = static_cast<unsigned char>(p[0]);
  if (b == kEsc || b >= 0x80) cr_ms_ = -1;

  if (b == kEsc) {
    if (p.size() < 2) return false;
    unsigned char next = static_cast<unsigned char>(p[1]);
    if (next == '[' || next == 'O') {
      bool csi = next == '[';
      if (csi && p.size() >= 3 && p[2] == '[') {  // Linux console F1-F5: ESC [ [ A..E
        if (p.size() < 4) return false;
        std::optional<Key> key;
        if (p[3] >= 'A' && p[3] <= 'E') key = Extended(static_cast<uint8_t>(kKeyF1 + p[3] - 'A'));
        return take(4, key);
      }
      for (size_t i = 2; i < p.size(); ++i) {
        if (i >= kMaxSequence) return take(i, std::nullopt);
        unsigned char c = static_cast<unsigned char>(p[i]);
        std::string_view params(p.data() + 2, i - 2);
        if (csi && (c == '$' || c == '^' || c == '@')) {  // rxvt: Shift, Ctrl, Ctrl-Shift
          std::optional<Key> key = TildeKey(LeadingNumber(params));
          Modifiers modifiers{c == '$' || c == '@', false, c != '$'};
          return take(i + 1, key ? ModifiedKey(*key, modifiers) : std::nullopt);
        }
        if (c >= 0x20 && c <= 0x3F) continue;
        if (c >= 0x40 && c <= 0x7E) {
          char final = static_cast<char>(c);
          std::optional<Key> key;
          if (csi && final == '~') {
            key = TildeKey(LeadingNumber(params));
          } else if (csi && final == 'Z') {
            key = Extended(kKeyShiftTab);
          } else if (final >= 'a' && final <= 'd') {  // rxvt: CSI Shift-, SS3 Ctrl-arrows
            key = ModifiedKey(*LetterKey(static_cast<char>(final - 'a' + 'A')), Modifiers{csi, false, !csi});
            return take(i + 1, key);
          } else {
            key = LetterKey(final);
            if (!key && !csi) key = KeypadKey(final);
          }
          if (key && key->extended) key = ModifiedKey(*key, SequenceModifiers(params, csi));
          return take(i + 1, key);
        }
        return take(i, std::nullopt);  // broken off by a byte that cannot be in it
      }
      return false;
    }
    if (next == ']') {  // an operating system command, ended by BEL or ESC backslash
      for (size_t i = 2; i < p.size(); ++i) {
        if (i >= kMaxString) return take(i, std::nullopt);
        if (p[i] == '\a') return take(i + 1, std::nullopt);
        if (p[i] == kEsc && i + 1 < p.size() && p[i + 1] == '\\') return take(i + 2, std::nullopt);
      }
      return false;
    }
    if (next == kEsc || next < 0x20 || next == 0x7F) return take(1, Plain(kKeyEscape));
    if (next < 0x80) {
      uint8_t alt = AltCode(static_cast<char>(next));
      return take(2, alt ? std::optional<Key>(Extended(alt)) : std::nullopt);
    }
    // Alt with a typed non-ASCII character: no PC key; swallow the character with it.
    size_t length = Utf8Length(next);
    if (length == 0) return take(2, std::nullopt);
    if (p.size() < 1 + length) return false;
    return take(1 + length, std::nullopt);
  }

  if (b >= 0x80) {
    size_t length = Utf8Length(b);
    if (length == 0) return take(1, std::nullopt);
    for (size_t i = 1; i < length; ++i) {
      if (i >= p.size()) return false;
      if (!IsContinuation(static_cast<unsigned char>(p[i]))) return take(i, std::nullopt);
    }
    char32_t code_point = b & (0xFF >> (length + 1));
    for (size_t i = 1; i < length; ++i) code_point = (code_point << 6) | (static_cast<unsigned char>(p[i]) & 0x3F);
    std::optional<uint8_t> byte = ByteOf(code_point);
    // Only characters of the upper half: the glyphs of control bytes do not type controls.
    return take(length, byte && *byte >= 0x80 ? std::optional<Key>(Plain(*byte)) : std::nullopt);
  }

  // CR LF, as some terminals and pasted text send it, is one Enter, however it is split.
  bool after_cr = cr_ms_ >= 0 && last_byte_ms_ - cr_ms_ < kEscapeWaitMs;
  cr_ms_ = b == '\r' ? last_byte_ms_ : -1;
  switch (b) {
    case '\r': return take(1, Plain(kKeyEnter));
    case '\n': return take(1, after_cr ? std::nullopt : std::optional<Key>(Plain(kKeyEnter)));
    case 0x7F:
    case 0x08: return take(1, Plain(kKeyBackspace));
    case 0x00: return take(1, Extended(kKeyCtrlAt));
    default: return take(1, Plain(b));
  }
}

}  // namespace labels
