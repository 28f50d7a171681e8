/*
 * Checks ReadLetterTemplate on Markdown and plain sources: the blocks and pieces it gives, and the
 * place and wording of the faults it throws. Shown flattens a block into one string, so a single
 * comparison covers text, fields, breaks and styles. Fields appear as their LetterField numbers,
 * so reordering that enum changes the expected strings.
 */
#include "labpdf/letter_template.h"

#include <gtest/gtest.h>

namespace labels {
namespace {

using Kind = TemplateBlock::Kind;

// A block's pieces as text: fields as {N} with N the field's number, line breaks as "|",
// bold as *...*, italic as _..._.
std::string Shown(const TemplateBlock& block) {
  std::string shown;
  for (const TemplatePiece& piece : block.pieces) {
    std::string text = piece.kind == TemplatePiece::Kind::kField       ? "{" + std::to_string(int(piece.field)) + "}"
                       : piece.kind == TemplatePiece::Kind::kLineBreak ? "|"
                                                                       : piece.text;
    // Italic is wrapped first, so a piece with both styles shows as *_text_*.
    if (piece.italic) text = "_" + text + "_";
    if (piece.bold) text = "*" + text + "*";
    shown += text;
  }
  return shown;
}

// In the paragraph, newlines become spaces, except the one after the backslash, which is a hard
// break. The code span loses its backticks, yet {zip} inside it is still a field.
TEST(LetterTemplateTest, MarkdownGivesBlocksWithFieldsInTheirStyle) {
  LetterTemplate letter = ReadLetterTemplate(
      "# Renewal for {name}\n"
      "\n"
      "{salutation},\n"
      "your **{first}** membership runs out *soon*;\n"
      "a {{brace} stays.\\\n"
      "New line &amp; `{zip}`\n"
      "\n"
      "- one\n"
      "- two {last}\n"
      "\n"
      "***\n"
      "\n"
      "3. third\n",
      true);
  // Stops the test on a wrong count, since the lines below index the blocks.
  ASSERT_EQ(letter.blocks.size(), 6u);
  EXPECT_EQ(letter.blocks[0].kind, Kind::kHeading);
  EXPECT_EQ(letter.blocks[0].level, 1);
  EXPECT_EQ(Shown(letter.blocks[0]), "Renewal for {2}");
  EXPECT_EQ(letter.blocks[1].kind, Kind::kParagraph);
  EXPECT_EQ(Shown(letter.blocks[1]), "{9}, your *{0}* membership runs out _soon_; a {brace} stays.|New line & {6}");
  EXPECT_EQ(letter.blocks[2].kind, Kind::kListItem);
  EXPECT_EQ(letter.blocks[2].marker, "\u2022");
  EXPECT_EQ(letter.blocks[2].indent, 1);
  EXPECT_EQ(Shown(letter.blocks[3]), "two {1}");
  EXPECT_EQ(letter.blocks[4].kind, Kind::kPageBreak);
  EXPECT_EQ(letter.blocks[5].marker, "3.");
}

// What a record holds is never markup: fields are found after parsing, so markup can only
// come from the template.
TEST(LetterTemplateTest, MarkupAroundAFieldStyleItAndNothingElse) {
  LetterTemplate letter = ReadLetterTemplate("_{first}_ and A*B {last}\n", true);
  ASSERT_EQ(letter.blocks.size(), 1u);
  // The lone asterisk has no partner to close it, so CommonMark leaves it as text.
  EXPECT_EQ(Shown(letter.blocks[0]), "_{0}_ and A*B {1}");
}

TEST(LetterTemplateTest, PlainTextKeepsEveryLine) {
  // Four lines: one after a byte order mark, an empty one ending in \r\n, one with asterisks that
  // stay, and a last one with no newline.
  LetterTemplate letter = ReadLetterTemplate("\xEF\xBB\xBF{address}\r\n\r\n**Dear** {first},\nend", false);
  ASSERT_EQ(letter.blocks.size(), 4u);
  for (const TemplateBlock& block : letter.blocks) EXPECT_EQ(block.kind, Kind::kLine);
  EXPECT_EQ(Shown(letter.blocks[0]), "{4}");
  EXPECT_EQ(Shown(letter.blocks[1]), "");
  EXPECT_EQ(Shown(letter.blocks[2]), "**Dear** {0},");
  EXPECT_EQ(Shown(letter.blocks[3]), "end");
}

// An unclosed brace is placed where it opens, not where the scan gave up. In the accented case
// eight bytes stand before the brace but only six characters, hence column 7.
TEST(LetterTemplateTest, FaultsNameTheirLineAndColumn) {
  struct Case {
    const char* source;
    bool markdown;
    int line, column;
    const char* message;
  } cases[] = {
      {"Dear {frist},", false, 1, 6, "unknown field {frist}"},
      {"one\ntwo {first\nthree}", false, 2, 5, "unclosed brace"},
      {"a line\n\n  \xC3\xA9t\xC3\xA9 {nom}", true, 3, 7, "unknown field {nom}"},
      {"para\n\nsplit {fi\nrst}", true, 3, 7, "unclosed brace"},
      {"*{fir*st}", true, 1, 2, "unclosed brace"},
      {"- item {zip\n- next", true, 1, 8, "unclosed brace"},
      {"{}", false, 1, 1, "unknown field {}"},
      {"ends {", true, 1, 6, "unclosed brace"},
      {"ok\nbad \xFF byte", false, 2, 5, "not UTF-8"},
  };
  for (const Case& c : cases) {
    // Names the source in a failure, as the cases share the same checks.
    SCOPED_TRACE(c.source);
    try {
      ReadLetterTemplate(c.source, c.markdown);
      // Reached only when nothing was thrown; it records a failure and lets the remaining cases
      // run.
      ADD_FAILURE() << "no fault";
    } catch (const TemplateError& error) {
      EXPECT_EQ(error.line, c.line);
      EXPECT_EQ(error.column, c.column);
      EXPECT_EQ(error.message, c.message);
    }
  }
}

}  // namespace
}  // namespace labels
