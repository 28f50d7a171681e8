#include "core/files/key_file.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "core/ports/failure.h"

namespace labels {
namespace {

constexpr size_t kChunkSize = 64 * 1024;
// A token longer than this is not a record number; only this much of it is kept.
constexpr size_t kLongestToken = 12;
// Larger than any record number.
constexpr int64_t kNoRecordNumber = int64_t{1} << 40;

bool IsSeparator(char c) { return c == ' ' || c == '\r' || c == '\n'; }

// Hands out the numbers of a key file one token at a time, reading it in chunks.
class TokenReader {
 public:
  explicit TokenReader(File& file) : file_(file) {}

  // The next token, or false at the end of the file.
  bool Next(std::string& token) {
    token.clear();
    bool in_token = false;
    for (;;) {
      if (at_ == buffer_.size() && !Fill()) return in_token;
      if (!in_token) {
        while (at_ < buffer_.size() && IsSeparator(buffer_[at_])) ++at_;
        if (at_ == buffer_.size()) continue;
      }
      // The token's bytes up to a separator, the end byte or the end of the chunk.
      size_t start = at_;
      while (at_ < buffer_.size() && !IsSeparator(buffer_[at_]) && buffer_[at_] != kKeyFileEnd) ++at_;
      if (at_ > start) in_token = true;
      token.append(buffer_, start,
                   std::min(at_ - start, kLongestToken + 1 - std::min(token.size(), kLongestToken + 1)));
      if (at_ == buffer_.size()) continue;
      if (buffer_[at_] == kKeyFileEnd) {
        ended_ = true;
        return in_token;
      }
      ++at_;  // the separator after the token
      return true;
    }
  }

 private:
  bool Fill() {
    if (ended_) return false;
    buffer_.resize(kChunkSize);
    size_t got = file_.ReadAt(offset_, buffer_.data(), buffer_.size());
    buffer_.resize(got);
    offset_ += got;
    at_ = 0;
    if (got == 0) ended_ = true;
    return got != 0;
  }

  File& file_;
  std::string buffer_;
  size_t at_ = 0;
  uint64_t offset_ = 0;
  bool ended_ = false;
};

// The whole number a token reads as, the way a number is read as text: a sign, digits with
// an optional fraction, and an optional exponent ("+2", "2.0", "2E0" and "02" are 2).
// Nothing when it is not a number or not a whole one ("1.5", "2x", ".", "").
// The characters of a token, read from the front as a number.
struct NumberReader {
  const std::string& token;
  size_t at = 0;

