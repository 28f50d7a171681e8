// Letters on pages: each letter's text (letter_fill.h) set with Pango in DejaVu Serif or Sans
// at 11 points, paragraphs wrapped at word boundaries inside the margins, with its address
// block where letter_window.h places it.
//
//   first page    the return address (up to 4 lines, 9 pt) at the top margin on the right;
//                 the address block in DejaVu Sans at 10 pt (smaller only where a line or the
//                 block would leave its place), the Intelligent Mail barcode under it when
//                 given; the DIN forms' return line at 7 pt; fold marks; then the body
//   later pages   "Page n of m" at the top margin on the right, the body two lines below
//   the body      headings 16, 13.5 and 11.5 pt bold; list items with their bullet or
//                 number, indented 1/4 in a level; a paragraph, heading or list followed by
//                 3/4 of a line of space; a plain template's lines as they are, an empty line
//                 one line high; a page break block starts a new page
//
// Italics are the fonts' true italic faces (DejaVu Serif Italic, DejaVu Sans Oblique): a
// machine without them is told so at the start, never shown slanted regular type. Each letter
// is laid out whole before it is drawn, so its page count is known for "Page n of m"; only
// one letter is held at a time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "labpdf/address_block.h"
#include "labpdf/intelligent_mail.h"
#include "labpdf/letter_fill.h"
#include "labpdf/letter_window.h"
#include "labpdf/page_output.h"

namespace labels {

class TextFont;

struct LetterStyle {
  double width = 0, height = 0, margin = 0;  // points
  LetterWindow window = LetterWindow::kNone;
  std::vector<std::string> return_address = {};
  bool sans = false;    // DejaVu Sans for the body; else DejaVu Serif
  bool duplex = false;  // each letter starts on an odd page: a blank page after an odd count
};

class LetterPages {
 public:
  // Throws Failure (file not found, naming the face) when a face the letters use is missing.
  explicit LetterPages(LetterStyle style);
  ~LetterPages();
  LetterPages(const LetterPages&) = delete;
  LetterPages& operator=(const LetterPages&) = delete;

  // One letter, starting on a new page of output: its pages, and a blank one after them when
  // duplex needs it. The barcode is drawn under the address block when given.
  void Add(const std::vector<FilledBlock>& body, const AddressBlock& block, const ImbSymbol* barcode,
           PageOutput& output);

 private:
  struct Pango;
  class Body;
  // The block's text size: 10 points, or less where a line or the block would not fit.
  double BlockSize(const AddressBlock& block, const ImbSymbol* barcode);
  void DrawFirstPage(cairo_t* cr, const AddressBlock& block, const ImbSymbol* barcode, double size);

  LetterStyle style_;
  LetterPlacement placement_;
  std::unique_ptr<Pango> pango_;
  // The block's lines differ from letter to letter: drawn straight from DejaVu Sans's
  // advances, as on envelopes and labels, rather than shaped.
  std::unique_ptr<TextFont> block_font_;
};

}  // namespace labels
