#include "core/escp_page_model.h"

#include <algorithm>
#include <cmath>

#include "core/cp437.h"

namespace labels {
namespace {

constexpr char kEsc = 0x1B;
constexpr double kEpsilon = 1e-9;

enum Master : uint8_t {
  kElite = 1,
  kProportional = 2,
  kCondensed = 4,
  kEmphasized = 8,
  kDoubleStrike = 16,
  kDoubleWidth = 32,
};

constexpr size_t kMaxTabStops = 32;
constexpr size_t kMaxVerticalTabs = 16;

uint8_t At(std::string_view bytes, size_t i) { return static_cast<uint8_t>(bytes[i]); }

// Parameter bytes after ESC and the command byte, for the commands of fixed length.
int FixedParameters(uint8_t command) {
  switch (command) {
    case '!':
    case '-':
    case '3':
    case 'A':
    case 'J':
    case 'j':
    case 'Q':
    case 'l':
    case 'N':
    case 'W':
    case 'S':
    case 'U':
    case 'x':
    case 'k':
    case 'p':
    case 'q':
    case 'r':
    case 't':
    case 'w':
    case 'a':
    case 'I':
    case 'i':
    case 's':
    case '/':
    case 'R':
    case 'm':
    case ' ':
    case '+':
    case '%':
    case 'h':
    case 0x19:
    case '\'':
      return 1;
    case '$':
    case '\\':
    case 'c':
    case 'e':
    case 'f':
    case '?':
      return 2;
    case 'X':
    case ':':
      return 3;
    default:
      return 0;
  }
}

// Bytes per column of an ESC * bit image for density m.
size_t BytesPerColumn(uint8_t density) {
  if (density >= 71) return 6;
  if (density >= 32) return 3;
  return 1;
}

}  // namespace

EscpPageModel::EscpPageModel(PageSink sink) : sink_(std::move(sink)) {
  page_.number = 1;
  Reset();
}

void EscpPageModel::Reset() {
  EndRun();
  master_ = 0;
  fifteen_cpi_ = false;
  one_line_double_width_ = false;
  tabs_.clear();
  for (int column = 8; column / 10.0 < kCarriageWidth; column += 8) tabs_.push_back(column / 10.0);
  left_margin_ = 0;
  right_margin_ = kCarriageWidth;
  line_spacing_ = 1.0 / 6;
}

double EscpPageModel::Pitch() const {
  double pitch = fifteen_cpi_ ? 15 : (master_ & kElite) ? 12 : 10;
  if ((master_ & kCondensed) && !fifteen_cpi_) pitch = (master_ & kElite) ? 20 : 120.0 / 7;
  if ((master_ & kDoubleWidth) || one_line_double_width_) pitch /= 2;
  return pitch;
}

bool EscpPageModel::Bold() const { return master_ & (kEmphasized | kDoubleStrike); }

void EscpPageModel::Feed(std::string_view bytes) {
  while (!bytes.empty()) {
    if (skip_data_ > 0) {
      size_t skipped = std::min(skip_data_, bytes.size());
      skip_data_ -= skipped;
      bytes.remove_prefix(skipped);
      continue;
    }
    if (user_characters_ > 0) {
      // Each definition: a0 a1 a2, then three bytes for each of its a1 columns.
      character_header_.push_back(bytes[0]);
      bytes.remove_prefix(1);
      if (character_header_.size() == 3) {
        skip_data_ = 3 * static_cast<size_t>(At(character_header_, 1));
        character_header_.clear();
        --user_characters_;
      }
      continue;
    }
    if (pending_.empty() && At(bytes, 0) != kEsc) {
      Print(At(bytes, 0));
      bytes.remove_prefix(1);
      continue;
    }
    // An ESC sequence: gathered in pending_ until it is whole.
    pending_.push_back(bytes[0]);
    bytes.remove_prefix(1);
    if (size_t length = SequenceLength(pending_)) {
      if (length <= pending_.size()) {
        std::string sequence;
        sequence.swap(pending_);
        Execute(std::string_view(sequence).substr(0, length));
      }
    }
  }
}

namespace {

// The length of a sequence of tab stops from s[first]: ended by NUL, by a value not above the
// one before, or after the most stops; 0 while it has no end yet.
size_t TabStopsLength(std::string_view s, size_t first, size_t most) {
  for (size_t i = first; i < s.size(); ++i) {
    if (At(s, i) == 0 || (i > first && At(s, i) <= At(s, i - 1)) || i - first + 1 == most) return i + 1;
  }
  return 0;
}

}  // namespace

size_t EscpPageModel::SequenceLength(std::string_view s) const {
  if (s.size() < 2) return 0;
  uint8_t command = At(s, 1);
  switch (command) {
    case 'D':
    case 'B':
      return TabStopsLength(s, 2, command == 'D' ? kMaxTabStops : kMaxVerticalTabs);
    case 'b':  // channel, then vertical tabs as ESC B
      return TabStopsLength(s, 3, kMaxVerticalTabs);
    case 'C':  // ESC C n, or ESC C 0 n
      if (s.size() < 3) return 0;
      return At(s, 2) == 0 ? 4 : 3;
    case '(':  // ESC ( c nL nH, then nL + 256 nH bytes
    case '*':  // ESC * m nL nH, then the columns
      return s.size() < 5 ? 0 : 5;
    case 'K':
    case 'L':
    case 'Y':
    case 'Z':  // ESC K nL nH, then the columns
      return s.size() < 4 ? 0 : 4;
    case '^':  // ESC ^ m nL nH, then two bytes a column
      return s.size() < 5 ? 0 : 5;
    case '.':  // ESC . c v h m nL nH, then raster data
      return s.size() < 8 ? 0 : 8;
    case '&':  // ESC & 0 n m, then each character: a0 a1 a2 and 3 * a1 data bytes
      return s.size() < 5 ? 0 : 5;
    default:
      return 2 + FixedParameters(command);
  }
}

void EscpPageModel::Execute(std::string_view s) {
  uint8_t command = At(s, 1);
  auto parameter = [&](size_t i) { return At(s, 2 + i); };
  auto word = [&](size_t at) { return static_cast<size_t>(At(s, at)) | static_cast<size_t>(At(s, at + 1)) << 8; };
  auto set_mode = [&](uint8_t bit, bool on) {
    EndRun();
    master_ = on ? (master_ | bit) : (master_ & ~bit);
  };
  switch (command) {
    case '@':
      Reset();
      break;
    case '!':
      EndRun();
      master_ = parameter(0);
      fifteen_cpi_ = false;
      break;
    case 'P':
      set_mode(kElite, false);
      fifteen_cpi_ = false;
      break;
    case 'M':
      set_mode(kElite, true);
      fifteen_cpi_ = false;
      break;
    case 'g':
      EndRun();
      fifteen_cpi_ = true;
      break;
    case 0x0F:
      set_mode(kCondensed, true);
      break;
    case 0x0E:
      EndRun();
      one_line_double_width_ = true;
      break;
    case 'W':
      set_mode(kDoubleWidth, parameter(0) == 1 || parameter(0) == '1');
      break;
    case 'E':
    case 'F':
      set_mode(kEmphasized, command == 'E');
      break;
    case 'G':
    case 'H':
      set_mode(kDoubleStrike, command == 'G');
      break;
    case 'p':
      set_mode(kProportional, parameter(0) == 1 || parameter(0) == '1');
      break;
    case 'D': {
      tabs_.clear();
      double previous = -1;
      for (size_t i = 2; i < s.size(); ++i) {
        double stop = At(s, i) * Cell();
        if (At(s, i) == 0 || stop <= previous) break;
        tabs_.push_back(stop);
        previous = stop;
      }
      break;
    }
    case 'Q':
      if (double margin = parameter(0) * Cell(); margin > left_margin_ && margin <= kCarriageWidth + kEpsilon) {
        right_margin_ = margin;
      }
      break;
    case 'l':
      if (double margin = parameter(0) * Cell(); margin < right_margin_) {
        EndRun();
        left_margin_ = margin;
        x_ = margin;
      }
      break;
    case '2':
      line_spacing_ = 1.0 / 6;
      break;
    case '0':
      line_spacing_ = 1.0 / 8;
      break;
    case '3':
      line_spacing_ = parameter(0) / 180.0;
      break;
    case 'A':
      line_spacing_ = parameter(0) / 60.0;
      break;
    case 'J':
      EndRun();
      LineFeedWithin(parameter(0) / 180.0);
      break;
    case 'C': {
      // A form shorter than a line of a sixth (ESC C n at a line spacing of nearly nothing) is
      // not taken: a line feed would start forms without end.
      double length = s.size() == 3 ? parameter(0) * line_spacing_ : parameter(1);
      if (length >= kShortestForm - kEpsilon && length <= kLongestForm + kEpsilon) form_length_ = length;
      page_.length = std::max(page_.length, form_length_);
      break;
    }
    case '$':
      EndRun();
      x_ = std::min(right_margin_, left_margin_ + word(2) / 60.0);
      break;
    case '*': {
      size_t columns = word(3);
      skip_data_ = columns * BytesPerColumn(parameter(0));
      break;
    }
    case '(':
      skip_data_ = word(3);
      break;
    case 'K':
    case 'L':
    case 'Y':
    case 'Z':
      skip_data_ = word(2);
      break;
    case '^':
      skip_data_ = word(3) * 2;
      break;
    case '.': {
      size_t dots = word(6);
      skip_data_ = (dots + 7) / 8 * parameter(3);
      break;
    }
    case '&':
      // Character definitions: each has its own length, read as its own sequence.
      user_characters_ = parameter(2) >= parameter(1) ? parameter(2) - parameter(1) + 1 : 0;
      break;
    default:
      break;
  }
}

void EscpPageModel::EndRun() {
  if (!run_.text.empty()) page_.runs.push_back(std::move(run_));
  run_ = GlyphRun{};
}

void EscpPageModel::Print(uint8_t byte) {
  switch (byte) {
    case '\r':
      EndRun();
      x_ = left_margin_;
      return;
    case '\n':
    case 0x0B:
      LineFeed();
      return;
    case 0x0C:
      EndRun();
      NewForm();
      x_ = left_margin_;
      one_line_double_width_ = false;
      return;
    case '\t': {
      for (double stop : tabs_) {
        if (stop > x_ + kEpsilon && stop < right_margin_ - kEpsilon) {
          EndRun();
          x_ = stop;
          return;
        }
      }
      return;
    }
    case 0x08:
      EndRun();
      x_ = std::max(left_margin_, x_ - Cell());
      return;
    case 0x0E:
      EndRun();
      one_line_double_width_ = true;
      return;
    case 0x0F:
      EndRun();
      master_ |= kCondensed;
      return;
    case 0x12:
      EndRun();
      master_ &= ~kCondensed;
      return;
    case 0x14:
      EndRun();
      one_line_double_width_ = false;
      return;
    default:
      break;
  }
  if (byte < 32 || byte == 127) return;
  double cell = Cell();
  if (x_ + cell > right_margin_ + kEpsilon) {
    // The character does not fit before the right margin: the printer starts a new line.
    LineFeed();
    // Too wide for the space between the margins: the head cannot print it anywhere.
    if (x_ + cell > right_margin_ + kEpsilon) return;
  }
  if (byte != ' ' && glyphs_ < kMostGlyphs) {
    ++glyphs_;
    bool double_width = (master_ & kDoubleWidth) || one_line_double_width_;
    bool joins = !run_.text.empty() && run_.bold == Bold() && run_.double_width == double_width &&
                 std::abs(run_.cell - cell) < kEpsilon && std::abs(run_.x + run_.text.size() * cell - x_) < kEpsilon;
    if (!joins) {
      EndRun();
      run_.x = x_;
      run_.top = y_;
      run_.cell = cell;
      run_.bold = Bold();
      run_.double_width = double_width;
    }
    run_.text.push_back(GlyphOf(byte));
  } else {
    EndRun();
  }
  x_ += cell;
}

void EscpPageModel::LineFeed() {
  EndRun();
  one_line_double_width_ = false;
  x_ = left_margin_;
  LineFeedWithin(line_spacing_);
}

void EscpPageModel::LineFeedWithin(double inches) {
  y_ += inches;
  // Continuous stock: a line below the end of the form is on the next form.
  while (y_ >= form_length_ - kEpsilon) {
    double below = std::max(0.0, y_ - form_length_);
    NewForm();
    y_ = below < kEpsilon ? 0 : below;
  }
}

void EscpPageModel::NewForm() {
  EndRun();
  HandOver();
  y_ = 0;
}

void EscpPageModel::HandOver() {
  double right_edge = 0;
  for (const GlyphRun& run : page_.runs) right_edge = std::max(right_edge, run.x + run.cell * run.text.size());
  page_.width = right_edge <= kLetterWidth + kEpsilon ? kLetterWidth : kWideFanfoldWidth;
  sink_(page_);
  page_.runs.clear();
  page_.length = form_length_;
  glyphs_ = 0;
  ++page_.number;
}

void EscpPageModel::Finish() {
  pending_.clear();
  skip_data_ = 0;
  user_characters_ = 0;
  character_header_.clear();
  EndRun();
  if (!page_.runs.empty()) HandOver();
}

}  // namespace labels
