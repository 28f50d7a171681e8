#include "labpdf/escp_page_model.h"

#include <algorithm>
#include <cmath>

#include "core/text/cp437.h"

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

// A little-endian count of two bytes at s[at].
size_t Word(std::string_view s, size_t at) { return static_cast<size_t>(At(s, at)) | size_t{At(s, at + 1)} << 8; }

// A list of tab stops (ESC D, ESC B) in the bytes from its first: ended by NUL or by a value
// not above the one before (neither of them a stop), or by the most stops it may hold.
struct TabStops {
  size_t length = 0;       // of the list with its end; 0 while it has no end yet
  std::string_view stops;  // the values, rising
};

TabStops ReadTabStops(std::string_view bytes, size_t most) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (At(bytes, i) == 0 || (i > 0 && At(bytes, i) <= At(bytes, i - 1))) return {i + 1, bytes.substr(0, i)};
    if (i + 1 == most) return {i + 1, bytes.substr(0, i + 1)};
  }
  return {};
}

// The length rules of ESC sequences: the bytes of the whole sequence from its ESC, 0 while the
// bytes so far cannot tell.
template <size_t parameters>
size_t Fixed(std::string_view) {
  return 2 + parameters;
}

template <size_t first, size_t most>
size_t TabStopsFrom(std::string_view s) {
  size_t length = ReadTabStops(s.substr(std::min(first, s.size())), most).length;
  return length == 0 ? 0 : first + length;
}

size_t FormLengthSequence(std::string_view s) {  // ESC C n, or ESC C 0 n
  if (s.size() < 3) return 0;
  return At(s, 2) == 0 ? 4 : 3;
}

// Bytes per column of an ESC * bit image for density m.
size_t BytesPerColumn(uint8_t density) {
  if (density >= 71) return 6;
  if (density >= 32) return 3;
  return 1;
}

}  // namespace

struct EscpPageModel::Commands {
  using Handler = void (*)(EscpPageModel& model, std::string_view sequence);
  struct Escape {
    uint8_t byte;  // after ESC
    size_t (*length)(std::string_view sequence);
    Handler run;  // nullptr: skipped
  };
  struct Control {
    uint8_t byte;
    Handler run;
  };

  static uint8_t Parameter(std::string_view s, size_t i) { return At(s, 2 + i); }
  static bool OnParameter(std::string_view s) { return Parameter(s, 0) == 1 || Parameter(s, 0) == '1'; }

  static void SetMode(EscpPageModel& m, uint8_t bit, bool on) {
    m.EndRun();
    m.master_ = on ? (m.master_ | bit) : (m.master_ & ~bit);
  }
  static void Pitch(EscpPageModel& m, bool elite) {
    SetMode(m, kElite, elite);
    m.fifteen_cpi_ = false;
  }
  static void SkipData(EscpPageModel& m, size_t bytes) { m.skip_data_ = bytes; }

  // The control bytes; SO and SI do as ESC SO and ESC SI.
  static void CarriageReturn(EscpPageModel& m, std::string_view) {
    m.EndRun();
    m.x_ = m.left_margin_;
  }
  static void LineFeed(EscpPageModel& m, std::string_view) { m.LineFeed(); }
  static void FormFeed(EscpPageModel& m, std::string_view) {
    m.EndRun();
    m.NewForm();
    m.x_ = m.left_margin_;
    m.one_line_double_width_ = false;
  }
  static void Tab(EscpPageModel& m, std::string_view) {
    for (double stop : m.tabs_) {
      if (stop > m.x_ + kEpsilon && stop < m.right_margin_ - kEpsilon) {
        m.EndRun();
        m.x_ = stop;
        return;
      }
    }
  }
  static void Backspace(EscpPageModel& m, std::string_view) {
    m.EndRun();
    m.x_ = std::max(m.left_margin_, m.x_ - m.Cell());
  }
  static void DoubleWidthForTheLine(EscpPageModel& m, std::string_view) {  // SO
    m.EndRun();
    m.one_line_double_width_ = true;
  }
  static void EndDoubleWidthForTheLine(EscpPageModel& m, std::string_view) {  // DC4
    m.EndRun();
    m.one_line_double_width_ = false;
  }
  static void Condensed(EscpPageModel& m, std::string_view) { SetMode(m, kCondensed, true); }      // SI
  static void EndCondensed(EscpPageModel& m, std::string_view) { SetMode(m, kCondensed, false); }  // DC2

