// The address block of one mailing piece: what a mailing label, an envelope or a return
// label shows, built from a record or read back from a label of a labprint job.
//
//   name line        the first name, one blank, the last name ("JOHN SMITH"); either alone
//                    when the other is empty
//   address lines    address 1, then address 2, each only when it holds text
//   last line        city state, two blanks, the zip ("SPRINGFIELD IL  62704"); the city
//                    state alone when there is no zip
//
// Text fields are cut at their end marker; blanks at either end of a piece are dropped and a
// run of blanks inside one is one blank (a field stored without a marker keeps its padding,
// as "LEFT AS IS      "), so a block never starts, ends or spreads a line with blanks. Bytes
// are the glyphs the printer shows: code page 437 for 128-255 (core/text/cp437.h), a control byte
// a blank (core/text/printed_bytes.h); the lines are UTF-8. A block with no text at all has no
// lines.
//
// Room for a barcode: zip holds the zip's digits when the zip is five of them (empty
// otherwise), and barcode is left empty by both builders; a renderer that prints an
// Intelligent Mail barcode fills it with the digits it encodes and draws it below the last
// line. The builders never guess a routing code.
//
// Example: a record with first name "JOHN*", last name "SMITH*", address 1 "12 MAIN ST*",
// address 2 "*", city state "SPRINGFIELD IL*" and zip "62704" gives
//   lines  {"JOHN SMITH", "12 MAIN ST", "SPRINGFIELD IL  62704"}
//   zip    "62704"
// and the label labprint prints of it ("JOHN SMITH", "12 MAIN ST", "SPRINGFIELD IL   62704",
// " ") gives the same block.
#pragma once

#include <string>
#include <vector>

#include "core/files/label_record.h"
#include "core/jobs/label_job_reader.h"

namespace labels {

struct AddressBlock {
  std::vector<std::string> lines;  // the name line first; none of them empty
  std::string zip;                 // five digits, or empty
  std::string barcode;             // empty: no barcode (see above)
};

AddressBlock AddressBlockOf(const LabelRecord& record);
// Bytes as a block's line shows them: printed bytes as UTF-8, blanks at the ends dropped and
// inner runs of blanks one blank (an end marker is not looked for).
std::string ShownText(std::string_view bytes);
// The same as bytes of code page 437 (a control byte a blank), for a font's table of the 256.
std::string ShownBytes(std::string_view bytes);
// ShownBytes of bytes added at the end of text.
void AppendShownBytes(std::string& text, std::string_view bytes);
// A label of a labprint job: its first line is the name line; its other lines are taken in
// order with blank ones left out, the last of them read as city state and zip.
AddressBlock AddressBlockOf(const PrintedLabel& label);

}  // namespace labels
