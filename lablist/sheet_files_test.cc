// Spreadsheets as openpyxl and odfpy (Debian's python3-openpyxl, python3-odf) write them,
// imported; an XLSX export read back by openpyxl.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "lablist/lablist.h"
#include "lablist/outside_fixture.h"
#include "testing/host_files.h"
#include "testing/label_list.h"
#include "testing/test_platform.h"

namespace labels {
namespace {

using testing::Bytes;
using testing::FakeOutside;
using testing::MakeRecord;
using testing::TestPlatform;

// A script writes a spreadsheet into dir_, Import hands its bytes to the fake outside under the
// same name and runs lablist, and List reads back the label list that was stored. Runs within one
// test share the drives and the collected messages, so a test that needs a fresh start clears them
// or makes its own.
class SheetFilesTest : public ::testing::Test {
 protected:
  // Runs a Python script in the temporary folder; its standard output.
  std::string Python(const std::string& script) {
    // The stream is a temporary, closed at the end of this statement, so the whole script is on
    // disk before the shell starts Python.
    std::ofstream(dir_.path() + "/script.py") << script;
    // The cd lets scripts save under bare file names that File then finds in dir_. Errors go to a
    // file of their own, so a traceback shows in the failure message and never mixes with the
    // output the tests compare.
    std::string command = "cd " + dir_.path() + " && /usr/bin/python3 script.py >out.txt 2>err.txt";
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value; after a failed script the test goes on with whatever output there is.
    EXPECT_EQ(std::system(command.c_str()), 0) << testing::ReadHostFile(dir_.path() + "/err.txt");
    return testing::ReadHostFile(dir_.path() + "/out.txt");
  }
  std::string File(const std::string& name) { return testing::ReadHostFile(dir_.path() + "/" + name); }
  int Import(const std::string& name, std::vector<std::string> options = {}) {
    // Read again at each call, so a file that a script has just rewritten under the same name is
    // the one imported.
    outside_.files[name] = File(name);
    std::vector<std::string> args = {"import", name, "B:LAB.001"};
    args.insert(args.end(), options.begin(), options.end());
    return RunLablist(test_.drives, outside_, args);
  }
  // A list that does not exist reads as empty, so a test can check that a failed import stored
  // nothing.
  std::string List() { return test_.drives.Exists("B:LAB.001") ? test_.drives.ReadAll("B:LAB.001") : ""; }