  static void SetTabStops(EscpPageModel& m, std::string_view s) {
    m.tabs_.clear();
    for (char stop : ReadTabStops(s.substr(2), kMaxTabStops).stops) m.tabs_.push_back(uint8_t(stop) * m.Cell());
  }
  static void SetFormLength(EscpPageModel& m, std::string_view s) {
    // A form shorter than a line of a sixth (ESC C n at a line spacing of nearly nothing) is
    // not taken: a line feed would start forms without end.
    double length = s.size() == 3 ? Parameter(s, 0) * m.line_spacing_ : Parameter(s, 1);
    if (length >= kShortestForm - kEpsilon && length <= kLongestForm + kEpsilon) m.form_length_ = length;
    m.page_.length = std::max(m.page_.length, m.form_length_);
  }
  static void RightMargin(EscpPageModel& m, std::string_view s) {
    if (double margin = Parameter(s, 0) * m.Cell(); margin > m.left_margin_ && margin <= kCarriageWidth + kEpsilon) {
      m.right_margin_ = margin;
    }
  }
  static void LeftMargin(EscpPageModel& m, std::string_view s) {
    if (double margin = Parameter(s, 0) * m.Cell(); margin < m.right_margin_) {
      m.EndRun();
      m.left_margin_ = margin;
      m.x_ = margin;
    }
  }

  static const Control* FindControl(uint8_t byte) {
    static constexpr Control kControls[] = {
        {'\r', CarriageReturn},
        {'\n', LineFeed},
        {0x0B, LineFeed},  // VT, with no vertical tabs set
        {0x0C, FormFeed},
        {'\t', Tab},
        {0x08, Backspace},
        {0x0E, DoubleWidthForTheLine},
        {0x0F, Condensed},
        {0x12, EndCondensed},
        {0x14, EndDoubleWidthForTheLine},
    };
    for (const Control& control : kControls) {
      if (control.byte == byte) return &control;
    }
    return nullptr;
  }

