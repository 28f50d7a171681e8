#include "host/key_decoder.h"

#include <cctype>
#include <cstring>

#include "core/text/cp437.h"
#include "core/text/upper_case.h"

namespace labels {
namespace {

constexpr char kEsc = '\x1b';
// A sequence longer than these is no key; its first bytes are dropped.
constexpr size_t kMaxSequence = 64;
constexpr size_t kMaxString = 256;

// The PC's Alt codes of letters and digits, 0 where there is none.
uint8_t AltCode(char c) {
  static constexpr const char* kRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  static constexpr uint8_t kFirst[] = {16, 30, 44};
  char upper = Upper(c);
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
    case 1:
    case 7:
      return Extended(kKeyHome);
    case 2:
      return Extended(kKeyInsert);
    case 3:
      return Extended(kKeyDelete);
    case 4:
    case 8:
      return Extended(kKeyEnd);
    case 5:
      return Extended(kKeyPageUp);
    case 6:
      return Extended(kKeyPageDown);
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return Extended(static_cast<uint8_t>(kKeyF1 + number - 11));
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return Extended(static_cast<uint8_t>(kKeyF1 + 5 + number - 17));
    case 23:
      return Extended(kKeyF11);
    case 24:
      return Extended(kKeyF12);
    default:
      return std::nullopt;
  }
}

// Keys shared by CSI and SS3 finals: arrows, Home, End, F1-F4.
std::optional<Key> LetterKey(char final) {
  switch (final) {
    case 'A':
      return Extended(kKeyUp);
    case 'B':
      return Extended(kKeyDown);
    case 'C':
      return Extended(kKeyRight);
    case 'D':
      return Extended(kKeyLeft);
    case 'H':
      return Extended(kKeyHome);
    case 'F':
      return Extended(kKeyEnd);
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return Extended(static_cast<uint8_t>(kKeyF1 + final - 'P'));
    default:
      return std::nullopt;
  }
}

// The application keypad of SS3: Enter and the keys of the number pad.
std::optional<Key> KeypadKey(char final) {
  if (final == 'M') return Plain(kKeyEnter);
  if (final >= 'p' && final <= 'y') return Plain(static_cast<uint8_t>('0' + final - 'p'));
  static constexpr const char* kFinals = "jklmnoX";
  static constexpr const char* kChars = "*+,-./=";
  if (const char* at = std::strchr(kFinals, final); at && final != '\0')
    return Plain(static_cast<uint8_t>(kChars[at - kFinals]));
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
      {kKeyUp, 141, 152},     {kKeyDown, 145, 160},   {kKeyLeft, 115, 155},   {kKeyRight, 116, 157},
      {kKeyHome, 119, 151},   {kKeyEnd, 117, 159},    {kKeyPageUp, 132, 153}, {kKeyPageDown, 118, 161},
      {kKeyInsert, 146, 162}, {kKeyDelete, 147, 163},
  };
  for (const Codes& codes : kEditing) {
    if (key.code != codes.base) continue;
    if (modifiers.alt) return Extended(codes.alt);
    if (modifiers.ctrl) return Extended(codes.ctrl);
    return std::nullopt;
  }
  int offset = modifiers.alt ? 2 : (modifiers.ctrl ? 1 : 0);
  if (key.code >= kKeyF1 && key.code <= kKeyF10)
    return Extended(static_cast<uint8_t>(84 + 10 * offset + key.code - kKeyF1));
  if (key.code == kKeyF11 || key.code == kKeyF12)
    return Extended(static_cast<uint8_t>(135 + 2 * offset + key.code - kKeyF11));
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

// What a parser made of the front of the waiting bytes: how many it takes and the key they
// are, if any. No value: the bytes may be the start of a longer sequence.
struct Taken {
  size_t length = 0;
  std::optional<Key> key;
};
using Parsed = std::optional<Taken>;
constexpr Parsed kNeedMore = std::nullopt;

unsigned char At(std::string_view bytes, size_t i) { return static_cast<unsigned char>(bytes[i]); }

// The Linux console's F1-F5: ESC [ [ A..E.
Parsed ParseLinuxFunctionKey(std::string_view p) {
  if (p.size() < 4) return kNeedMore;
  if (p[3] < 'A' || p[3] > 'E') return Taken{4, std::nullopt};
  return Taken{4, Extended(static_cast<uint8_t>(kKeyF1 + p[3] - 'A'))};
}

// rxvt's modified editing and function keys: CSI number $ (Shift), ^ (Ctrl), @ (Ctrl-Shift).
bool IsRxvtModifierFinal(unsigned char c) { return c == '$' || c == '^' || c == '@'; }

std::optional<Key> RxvtModifiedKey(unsigned char final, std::string_view params) {
  std::optional<Key> key = TildeKey(LeadingNumber(params));
  Modifiers modifiers{final == '$' || final == '@', false, final != '$'};
  return key ? ModifiedKey(*key, modifiers) : std::nullopt;
}

std::optional<Key> CsiFinalKey(char final, std::string_view params) {
  if (final == '~') return TildeKey(LeadingNumber(params));
  if (final == 'Z') return Extended(kKeyShiftTab);
  return LetterKey(final);
}

std::optional<Key> Ss3FinalKey(char final) {
  std::optional<Key> key = LetterKey(final);
  return key ? key : KeypadKey(final);
}

// The key a CSI or SS3 sequence ends in, with the modifiers its parameters carry.
std::optional<Key> FinalKey(char final, std::string_view params, bool csi) {
  if (final >= 'a' && final <= 'd') {  // rxvt: CSI Shift-, SS3 Ctrl-arrows
    return ModifiedKey(*LetterKey(static_cast<char>(final - 'a' + 'A')), Modifiers{csi, false, !csi});
  }
  std::optional<Key> key = csi ? CsiFinalKey(final, params) : Ss3FinalKey(final);
  return key ? ModifiedKey(*key, SequenceModifiers(params, csi)) : std::nullopt;
}

// ESC [ or ESC O, parameter bytes, one final byte.
Parsed ParseControlSequence(std::string_view p) {
  bool csi = p[1] == '[';
  for (size_t i = 2; i < p.size(); ++i) {
    if (i >= kMaxSequence) return Taken{i, std::nullopt};
    unsigned char c = At(p, i);
    std::string_view params = p.substr(2, i - 2);
    if (csi && IsRxvtModifierFinal(c)) return Taken{i + 1, RxvtModifiedKey(c, params)};
    if (c >= 0x20 && c <= 0x3F) continue;
    if (c >= 0x40 && c <= 0x7E) return Taken{i + 1, FinalKey(static_cast<char>(c), params, csi)};
    return Taken{i, std::nullopt};  // broken off by a byte that cannot be in it
  }
  return kNeedMore;
}

// An operating system command, ended by BEL or ESC backslash: no key.
Parsed ParseOperatingSystemCommand(std::string_view p) {
  for (size_t i = 2; i < p.size(); ++i) {
    if (i >= kMaxString) return Taken{i, std::nullopt};
    if (p[i] == '\a') return Taken{i + 1, std::nullopt};
    if (p[i] == kEsc && i + 1 < p.size() && p[i + 1] == '\\') return Taken{i + 2, std::nullopt};
  }
  return kNeedMore;
}

// Alt with a typed non-ASCII character: no PC key; the character is swallowed with it.
Parsed ParseAltNonAscii(std::string_view p) {
  size_t length = Utf8Length(At(p, 1));
  if (length == 0) return Taken{2, std::nullopt};
  if (p.size() < 1 + length) return kNeedMore;
  return Taken{1 + length, std::nullopt};
}

std::optional<Key> AltKey(char c) {
  uint8_t alt = AltCode(c);
  return alt ? std::optional<Key>(Extended(alt)) : std::nullopt;
}

Parsed ParseEscape(std::string_view p);

// ESC ESC: Alt with Escape, or (rxvt) Alt with the key of the sequence after it.
Parsed ParseAltEscape(std::string_view p) {
  if (p.size() < 3) return kNeedMore;
  if (p[2] != '[' && p[2] != 'O') return Taken{2, Extended(kKeyAltEscape)};
  Parsed sequence = ParseEscape(p.substr(1));
  if (!sequence) return kNeedMore;
  std::optional<Key> key = sequence->key;
  if (key && key->extended) key = ModifiedKey(*key, Modifiers{false, true, false});
  return Taken{1 + sequence->length, key && key->extended ? key : std::nullopt};
}

// Alt with a control key. Enter, Tab and Backspace have PC codes of their own, so Alt with
// them never acts as the plain key; Ctrl-Alt with a letter has none.
std::optional<Key> AltControlKey(unsigned char c) {
  switch (c) {
    case '\r':
    case '\n':
      return Extended(kKeyAltEnter);
    case '\t':
      return Extended(kKeyAltTab);
    case 0x7F:
    case 0x08:
      return Extended(kKeyAltBackspace);
    default:
      return std::nullopt;
  }
}

Parsed ParseEscape(std::string_view p) {
  if (p.size() < 2) return kNeedMore;
  unsigned char next = At(p, 1);
  if (next == '[' && p.size() >= 3 && p[2] == '[') return ParseLinuxFunctionKey(p);
  if (next == '[' || next == 'O') return ParseControlSequence(p);
  if (next == ']') return ParseOperatingSystemCommand(p);
  if (next == kEsc) return ParseAltEscape(p);
  if (next < 0x20 || next == 0x7F) return Taken{2, AltControlKey(next)};
  if (next < 0x80) return Taken{2, AltKey(static_cast<char>(next))};
  return ParseAltNonAscii(p);
}

// Whether a read that follows a lone ESC is the rest of its sequence: a terminal writes a
// key's sequence whole, but a slow line may split it after the ESC. One byte alone is a key
// typed after Escape.
bool ContinuesSequence(std::string_view bytes) {
  return bytes.size() >= 2 && (bytes[0] == '[' || bytes[0] == 'O' || bytes[0] == ']');
}

// Typed UTF-8: the code page 437 byte of its character. Only characters of the upper half:
// the glyphs of control bytes do not type controls. A character the code page lacks (from
// U+00A0 on) is a Lacking key.
Parsed ParseUtf8(std::string_view p) {
  size_t length = Utf8Length(At(p, 0));
  if (length == 0) return Taken{1, std::nullopt};
  for (size_t i = 1; i < length; ++i) {
    if (i >= p.size()) return kNeedMore;
    if (!IsContinuation(At(p, i))) return Taken{i, std::nullopt};
  }
  char32_t code_point = At(p, 0) & (0xFF >> (length + 1));
  for (size_t i = 1; i < length; ++i) code_point = (code_point << 6) | (At(p, i) & 0x3F);
  std::optional<uint8_t> byte = ByteOf(code_point);
  if (byte) return Taken{length, *byte >= 0x80 ? std::optional<Key>(Plain(*byte)) : std::nullopt};
  return Taken{length, code_point >= 0xA0 ? std::optional<Key>(Lacking(code_point)) : std::nullopt};
}

}  // namespace

