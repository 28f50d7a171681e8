/*
 * Checks IsWholeXlsx against workbooks that WriteXlsx itself makes. WrittenParts writes one and
 * reads its parts back, the test swaps the worksheet's XML for altered text, and Zipped packs the
 * parts into a new, intact archive. A false answer in those cases therefore comes from how the XML
 * ends and not from a broken ZIP. The last checks leave out a part or damage the archive itself.
 */
#include "lablist/sheet_writer.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <map>

#include "lablist/sheet_zip.h"
#include "testing/faulty_drives.h"
#include "testing/host_files.h"

namespace labels {
namespace {

using Parts = std::map<std::string, std::string>;

constexpr const char* kSheet = "xl/worksheets/sheet1.xml";

// The parts of a workbook WriteXlsx writes: a header and three rows.
Parts WrittenParts() {
  testing::TempDir dir;
  std::string path = dir.path() + "/list.xlsx";
  auto row = [](size_t i, std::vector<std::string>& values) { values = {"SMITH" + std::to_string(i), "", "02139"}; };
  EXPECT_EQ(WriteXlsx(path, {"last_name", "first_name", "zip"}, 3, row), "");
  std::unique_ptr<SheetZip> zip = SheetZip::Open(testing::ReadHostFile(path));
  Parts parts;
  for (const char* name :
       {"[Content_Types].xml", "_rels/.rels", "xl/_rels/workbook.xml.rels", kSheet, "xl/workbook.xml",
        "xl/theme/theme1.xml", "xl/styles.xml", "docProps/core.xml", "docProps/app.xml"}) {
    std::optional<std::string> bytes = zip->Read(name);
    EXPECT_TRUE(bytes) << name;
    parts[name] = bytes.value_or("");
  }
  return parts;
}

// An archive of the parts, each deflated.
std::string Zipped(const Parts& parts) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  // Closing the archive gives up its reference to the source; this extra one keeps the buffer
  // alive, so that the finished bytes can be read from it below.
  zip_source_keep(buffer);
  zip_t* zip = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  // The sources point into parts without copying, and are read only when zip_close writes the
  // archive, so parts must stay unchanged until then.
  for (const auto& [name, bytes] : parts)
    zip_file_add(zip, name.c_str(), zip_source_buffer(zip, bytes.data(), bytes.size(), 0), ZIP_FL_OVERWRITE);
  EXPECT_EQ(zip_close(zip), 0);
  zip_source_open(buffer);
  zip_source_seek(buffer, 0, SEEK_END);
  std::string archive(static_cast<size_t>(zip_source_tell(buffer)), '\0');
  zip_source_seek(buffer, 0, SEEK_SET);
  EXPECT_EQ(zip_source_read(buffer, archive.data(), archive.size()), static_cast<zip_int64_t>(archive.size()));
  zip_source_close(buffer);
  zip_source_free(buffer);
  return archive;
}

TEST(SheetWriterTest, AWorkbookIsWholeOnlyWhenEveryPartEndsWithItsEndTag) {
  const Parts written = WrittenParts();
  const std::string sheet = written.at(kSheet);
  // The cuts below count on this ending of 12 bytes: 5 bytes fewer leave "</works", 12 fewer leave
  // no part of the tag.
  ASSERT_TRUE(sheet.ends_with("</worksheet>")) << sheet;
  // Ends before the closing sheetData tag, so that a comment put after it still lies among the
  // rows.
  const std::string rows = sheet.substr(0, sheet.find("</sheetData>"));
  // Inflated in pieces of 64 KiB: runs of blanks and rows far longer than one piece.
  const std::string many_blanks = testing::Blanks(200000), many_rows(200000, 'x');
  struct Case {
    std::string name, sheet;
    bool whole;
  } cases[] = {
      {"as written", sheet, true},
      {"blanks after the end tag", sheet + "\r\n" + many_blanks + "\n", true},
      {"a long sheet", rows + "<!--" + many_rows + "-->" + sheet.substr(rows.size()), true},
      {"cut by a byte", sheet.substr(0, sheet.size() - 1), false},
      {"cut in its end tag", sheet.substr(0, sheet.size() - 5), false},
      {"cut before its end tag", sheet.substr(0, sheet.size() - 12), false},
      {"cut in its rows", rows, false},
      {"cut in a row far before its end", rows + "<!--" + many_rows, false},
      {"blanks inside the end tag", sheet.substr(0, sheet.size() - 5) + many_blanks + "heet>", false},
      {"its end tag and blanks cut away", rows + many_blanks, false},
      {"empty", "", false},
  };
  for (const Case& c : cases) {
    Parts parts = written;
    parts[kSheet] = c.sheet;
    EXPECT_EQ(IsWholeXlsx(Zipped(parts)), c.whole) << c.name;
  }
  // The end tag, and a run of blanks inside it, ending wherever a piece of the inflated part
  // ends: the rows made longer by a comment, so that the part ends at ending.
  auto ending_at = [&](size_t ending, const std::string& end) {
    Parts parts = written;
    // The 7 is the length of the comment's own marks, 4 to open and 3 to close. The size asked for
    // must leave room for them, or the subtraction wraps round.
    parts[kSheet] = rows + "<!--" + std::string(ending - rows.size() - end.size() - 7, 'x') + "-->" + end;
    EXPECT_EQ(parts[kSheet].size(), ending);
    return IsWholeXlsx(Zipped(parts));
  };
  const std::string end = sheet.substr(rows.size()), end_cut = end.substr(0, end.size() - 5);
  // The part's size runs from 14 bytes below 64 KiB to 2 above: the end tag lies wholly before
  // that mark, then ends on it, then crosses it by one and by two bytes.
  for (size_t ending = 65536 - 14; ending <= 65536 + 2; ++ending) {
    EXPECT_TRUE(ending_at(ending, end)) << ending;
    EXPECT_FALSE(ending_at(ending, end.substr(0, end.size() - 1))) << ending;
    // The blanks start at byte 65516 whatever their number, and "heet>" starts at ending. With
    // ending 65538 there are 22 blanks, 20 before the mark and 2 after it.
    EXPECT_FALSE(ending_at(ending + 5, end_cut + testing::Blanks(ending - 65536 + 20) + "heet>")) << ending;
  }
  Parts without_styles = written;
  without_styles.erase("xl/styles.xml");
  EXPECT_FALSE(IsWholeXlsx(Zipped(without_styles)));
  const std::string archive = Zipped(written);
  EXPECT_FALSE(IsWholeXlsx(archive.substr(0, archive.size() - 1)));
  EXPECT_FALSE(IsWholeXlsx("PK no archive"));
}

}  // namespace
}  // namespace labels