  testing::TempDir dir_;
  TestPlatform test_;
  FakeOutside outside_;
};

// The first worksheet by the workbook's order (created second here, so it is sheet2.xml),
// zips as numbers and as text, a phone as a number, shared and inline strings, a date.
TEST_F(SheetFilesTest, XlsxByOpenpyxl) {
  Python(R"(
import datetime, openpyxl
wb = openpyxl.Workbook()
wb.active.title = "Notes"
wb.active.append(["not this sheet"])
ws = wb.create_sheet("Contacts", 0)
ws.append(["First Name", "Last Name", "Home Street", "Home City", "Home State", "Home Postal Code", "Home Phone",
           "Birthday"])
ws.append(["Ana", "García", "12 Elm St", "Cambridge", "MA", 2139, 4045550165, datetime.date(1980, 5, 17)])
ws.append(["Bo", "Lee", "1 Oak", "Dover", "DE", "19901", "302-555-0100", None])
ws.append([None, None, None, None, None, None, None, None])
ws.append(["Cy", "Ng", "9 Pier", "San Juan", "PR", 901, 62704.0, None])
wb.save("contacts.xlsx")
)");
  ASSERT_EQ(Import("contacts.xlsx"), 0) << outside_.err;
  // The í is stored as the single byte A1. The literal is cut after it because the "a" that
  // follows would otherwise be read as another hex digit. The blank row gives no record, and
  // 62704.0 has only five digits, so it becomes a phone without an area code.
  EXPECT_EQ(List(), Bytes({MakeRecord({.last = "Garc\xA1"
                                               "a",
                                       .first = "Ana",
                                       .address1 = "12 Elm St",
                                       .city_state = "Cambridge, MA",
                                       .zip = "02139",
                                       .area_code = "404",
                                       .phone = "5550165"}),
                           MakeRecord({.last = "Lee",
                                       .first = "Bo",
                                       .address1 = "1 Oak",
                                       .city_state = "Dover, DE",
                                       .zip = "19901",
                                       .area_code = "302",
                                       .phone = "5550100"}),
                           MakeRecord({.last = "Ng",
                                       .first = "Cy",
                                       .address1 = "9 Pier",
                                       .city_state = "San Juan, PR",
                                       .zip = "00901",
                                       .phone = "62704"})}));
  // The header is row 1 and the blank row 4 still counts, so Ana's note is at row 2 and Cy's at
  // row 5; column 6 is Home Postal Code.
  EXPECT_EQ(outside_.err,
            "lablist: contacts.xlsx:2:6: note: zip: \"2139\" has 4 digits, as when a spreadsheet takes the leading "
            "zeros off; stored as 02139\n"
            "lablist: contacts.xlsx:5:6: note: zip: \"901\" has 3 digits, as when a spreadsheet takes the leading "
            "zeros off; stored as 00901\n");
  // Another worksheet by its name; one that is not there.
  TestPlatform other;
  // Separate drives and messages keep this run apart from the list and notes of the first import.
  FakeOutside outside;
  outside.files["contacts.xlsx"] = File("contacts.xlsx");
  EXPECT_EQ(RunLablist(other.drives, outside, {"import", "contacts.xlsx", "B:LAB.001", "--worksheet", "Notes"}), 84);
  EXPECT_NE(outside.err.find("contacts.xlsx:1: the header row names no column of a name that lablist knows"),
            std::string::npos)
      << outside.err;
  EXPECT_EQ(Import("contacts.xlsx", {"--worksheet", "Gone"}), 84);
  // Searched for rather than compared whole, since outside_.err still holds the two zip notes of
  // the first import.
  EXPECT_NE(outside_.err.find("contacts.xlsx: no worksheet Gone"), std::string::npos) << outside_.err;
  EXPECT_EQ(Import("contacts.xlsx", {"--strict"}), 84);
}

// lablist's own columns in an ODS table with rows and columns repeated past a million.
TEST_F(SheetFilesTest, OdsByOdfpy) {
  // In row(), None stands for one blank cell repeated 16000 times, and repeat writes a single row
  // element with a count, so the file stays small however many rows it claims.
  Python(R"(
from odf.opendocument import OpenDocumentSpreadsheet
from odf.table import Table, TableRow, TableCell
from odf.text import P
doc = OpenDocumentSpreadsheet()
table = Table(name="Sheet1")
def row(values, repeat=None):
    r = TableRow(numberrowsrepeated=repeat) if repeat else TableRow()
    for v in values:
        if isinstance(v, (int, float)):
            c = TableCell(valuetype="float", value=v)
            c.addElement(P(text=str(v)))
        elif v is None:
            c = TableCell(numbercolumnsrepeated=16000)
        else:
            c = TableCell(valuetype="string")
            for line in v.split("\n"):
                c.addElement(P(text=line))
        r.addElement(c)
    return r
table.addElement(row(["last_name", "first_name", "address_1", "city_state", "zip", None]))
table.addElement(row(["SMITH", "ANN", "12 ELM", "SPRINGFIELD, IL", 62704, None]))
table.addElement(row([None], repeat=1000000))
table.addElement(row(["NG", "CY", "9 PIER", "BOSTON, MA", 2134]))
table.addElement(row(["LEE", "BO", "1 OAK", "DOVER, DE", "19901"]))
doc.spreadsheet.addElement(table)
doc.save("list.ods")
)");
  ASSERT_EQ(Import("list.ods"), 0) << outside_.err;
  EXPECT_EQ(
      List(),
      Bytes(
          {MakeRecord({.last = "SMITH",
                       .first = "ANN",
                       .address1 = "12 ELM",
                       .city_state = "SPRINGFIELD, IL",
                       .zip = "62704"}),
           MakeRecord({.last = "NG", .first = "CY", .address1 = "9 PIER", .city_state = "BOSTON, MA", .zip = "02134"}),
           MakeRecord(
               {.last = "LEE", .first = "BO", .address1 = "1 OAK", .city_state = "DOVER, DE", .zip = "19901"})}));
  // The header is row 1, SMITH row 2, and the million blank rows are 3 to 1000002, so NG's zip is
  // at row 1000003. Blank rows give no records but must still be counted, or the note would point
  // at the wrong row.
  EXPECT_EQ(outside_.err,
            "lablist: list.ods:1000003:5: note: zip: \"2134\" has 4 digits, as when a spreadsheet takes the leading "
            "zeros off; stored as 02134\n");
}

// A cell that names a shared string the workbook lacks is a problem at its sheet, row and
// column, never an empty or another string.
TEST_F(SheetFilesTest, ASharedStringNotInTheTableIsAProblemAtItsCell) {
  // The workbook has three shared strings, so 0 to 2 are the good indexes. A2 uses 2, which is
  // good, and only B2 takes the index under test; hence each problem is at 2:2.
  struct Case {
    const char* index;
    const char* problem;
  } cases[] = {
      {"999999", "shared string 999999 is not in the workbook's 3 shared strings"},
      {"-1", "\"-1\" is no shared string's index (a whole number from 0)"},
      {"x", "\"x\" is no shared string's index (a whole number from 0)"},
      {"", "\"\" is no shared string's index (a whole number from 0)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    // LABELS_SOURCE_DIR is a string literal joined to its neighbours when compiled; the path it
    // gives lets the script import make_sheets from the testing folder.
    Python("import sys\nsys.path.insert(0, '" LABELS_SOURCE_DIR "/testing')\nINDEX = '" + std::string(c.index) + "'\n" +
           R"(
import make_sheets
make_sheets.xlsx("bad.xlsx", ["last_name", "first_name", "SMITH"], [
    '<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c></row>',
    '<row r="2"><c r="A2" t="s"><v>2</v></c><c r="B2" t="s"><v>' + INDEX + '</v></c></row>'])
)");
    // outside_ lasts through all the cases; without this the first line compared below would still
    // be that of the first case.
    outside_.err.clear();
    ASSERT_EQ(Import("bad.xlsx"), 84);
    // Takes the first line with its line feed. With no line feed at all, npos + 1 wraps to 0 and
    // the text is empty, so the comparison fails without an exception.
    EXPECT_EQ(outside_.err.substr(0, outside_.err.find('\n') + 1),
              std::string("lablist: bad.xlsx:2:2: worksheet Sheet1: ") + c.problem + "\n");
    // One bad cell stops the whole import: no list is stored.
    EXPECT_EQ(List(), "");
  }
}

// Zips and phones go out as text cells, so a spreadsheet keeps their zeros.
TEST_F(SheetFilesTest, XlsxExportReadBackByOpenpyxl) {
  // Chosen for what a spreadsheet could spoil or a column could miss: leading zeros in zip, area
  // code and phone, a letter outside ASCII, an address abroad, a street of two lines, and a
  // deleted record.
  std::vector<LabelRecord> records = {
      MakeRecord({.last = "SMITH", .first = "ANN", .city_state = "CAMBRIDGE, MA", .zip = "02139"}),
      MakeRecord({.last = "M\x9aLLER", .zip = "00501", .area_code = "021", .phone = "0550143"}),
      MakeRecord({.last = "HOLMES",
                  .address1 = "221B Baker Street, Flat 2",
                  .address2 = "LONDON, NW1 6XE",
                  .city_state = "UNITED KINGDOM"}),
      MakeRecord(
          {.last = "LEE", .address1 = "1 ELM ST", .address2 = "APT 4", .city_state = "DOVER, DE", .zip = "19901"}),
      MakeRecord({.last = "GONE", .status = kDeleted})};
  testing::WriteLabelList(test_.drives, "004", records);
  ASSERT_EQ(RunLablist(test_.drives, outside_, {"export", "B:LAB.004", "list.xlsx"}), 0) << outside_.err;
  // Binary mode keeps the workbook's bytes as they are, and the temporary stream is closed before
  // Python opens the file.
  std::ofstream(dir_.path() + "/list.xlsx", std::ios::binary) << outside_.files["list.xlsx"];
  // Each value is printed with its type, so a zip written as a number would show as int:2139 and
  // not str:02139. Empty cells print nothing, and a line feed inside a cell shows as "/".
  std::string cells = Python(R"(
import openpyxl
for row in openpyxl.load_workbook("list.xlsx").active.iter_rows(values_only=True):
    print("|".join("" if v is None else type(v).__name__ + ":" + v.replace("\n", "/") for v in row))
)");
  // GONE is missing because this export runs without --all. MÜLLER has no city state, so only the
  // postal code is filled among the last five columns; HOLMES has a country and no region, and
  // LEE's two address lines share one street cell.
  EXPECT_EQ(
      cells,
      "str:last_name|str:first_name|str:address_1|str:address_2|str:city_state|str:zip|str:area_code|str:phone|"
      "str:street|str:city|str:region|str:postal_code|str:country\n"
      "str:SMITH|str:ANN|||str:CAMBRIDGE, MA|str:02139||||str:CAMBRIDGE|str:MA|str:02139|\n"
      "str:MÜLLER|||||str:00501|str:021|str:0550143||||str:00501|\n"
      "str:HOLMES||str:221B Baker Street, Flat 2|str:LONDON, NW1 6XE|str:UNITED KINGDOM||||str:221B Baker "
      "Street, Flat 2|str:LONDON||str:NW1 6XE|str:UNITED KINGDOM\n"
      "str:LEE||str:1 ELM ST|str:APT 4|str:DOVER, DE|str:19901|||str:1 ELM ST/APT 4|str:DOVER|str:DE|str:19901|\n");
  // Standard output takes it through a scratch file as well; the import takes it back.
  outside_.out.clear();
  // Standard output has no file name to tell the format, so --xlsx asks for it; --all brings in
  // the deleted record, which the comparison with all the records below needs.
  ASSERT_EQ(RunLablist(test_.drives, outside_, {"export", "B:LAB.004", "-", "--xlsx", "--all"}), 0) << outside_.err;
  // An XLSX file is a ZIP archive, and those begin with "PK".
  EXPECT_EQ(outside_.out.substr(0, 2), "PK");
  outside_.files["back.xlsx"] = outside_.out;
  ASSERT_EQ(RunLablist(test_.drives, outside_, {"import", "back.xlsx", "B:LAB.005"}), 0) << outside_.err;
  EXPECT_EQ(test_.drives.ReadAll("B:LAB.005"), Bytes(records));
  // The messages were never cleared in this test, so both exports and the import ran without a
  // note; the postal columns therefore agreed with the address lines on the way back.
  EXPECT_EQ(outside_.err, "");
}

}  // namespace
}  // namespace labels
