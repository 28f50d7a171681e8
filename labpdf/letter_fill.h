// One letter's text: the template's blocks (letter_template.h) with the fields of one record
// in their place.
//
//   {first} {last} {company} {phone}   the field as stored, as the address block shows text
//                                      (blanks at the ends dropped); {phone} "(AREA) NUMBER",
//                                      a 7-digit number as 555-1234
//   {name}        first and last name, one blank between (a household's name line)
//   {address}     the address block's lines (address_block.h), one line a line
//   {city_state} {zip}                 from the block's last line
//   {date}        the letter's date, "December 26, 2026"
//   {salutation}  "Dear " and the name; the default salutation when the name is empty
//
// With title case, the names ({first}, {last}, {name}, {salutation}) have each word's first
// letter capital and the rest small ("JOHN O'NEIL" gives "John O'Neil"); else they print as
// stored. In a plain template a line that holds fields, all of them empty, and nothing else
// but blanks is left out, so an empty second address line leaves no gap.
#pragma once

#include <string>
#include <vector>

#include "core/files/label_record.h"
#include "core/jobs/label_job_reader.h"
#include "labpdf/address_block.h"
#include "labpdf/letter_template.h"

namespace labels {

// What a letter is written from: one record (or household) of the mailing.
struct LetterRecord {
  std::string number;  // the record number, "12"; a household's first record's
  std::string first = {}, last = {}, company = {}, phone = {}, city_state = {}, zip = {};  // UTF-8
  std::string name = {};  // {name}: first and last, or a household's "THE SMITH FAMILY"
  AddressBlock block = {};
};

// A record of a list, numbered.
LetterRecord LetterRecordOf(const LabelRecord& record, const std::string& number);
// A label of a labprint job: the name line is {name}, its last word {last} and the words
// before it {first}; the job has no phone.
LetterRecord LetterRecordOf(const PrintedLabel& label);

struct LetterWording {
  std::string date;  // as printed
  std::string salutation_default = "Dear Friend";
  bool title_case = false;
};

// "December 26, 2026" for "2026-12-26"; empty for a text that is no such date.
std::string LongDate(const std::string& iso_date);

struct StyleSpan {
  size_t start = 0, end = 0;  // bytes of the block's text
  bool bold = false, italic = false;
};

struct FilledBlock {
  TemplateBlock::Kind kind = TemplateBlock::Kind::kParagraph;
  int level = 0, indent = 0;
  std::string marker = {};
  std::string text = {};  // UTF-8; "\n" between lines
  std::vector<StyleSpan> spans = {};
};

std::vector<FilledBlock> FillLetter(const LetterTemplate& letter, const LetterRecord& record,
                                    const LetterWording& wording);

}  // namespace labels
