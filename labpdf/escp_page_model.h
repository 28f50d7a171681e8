// An ESC/P printer on paper: fed a printer byte stream in any chunks, it lays the text out as
// a 9/24-pin dot-matrix printer would and hands over one page at a time, each a list of runs
// of glyphs with their place in inches. It keeps one page in memory, so a job of any length
// streams through it. Pure logic: no files, no drawing.
//
// Paper: continuous stock of forms 11 in long (66 lines of 1/6 in). Each form is laid on the
// stock it needs: 8.5 x 11 in when everything printed on it lies within 8.5 in of the left
// edge (every labprint job), otherwise standard wide fanfold, 14 7/8 x 11 in (the report).
// Column 0 is at the left edge of the paper on either stock; the first line of a form has
// its top at 0.
//
// Understood:
//   ESC @         reset: pica, no modes, tabs every 8 columns, margins and spacing reset
//   ESC ! n       master select: 1 elite, 2 proportional, 4 condensed, 8 emphasized,
//                 16 double-strike, 32 double width, 64 italic, 128 underline
//   ESC P, ESC M, ESC g   pica, elite, 15 cpi;  SI / ESC SI, DC2  condensed on / off
//   ESC W n, SO / ESC SO, DC4   double width (SO only to the end of the line)
//   ESC E / ESC F, ESC G / ESC H   emphasized, double-strike on / off (both drawn bold)
//   ESC D n... 0  horizontal tab stops, in columns of the pitch in force when they are set
//   HT            to the next tab stop right of the print position; none: ignored
//   ESC Q n       right margin after column n (in the pitch in force); a character that does
//                 not fit before it starts a new line first
//   ESC l n       left margin at column n
//   CR            back to the left margin;  LF  down one line;  FF  to the top of the next form
//   ESC 2, ESC 0, ESC 3 n, ESC A n, ESC J n   line spacing 1/6, 1/8, n/180, n/60 in; feed n/180
//   ESC C n / ESC C 0 n   form length in lines / inches
//   BS            back one character;  bytes 32-126 and 128-255 printed, 128-255 as code
//                 page 437
// Every other control byte is ignored, and every other ESC sequence is skipped by the
// parameter length of its command (ESC D, ESC B and ESC ( by their own lengths, bit images
// by their data length), so an unknown or truncated sequence never stops the stream. A form
// holds at most kMostGlyphs glyphs (a full form of condensed text a hundred times over);
// glyphs printed over them are dropped, so no stream can make a page grow without end.
//
// Printer profile: the pitch questions that printers answer differently are answered as a
// 24-pin ESC/P 2 printer does (Epson LQ): condensed pica is 17.14 cpi and condensed elite
// 20 cpi; condensed is kept with emphasized; double width halves the pitch of any mode;
// proportional text is drawn at the fixed pitch of its mode. The printer is a wide-carriage
// one: the carriage is 13.6 in (136 pica columns, as 136-column printers have), which is also
// the default right margin, so the report's lines (up to 226 condensed columns, a title of
// double-width columns centred about column 34) print whole.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace labels {

struct GlyphRun {
  double x = 0;     // left edge of the first glyph's cell, inches from the left of the paper
  double top = 0;   // top of the line, inches from the top of the form
  double cell = 0;  // width of one glyph's cell in inches (1 / characters per inch)
  bool bold = false;
  bool double_width = false;  // each glyph drawn twice as wide as the mode's own
  std::u32string text;        // the glyphs, one per cell, no blanks
};

struct EscpPage {
  int number = 0;        // 1 for the first form
  double width = 8.5;    // of the stock the form is laid on, inches
  double length = 11.0;  // of the form, inches: the longest form length (ESC C) while it was printed
  std::vector<GlyphRun> runs;
};

class EscpPageModel {
 public:
  static constexpr double kFormLength = 11.0;
  static constexpr double kShortestForm = 1.0 / 6;  // ESC C: from one line of a sixth to 22 inches
  static constexpr double kLongestForm = 22.0;
  static constexpr double kLetterWidth = 8.5;
  static constexpr double kWideFanfoldWidth = 14.875;
  static constexpr double kCarriageWidth = 13.6;
  static constexpr size_t kMostGlyphs = 1 << 20;

  using PageSink = std::function<void(const EscpPage&)>;
  explicit EscpPageModel(PageSink sink);

  void Feed(std::string_view bytes);
  // Ends the stream: a sequence cut off by the end is dropped, and the last form is handed
  // over when anything was printed on it.
  void Finish();

 private:
  // The commands the model knows, one table row each (escp_page_model.cc): the ESC sequences
  // by command byte, with the rule for their length and their handler, and the control bytes.
  struct Commands;

  void Reset();
  void Print(uint8_t byte);  // a byte outside an ESC sequence: a control byte or a glyph
  void PrintGlyph(uint8_t byte);
  void LineFeed();                     // down one line, back to the left margin
  void LineFeedWithin(double inches);  // down, across forms when it passes the end of one
  void NewForm();
  void HandOver();  // the current form to the sink, on the stock it needs
  void EndRun();
  double Pitch() const;  // characters per inch of the current modes
  double Cell() const { return 1.0 / Pitch(); }
  bool Bold() const;

  PageSink sink_;
  EscpPage page_;
  size_t glyphs_ = 0;        // on the current form
  std::string pending_;      // the start of a sequence that needs more bytes
  size_t skip_data_ = 0;     // bit image bytes still to skip
  int user_characters_ = 0;  // character definitions of ESC & still to skip
  std::string character_header_;

  // Modes
  uint8_t master_ = 0;  // ESC ! bits
  bool fifteen_cpi_ = false;
  bool one_line_double_width_ = false;
  // Layout, in inches
  std::vector<double> tabs_;
  double left_margin_ = 0;
  double right_margin_ = kCarriageWidth;
  double line_spacing_ = 1.0 / 6;
  double form_length_ = kFormLength;
  double x_ = 0;
  double y_ = 0;
  GlyphRun run_;  // the run being printed; empty text when none
};

}  // namespace labels