  static const Escape* FindEscape(uint8_t byte) {
    using S = std::string_view;
    static constexpr Escape kEscapes[] = {
        {'@', Fixed<0>, [](EscpPageModel& m, S) { m.Reset(); }},
        {'!', Fixed<1>,
         [](EscpPageModel& m, S s) {
           m.EndRun();
           m.master_ = Parameter(s, 0);
           m.fifteen_cpi_ = false;
         }},
        {'P', Fixed<0>, [](EscpPageModel& m, S) { Pitch(m, false); }},
        {'M', Fixed<0>, [](EscpPageModel& m, S) { Pitch(m, true); }},
        {'g', Fixed<0>,
         [](EscpPageModel& m, S) {
           m.EndRun();
           m.fifteen_cpi_ = true;
         }},
        {0x0F, Fixed<0>, Condensed},
        {0x0E, Fixed<0>, DoubleWidthForTheLine},
        {'W', Fixed<1>, [](EscpPageModel& m, S s) { SetMode(m, kDoubleWidth, OnParameter(s)); }},
        {'E', Fixed<0>, [](EscpPageModel& m, S) { SetMode(m, kEmphasized, true); }},
        {'F', Fixed<0>, [](EscpPageModel& m, S) { SetMode(m, kEmphasized, false); }},
        {'G', Fixed<0>, [](EscpPageModel& m, S) { SetMode(m, kDoubleStrike, true); }},
        {'H', Fixed<0>, [](EscpPageModel& m, S) { SetMode(m, kDoubleStrike, false); }},
        {'p', Fixed<1>, [](EscpPageModel& m, S s) { SetMode(m, kProportional, OnParameter(s)); }},
        {'D', TabStopsFrom<2, kMaxTabStops>, SetTabStops},
        {'B', TabStopsFrom<2, kMaxVerticalTabs>, nullptr},  // vertical tabs
        {'b', TabStopsFrom<3, kMaxVerticalTabs>, nullptr},  // a channel, then vertical tabs as ESC B
        {'Q', Fixed<1>, RightMargin},
        {'l', Fixed<1>, LeftMargin},
        {'2', Fixed<0>, [](EscpPageModel& m, S) { m.line_spacing_ = 1.0 / 6; }},
        {'0', Fixed<0>, [](EscpPageModel& m, S) { m.line_spacing_ = 1.0 / 8; }},
        {'3', Fixed<1>, [](EscpPageModel& m, S s) { m.line_spacing_ = Parameter(s, 0) / 180.0; }},
        {'A', Fixed<1>, [](EscpPageModel& m, S s) { m.line_spacing_ = Parameter(s, 0) / 60.0; }},
        {'J', Fixed<1>,
         [](EscpPageModel& m, S s) {
           m.EndRun();
           m.LineFeedWithin(Parameter(s, 0) / 180.0);
         }},
        {'C', FormLengthSequence, SetFormLength},
        {'$', Fixed<2>,
         [](EscpPageModel& m, S s) {
           m.EndRun();
           m.x_ = std::min(m.right_margin_, m.left_margin_ + Word(s, 2) / 60.0);
         }},
        // Bit images and other data, skipped by their length: ESC * m nL nH, then the columns.
        {'*', Fixed<3>, [](EscpPageModel& m, S s) { SkipData(m, Word(s, 3) * BytesPerColumn(Parameter(s, 0))); }},
        {'(', Fixed<3>, [](EscpPageModel& m, S s) { SkipData(m, Word(s, 3)); }},  // ESC ( c nL nH, then data
        {'K', Fixed<2>, [](EscpPageModel& m, S s) { SkipData(m, Word(s, 2)); }},  // ESC K nL nH, then columns
        {'L', Fixed<2>, [](EscpPageModel& m, S s) { SkipData(m, Word(s, 2)); }},
        {'Y', Fixed<2>, [](EscpPageModel& m, S s) { SkipData(m, Word(s, 2)); }},
        {'Z', Fixed<2>, [](EscpPageModel& m, S s) { SkipData(m, Word(s, 2)); }},
        {'^', Fixed<3>, [](EscpPageModel& m, S s) { SkipData(m, Word(s, 3) * 2); }},  // two bytes a column
        {'.', Fixed<6>,  // ESC . c v h m nL nH, then raster data
         [](EscpPageModel& m, S s) { SkipData(m, (Word(s, 6) + 7) / 8 * Parameter(s, 3)); }},
        {'&', Fixed<3>,  // ESC & 0 n m, then each character: a0 a1 a2 and 3 * a1 data bytes
         [](EscpPageModel& m, S s) {
           m.user_characters_ = Parameter(s, 2) >= Parameter(s, 1) ? Parameter(s, 2) - Parameter(s, 1) + 1 : 0;
         }},
        // Commands that do not change the page, skipped by their parameters.
        {'-', Fixed<1>, nullptr},
        {'j', Fixed<1>, nullptr},
        {'N', Fixed<1>, nullptr},
        {'S', Fixed<1>, nullptr},
        {'U', Fixed<1>, nullptr},
        {'x', Fixed<1>, nullptr},
        {'k', Fixed<1>, nullptr},
        {'q', Fixed<1>, nullptr},
        {'r', Fixed<1>, nullptr},
        {'t', Fixed<1>, nullptr},
        {'w', Fixed<1>, nullptr},
        {'a', Fixed<1>, nullptr},
        {'I', Fixed<1>, nullptr},
        {'i', Fixed<1>, nullptr},
        {'s', Fixed<1>, nullptr},
        {'/', Fixed<1>, nullptr},
        {'R', Fixed<1>, nullptr},
        {'m', Fixed<1>, nullptr},
        {' ', Fixed<1>, nullptr},
        {'+', Fixed<1>, nullptr},
        {'%', Fixed<1>, nullptr},
        {'h', Fixed<1>, nullptr},
        {0x19, Fixed<1>, nullptr},
        {'\'', Fixed<1>, nullptr},
        {'\\', Fixed<2>, nullptr},
        {'c', Fixed<2>, nullptr},
        {'e', Fixed<2>, nullptr},
        {'f', Fixed<2>, nullptr},
        {'?', Fixed<2>, nullptr},
        {'X', Fixed<3>, nullptr},
        {':', Fixed<3>, nullptr},
    };
    for (const Escape& escape : kEscapes) {
      if (escape.byte == byte) return &escape;
    }
    return nullptr;  // every other command: ESC and its byte, skipped
  }

  // The bytes the sequence at the start of s needs, 0 when more must come first.
  static size_t SequenceLength(std::string_view s) {
    if (s.size() < 2) return 0;
    const Escape* escape = FindEscape(At(s, 1));
    return escape ? escape->length(s) : 2;
  }

  static void Execute(EscpPageModel& m, std::string_view s) {
    const Escape* escape = FindEscape(At(s, 1));
    if (escape && escape->run) escape->run(m, s);
  }
};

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
    if (size_t length = Commands::SequenceLength(pending_)) {
      if (length <= pending_.size()) {
        std::string sequence;
        sequence.swap(pending_);
        Commands::Execute(*this, std::string_view(sequence).substr(0, length));
      }
    }
  }
}

void EscpPageModel::Print(uint8_t byte) {
  if (const Commands::Control* control = Commands::FindControl(byte)) {
    control->run(*this, std::string_view(reinterpret_cast<const char*>(&byte), 1));
  } else if (byte >= 32 && byte != 127) {
    PrintGlyph(byte);
  }
}

void EscpPageModel::PrintGlyph(uint8_t byte) {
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

void EscpPageModel::EndRun() {
  if (!run_.text.empty()) page_.runs.push_back(std::move(run_));
  run_ = GlyphRun{};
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