void KeyDecoder::Feed(std::string_view bytes, int64_t now_ms) {
  if (bytes.empty()) return;
  // A terminal sends Alt with a key as ESC and the key in one write. An ESC that came alone
  // in an earlier read was the Escape key, and the key after it is a key of its own.
  if (pending_.size() == 1 && pending_[0] == kEsc && !ContinuesSequence(bytes)) {
    keys_.push_back(Plain(kKeyEscape));
    pending_.clear();
  }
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
    } else if (pending_ == "\x1b\x1b") {
      keys_.push_back(Extended(kKeyAltEscape));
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
  unsigned char first = static_cast<unsigned char>(pending_[0]);
  Parsed parsed;
  if (first == kEsc) {
    parsed = ParseEscape(pending_);
  } else if (first >= 0x80) {
    parsed = ParseUtf8(pending_);
  } else {
    parsed = Taken{1, SingleByteKey(first)};
  }
  if (first == kEsc || first >= 0x80) cr_ms_ = -1;
  if (!parsed) return false;
  if (parsed->key) keys_.push_back(*parsed->key);
  pending_.erase(0, parsed->length);
  return true;
}

std::optional<Key> KeyDecoder::SingleByteKey(unsigned char b) {
  // CR LF, as some terminals and pasted text send it, is one Enter, however it is split.
  bool after_cr = cr_ms_ >= 0 && last_byte_ms_ - cr_ms_ < kEscapeWaitMs;
  cr_ms_ = b == '\r' ? last_byte_ms_ : -1;
  switch (b) {
    case '\r':
      return Plain(kKeyEnter);
    case '\n':
      return after_cr ? std::nullopt : std::optional<Key>(Plain(kKeyEnter));
    case 0x7F:
    case 0x08:
      return Plain(kKeyBackspace);
    case 0x00:
      return Extended(kKeyCtrlAt);
    default:
      return Plain(b);
  }
}

}  // namespace labels
