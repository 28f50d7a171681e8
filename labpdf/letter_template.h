// The template of a letter: read once, before any letter is made, into blocks of text and
// fields, which letter_fill.h fills for each record.
//
// A template whose name ends in ".md" (any case) is CommonMark, parsed by md4c: paragraphs,
// headings, bold, italic, lists and block quotes; a thematic break ("***", "---") starts a
// new page; a hard line break ends a line; code, links and images keep their text. Any other
// template is plain text: each line is a line of the letter, an empty line an empty line.
// Both are UTF-8 (a byte order mark at the start is passed over).
//
// Fields are found in the parsed text, never in the source, so nothing a record holds can
// become markup: "{first}" in a paragraph is a field, and a first name "A*B" prints as
// A*B. A field is a name in braces; "{{" is one brace. The names:
//
//   {first} {last}    the first and last name          {city_state} {zip} {phone}
//   {name}            first and last name              {date}        the letter's date
//   {company}         the record's company, if any     {salutation}  "Dear FIRST LAST"
//   {address}         the address block, one line a line
//
// A brace that opens a field which is not one of these, or that is not closed on its line
// (or inside the same bold or italic run), is a TemplateError naming the template's line and
// column (both from 1, the column in characters).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace labels {

enum class LetterField { kFirst, kLast, kName, kCompany, kAddress, kCityState, kZip, kPhone, kDate, kSalutation };

struct TemplateError {
  int line = 0, column = 0;
  std::string message = {};  // "unknown field {firts}", "unclosed brace"
};

struct TemplatePiece {
  enum class Kind { kText, kField, kLineBreak };
  Kind kind = Kind::kText;
  std::string text = {};  // kText: UTF-8
  LetterField field = LetterField::kFirst;
  bool bold = false, italic = false;
};

struct TemplateBlock {
  enum class Kind { kParagraph, kHeading, kListItem, kPageBreak, kLine };
  Kind kind = Kind::kParagraph;
  int level = 0;            // kHeading: 1-6
  int indent = 0;           // list and quote depth
  std::string marker = {};  // kListItem: "•" or "3."
  std::vector<TemplatePiece> pieces = {};
};

struct LetterTemplate {
  bool markdown = false;
  std::vector<TemplateBlock> blocks = {};
};

// The field of a name ("city_state"); false for no such field.
bool FieldNamed(std::string_view name, LetterField& field);

// Throws TemplateError. markdown: parse source as CommonMark, else as plain text.
LetterTemplate ReadLetterTemplate(std::string_view source, bool markdown);

}  // namespace labels