  bool Next(char c) const { return at < token.size() && token[at] == c; }
  // Takes a character if it is one of these.
  bool Take(char a, char b) {
    if (!Next(a) && !Next(b)) return false;
    ++at;
    return true;
  }
  std::string Digits() {
    std::string run;
    while (at < token.size() && token[at] >= '0' && token[at] <= '9') run += token[at++];
    return run;
  }
  // A sign; true for a minus.
  bool Sign() {
    bool negative = Next('-');
    Take('+', '-');
    return negative;
  }
  // The exponent after E or e, 0 when there is none; nothing when E has no digits.
  std::optional<int> Exponent() {
    if (!Take('E', 'e')) return 0;
    bool negative = Sign();
    std::string power = Digits();
    if (power.empty()) return std::nullopt;
    int exponent = 0;
    for (char c : power) exponent = std::min(exponent * 10 + (c - '0'), 99);  // 1E99 is far beyond any list
    return negative ? -exponent : exponent;
  }
};

std::optional<int64_t> WholeNumberOf(const std::string& token) {
  if (token.empty() || token.size() > kLongestToken) return std::nullopt;
  NumberReader reader{token};
  bool negative = reader.Sign();
  std::string whole = reader.Digits();
  std::string fraction = reader.Take('.', '.') ? reader.Digits() : "";
  if (whole.empty() && fraction.empty()) return std::nullopt;
  std::optional<int> read_exponent = reader.Exponent();
  if (!read_exponent || reader.at != token.size()) return std::nullopt;
  int exponent = *read_exponent;
  // Move the decimal point by the exponent; what is left after it must be zeros.
  std::string mantissa = whole + fraction;
  int point = static_cast<int>(whole.size()) + exponent;
  if (point < 0) point = 0;
  if (point > static_cast<int>(mantissa.size())) mantissa.append(static_cast<size_t>(point) - mantissa.size(), '0');
  if (mantissa.find_first_not_of('0', static_cast<size_t>(point)) != std::string::npos) return std::nullopt;
  int64_t value = 0;
  for (int i = 0; i < point; ++i) {
    value = value * 10 + (mantissa[static_cast<size_t>(i)] - '0');
    if (value > kNoRecordNumber) value = kNoRecordNumber;  // far beyond any list
  }
  return negative ? -value : value;
}

std::string Shown(const std::string& token) {
  return token.size() > kLongestToken ? token.substr(0, kLongestToken) + "..." : token;
}

}  // namespace

std::string KeyFileName(std::string_view drive_answer) {
  return std::string(drive_answer) + ":" + std::string(kKeyFileName);
}

std::string KeyLine(int32_t record_number) {
  std::string line = " ";
  line += std::to_string(record_number);
  line += " \r\n";
  return line;
}

namespace {

constexpr size_t kLongestLine = 16;  // blank, up to 11 characters of a number, blank, CR LF

// Writes the key lines of [first, last) at out, which has room for kLongestLine bytes each;
// returns the end of what it wrote.
char* EncodeKeyLinesAt(const int32_t* first, const int32_t* last, char* out) {
  for (; first != last; ++first) {
    *out++ = ' ';
    out = std::to_chars(out, out + 11, *first).ptr;
    out = std::copy_n(" \r\n", 3, out);
  }
  return out;
}

}  // namespace

std::string EncodeKeyLines(const std::vector<int32_t>& record_numbers) {
  std::string bytes(record_numbers.size() * kLongestLine, '\0');
  const int32_t* numbers = record_numbers.data();
  char* end = EncodeKeyLinesAt(numbers, numbers + record_numbers.size(), bytes.data());
  bytes.resize(static_cast<size_t>(end - bytes.data()));
  return bytes;
}

void WriteKeyLines(File& file, const std::vector<int32_t>& record_numbers) {
  constexpr size_t kNumbersPerPiece = 4096;
  std::vector<char> piece(kNumbersPerPiece * kLongestLine);
  uint64_t offset = 0;
  for (size_t from = 0; from < record_numbers.size(); from += kNumbersPerPiece) {
    const size_t to = std::min(record_numbers.size(), from + kNumbersPerPiece);
    const char* end = EncodeKeyLinesAt(record_numbers.data() + from, record_numbers.data() + to, piece.data());
    const auto size = static_cast<size_t>(end - piece.data());
    file.WriteAt(offset, std::string_view(piece.data(), size));
    offset += size;
  }
}

std::vector<int32_t> ReadKeyList(Drives& drives, std::string_view name, int64_t highest) {
  std::unique_ptr<File> file = drives.Open(name, OpenMode::kReadExisting);
  auto refuse = [&](const std::string& what) {
    return Failure(FailureKind::kBadKeyFile, file->name(), what + "; sort the list again");
  };
  std::vector<int32_t> numbers;
  if (highest > 0) {
    numbers.reserve(static_cast<size_t>(highest));
    std::vector<bool> seen(static_cast<size_t>(highest) + 1, false);
    TokenReader reader(*file);
    std::string token;
    for (int64_t position = 1; position <= highest; ++position) {
      if (!reader.Next(token)) {
        throw refuse("it holds " + std::to_string(position - 1) + " of the " + std::to_string(highest) +
                     " record numbers needed");
      }
      std::optional<int64_t> read = WholeNumberOf(token);
      std::string where = "number " + std::to_string(position);
      if (!read) throw refuse(where + " is \"" + Shown(token) + "\", not a record number");
      int64_t number = *read;
      if (number < 1 || number > highest) {
        throw refuse(where + " is record " + token + ", the label file has records 1 to " + std::to_string(highest));
      }
      if (seen[static_cast<size_t>(number)]) throw refuse(where + " repeats record " + token);
      seen[static_cast<size_t>(number)] = true;
      numbers.push_back(static_cast<int32_t>(number));
    }
  }
  file->Close();
  return numbers;
}

}  // namespace labels
