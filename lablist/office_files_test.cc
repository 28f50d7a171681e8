// Contact lists an office keeps itself, as a person types them into Excel (saved as CSV
// UTF-8), LibreOffice Calc (openpyxl and odfpy write the same XLSX and ODS, from Debian's
// python3-openpyxl and python3-odf) or a text editor, imported whole: the exact records and
// every note.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "lablist/import_fixture.h"
#include "lablist/lablist.h"
#include "lablist/outside_fixture.h"
#include "testing/host_files.h"
#include "testing/label_list.h"
#include "testing/test_platform.h"

namespace labels {
namespace {

using testing::Bytes;
using testing::Cp437Bytes;
using testing::FakeOutside;
using testing::Import;
using testing::Imported;
using testing::MakeRecord;
using testing::TestPlatform;

// Excel's "CSV UTF-8": the byte order mark, CRLF, a value quoted only when it must be.
std::string ExcelCsv(const std::string& rows) { return "\xEF\xBB\xBF" + rows; }

// Each row makes the import change something different: a last name too long for its field, a
// letter that code page 437 lacks, a zip short of its leading zero, and an address that needs both
// lines.
TEST(OfficeFilesTest, LastFirstAddressCityStateZipTypedInExcel) {
  Imported imported = Import("members.csv", ExcelCsv("Last Name,First Name,Address,City,State,Zip\r\n"
                                                     "Kierkegaard-Hansen,Søren,12 Elm St,Springfield,IL,62704\r\n"
                                                     "Ng,Cy,9 Pier Apt 2,Boston,MA,2134\r\n"
                                                     "O'Neil,Mary-Ann,1200 Avenue of the Americas Suite 4500 Floor "
                                                     "45,New York,NY,10036\r\n"));
  // An ASSERT ends the test here, so a refused import shows its own messages instead of a long
  // difference between record bytes.
  ASSERT_EQ(imported.status, 0) << imported.err;
  // A long name breaks at its hyphen rather than at the field's limit: 13 characters would give
  // "Kierkegaard-H", but "Kierkegaard" is stored. The address breaks at a space in the same way:
  // 41 characters would end in "Fl", so the first line stops after 38 and "Floor 45" moves down
  // whole.
  EXPECT_EQ(
      imported.records,
      Bytes({MakeRecord({.last = "Kierkegaard",
                         .first = "Soren",
                         .address1 = "12 Elm St",
                         .city_state = "Springfield, IL",
                         .zip = "62704"}),
             MakeRecord(
                 {.last = "Ng", .first = "Cy", .address1 = "9 Pier Apt 2", .city_state = "Boston, MA", .zip = "02134"}),
             MakeRecord({.last = "O'Neil",
                         .first = "Mary-Ann",
                         .address1 = "1200 Avenue of the Americas Suite 4500",
                         .address2 = "Floor 45",
                         .city_state = "New York, NY",
                         .zip = "10036"})}));
  EXPECT_EQ(
      imported.err,
      "lablist: members.csv:2:1: note: last name: \"Kierkegaard-Hansen\" is 18 characters long; the field holds "
      "13; stored \"Kierkegaard\"\n"
      "lablist: members.csv:2:2: note: first name: \"Søren\" has letters code page 437 lacks: U+00F8 (ø); stored "
      "as \"Soren\"\n"
      "lablist: members.csv:3:6: note: zip: \"2134\" has 4 digits, as when a spreadsheet takes the leading zeros "
      "off; stored as 02134\n"
      "lablist: members.csv:4:3: note: address 1: \"1200 Avenue of the Americas Suite 4500 Floor 45\" is 47 "
      "characters long; the field holds 41: stored \"1200 Avenue of the Americas Suite 4500\" and \"Floor 45\" on "
      "address 2\n");
  // Only the cut last name counts as shortened; the replaced letter, the restored zero and the
  // address spread over two lines are notes alone.
  EXPECT_EQ(imported.out, "added 3 records to B:LAB.001 as records 1 to 3; 4 notes, 1 value shortened\n");
  // With --strict the same long last name, now the only value that does not fit, ends in status 84
  // instead of a note and status 0.
  EXPECT_EQ(Import("members.csv", ExcelCsv("Last Name,First Name\r\nKierkegaard-Hansen,S\r\n"), {"--strict"}).status,
            84);
}

// One office's list with a company and two address lines, as a CSV, as LibreOffice's XLSX
// and as its ODS: the same records and notes from each.
const char* const kSheetRows[][10] = {
    {"First Name", "Last Name", "Company", "Address 1", "Address 2", "City", "State", "Zip", "Phone", "Notes"},
    {"Bo", "Lee", "Lee & Sons", "1 Oak Rd", "", "Dover", "DE", "19901", "(302) 555-0100", "call first"},
    {"Ana", "García", "", "500 W Madison St", "Suite 4", "Chicago", "IL", "60661-2511", "404.555.0165", ""},
};

// Makes real spreadsheet files by running Python scripts in a temporary directory and hands their
// bytes to the test. The rows come from kSheetRows as Python source, which a script's own text
// follows. Scripts and their output share dir_, and GoogleTest builds a new fixture for each test,
// so nothing carries over between tests.
class OfficeSheetsTest : public ::testing::Test {
 protected:
  // The script must save under the same relative name that is passed as file: the command changes
  // into dir_ first, so the output lands where it is read back. A second call overwrites script.py
  // and err.txt.
  std::string Python(const std::string& script, const std::string& file) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // script before Python opens it.
    std::ofstream(dir_.path() + "/script.py") << script;
    std::string command = "cd " + dir_.path() + " && /usr/bin/python3 script.py 2>err.txt";
    // ASSERT_EQ works only in functions that return void, so a failing script is reported here and
    // the read below still runs. Python's error output is read only when the check fails.
    EXPECT_EQ(std::system(command.c_str()), 0) << testing::ReadHostFile(dir_.path() + "/err.txt");
    return testing::ReadHostFile(dir_.path() + "/" + file);
  }
  // Gives a line such as rows = [["First Name", "Last Name", ], ["Bo", "Lee", ], ]; Python accepts
  // the trailing commas. Values go between double quotes with no escaping, so kSheetRows must hold
  // no double quote or backslash.
  static std::string PythonRows() {
    std::string rows = "rows = [";
    for (const auto& row : kSheetRows) {
      rows += "[";
      for (const char* value : row) rows += "\"" + std::string(value) + "\", ";
      rows += "], ";
    }
    return rows + "]\n";
  }
  testing::TempDir dir_;
};

TEST_F(OfficeSheetsTest, CompanyAndTwoAddressLinesFromCsvXlsxAndOds) {
  std::string csv;
  for (const auto& row : kSheetRows) {
    for (size_t i = 0; i < 10; ++i) {
      std::string value = row[i];
      // Of these values only "(302) 555-0100" gets quotes, so the CSV has both quoted and bare
      // values. Quotes inside a value are not doubled, which is one more reason for the table to
      // hold none.
      csv += (i ? "," : "") + (value.find_first_of(",()") != std::string::npos ? "\"" + value + "\"" : value);
    }
    csv += "\r\n";
  }
  // An empty string becomes None, which openpyxl leaves as a cell with no value, so the sheet has
  // real gaps and not empty texts.
  std::string xlsx = Python(PythonRows() + R"(
import openpyxl
wb = openpyxl.Workbook()
for row in rows: wb.active.append([v or None for v in row])
wb.save("list.xlsx")
)",
                            "list.xlsx");
  // An empty value still adds a cell, only without a type or text. Without that cell the later
  // values would move left: Bo's "Dover" would land under Address 2.
  std::string ods = Python(PythonRows() + R"(
from odf.opendocument import OpenDocumentSpreadsheet
from odf.table import Table, TableRow, TableCell
from odf.text import P
doc = OpenDocumentSpreadsheet()
table = Table(name="Sheet1")
for values in rows:
    r = TableRow()
    for v in values:
        c = TableCell(valuetype="string") if v else TableCell()
        if v: c.addElement(P(text=v))
        r.addElement(c)
    table.addElement(r)
doc.spreadsheet.addElement(table)
doc.save("list.ods")
)",
                           "list.ods");
  // The first element spells out std::pair so that the list's type can be deduced; the two in
  // plain braces convert to it. Only the CSV gets the byte order mark, as the other two are used
  // just as Python wrote them.
  for (const auto& [name, bytes] : {std::pair{"list.csv", ExcelCsv(csv)}, {"list.xlsx", xlsx}, {"list.ods", ods}}) {
    // Adds the file's name to each failure below, since the three imports share the same checks.
    SCOPED_TRACE(name);
    Imported imported = Import(name, bytes);
    ASSERT_EQ(imported.status, 0) << imported.err;
    // A company takes the first address line and moves the street to the second; Ana has none, so
    // her street and suite keep their places. Both ways of writing a phone number come down to ten
    // digits: "404.555.0165" splits into 404 and 5550165, with no note.
    EXPECT_EQ(imported.records, Bytes({MakeRecord({.last = "Lee",
                                                   .first = "Bo",
                                                   .address1 = "Lee & Sons",
                                                   .address2 = "1 Oak Rd",
                                                   .city_state = "Dover, DE",
                                                   .zip = "19901",
                                                   .area_code = "302",
                                                   .phone = "5550100"}),
                                       MakeRecord({.last = Cp437Bytes("García"),
                                                   .first = "Ana",
                                                   .address1 = "500 W Madison St",
                                                   .address2 = "Suite 4",
                                                   .city_state = "Chicago, IL",
                                                   .zip = "60661",
                                                   .area_code = "404",
                                                   .phone = "5550165"})}));
    std::string file = std::string("lablist: ") + name;
    // The left-out column is reported once, at the header's line and with no column number, though
    // only Bo's row has a value in it. Position 3:8 is Ana's zip in the eighth column, and it must
    // be the same for a sheet as for the CSV.
    EXPECT_EQ(imported.err, file +
                                ":1: note: the column \"Notes\" left out: lablist knows no field for it (--columns "
                                "names the column of a field)\n" +
                                file + ":3:8: note: zip: ZIP+4 \"60661-2511\" stored as its five digits 60661\n");
    EXPECT_EQ(imported.out, "added 2 records to B:LAB.001 as records 1 to 2; 2 notes\n");
  }
}

// Whole names with titles and suffixes, one column for the city, state and zip: a list kept
// in a text editor.
TEST(OfficeFilesTest, WholeNamesAndACityStateZipColumn) {
  // Unlike the Excel lists, this text has no byte order mark and ends its lines with a bare LF.
  // The city column comes both with and without a comma before the state, and an empty telephone
  // leaves the phone fields empty without a note.
  Imported imported = Import("club.csv",
                             "Name,Street,City State Zip,Telephone\n"
                             "Dr. Maria García Jr.,31 Birch Lane,\"Tempe, AZ 85201\",480-555-0142\n"
                             "\"Lopez, Luis\",8 Oak Ct,Mesa AZ 85202,\n"
                             "Mr. Bartholomew Wolfeschlegelstein,1 Main St,\"Salem, OR 97301\",\n"
                             "Ludwig van Beethoven III,2 Bonn Pl,\"Salem, OR 97302\",\n");
  ASSERT_EQ(imported.status, 0) << imported.err;
  // Titles are stored in front of the first name and suffixes behind the last name while they fit.
  // "van Beethoven" fills the 13 characters exactly, so " III" is dropped rather than the name
  // cut. "Wolfeschlegelstein" has no hyphen or space to break at, so it is cut at 13.
  EXPECT_EQ(
      imported.records,
      Bytes({MakeRecord({.last = Cp437Bytes("García Jr."),
                         .first = "Dr. Maria",
                         .address1 = "31 Birch Lane",
                         .city_state = "Tempe, AZ",
                         .zip = "85201",
                         .area_code = "480",
                         .phone = "5550142"}),
             MakeRecord(
                 {.last = "Lopez", .first = "Luis", .address1 = "8 Oak Ct", .city_state = "Mesa, AZ", .zip = "85202"}),
             MakeRecord({.last = "Wolfeschlegel",
                         .first = "Mr. Bartholomew",
                         .address1 = "1 Main St",
                         .city_state = "Salem, OR",
                         .zip = "97301"}),
             MakeRecord({.last = "van Beethoven",
                         .first = "Ludwig",
                         .address1 = "2 Bonn Pl",
                         .city_state = "Salem, OR",
                         .zip = "97302"})}));
  // Rows 4 and 5 each get two notes at one position: first how the name was read, then what
  // storing it changed.
  EXPECT_EQ(
      imported.err,
      "lablist: club.csv:2:1: note: name: \"Dr. Maria García Jr.\" read as title \"Dr.\", first name \"Maria\", "
      "last name \"García\", suffix \"Jr.\"\n"
      "lablist: club.csv:3:1: note: name: \"Lopez, Luis\" read as first name \"Luis\", last name \"Lopez\"\n"
      "lablist: club.csv:4:1: note: name: \"Mr. Bartholomew Wolfeschlegelstein\" read as title \"Mr.\", first "
      "name \"Bartholomew\", last name \"Wolfeschlegelstein\"\n"
      "lablist: club.csv:4:1: note: last name: \"Wolfeschlegelstein\" is 18 characters long; the field holds 13; "
      "stored \"Wolfeschlegel\"\n"
      "lablist: club.csv:5:1: note: name: \"Ludwig van Beethoven III\" read as first name \"Ludwig\", last name "
      "\"van Beethoven\", suffix \"III\"\n"
      "lablist: club.csv:5:1: note: suffix: \"III\" left out: \"van Beethoven III\" is longer than the last name's "
      "13 characters\n");
  // Four names read, one name cut and one suffix left out make the six notes; leaving out the
  // suffix does not count as shortening.
  EXPECT_EQ(imported.out, "added 4 records to B:LAB.001 as records 1 to 4; 6 notes, 1 value shortened\n");
  // No value is shortened here, yet the status is 84, so --strict goes by more than the count of
  // shortened values.
  EXPECT_EQ(Import("club.csv", "Name\nLudwig van Beethoven III\n", {"--strict"}).status, 84);
}

// Postcodes abroad in a sheet with no country column, as a person types them: each the
// postcode of one country alone is read as an address there; one of no country is left out.
TEST(OfficeFilesTest, PostcodesAbroadWithoutACountryColumn) {
  Imported imported = Import("friends.csv",
                             "Name,Address,City,Postcode,Phone\n"
                             "John Lennon,251 Menlove Avenue,Liverpool,L25 7SA,+44 151 427 7231\n"
                             "Luc Tremblay,1200 Rue Sainte-Catherine,Montréal,H3G 1A1,\n"
                             "Anne de Vries,Prinsengracht 263,Amsterdam,1016 GV,\n"
                             "Mary Smith,12 Oak St,Salem,97301,503-555-0100\n"
                             "Bo Lee,1 Elm St,Nowhere,XYZ,\n");
  ASSERT_EQ(imported.status, 0) << imported.err;
  // An address abroad leaves zip empty, puts the country in city_state and the city with its
  // postcode on address 2, in that country's order: "1016 GV AMSTERDAM" but "LIVERPOOL, L25 7SA".
  // Salem's five digits stay a US zip. "XYZ" costs Bo Lee only the zip; the rest of the record is
  // kept.
  EXPECT_EQ(imported.records,
            Bytes({MakeRecord({.last = "Lennon",
                               .first = "John",
                               .address1 = "251 Menlove Avenue",
                               .address2 = "LIVERPOOL, L25 7SA",
                               .city_state = "UNITED KINGDOM"}),
                   MakeRecord({.last = "Tremblay",
                               .first = "Luc",
                               .address1 = "1200 RUE SAINTE-CATHERINE",
                               .address2 = Cp437Bytes("MONTRÉAL H3G 1A1"),
                               .city_state = "CANADA"}),
                   MakeRecord({.last = "de Vries",
                               .first = "Anne",
                               .address1 = "Prinsengracht 263",
                               .address2 = "1016 GV AMSTERDAM",
                               .city_state = "NETHERLANDS"}),
                   MakeRecord({.last = "Smith",
                               .first = "Mary",
                               .address1 = "12 Oak St",
                               .city_state = "Salem",
                               .zip = "97301",
                               .area_code = "503",
                               .phone = "5550100"}),
                   MakeRecord({.last = "Lee", .first = "Bo", .address1 = "1 Elm St", .city_state = "Nowhere"})}));
  std::string err = imported.err;
  // These are five of the ten notes the summary counts, so each is searched for instead of
  // comparing the whole text. The phone number has 12 digits, but SplitPhoneNumber looks for a
  // country code before it counts them, so the note names +44 and not the length.
  for (const char* note :
       {"friends.csv:2:4: note: zip: \"L25 7SA\" is no US zip but a postcode of UNITED KINGDOM alone: read as an "
        "address there\n",
        "friends.csv:2:5: note: phone number: \"+44 151 427 7231\" is a number abroad (country code +44), which a "
        "US area code and number cannot hold; left out\n",
        "friends.csv:3:4: note: zip: \"H3G 1A1\" is no US zip but a postcode of CANADA alone: read as an address "
        "there\n",
        "friends.csv:4:4: note: zip: \"1016 GV\" is no US zip but a postcode of NETHERLANDS alone: read as an "
        "address there\n",
        "friends.csv:6:4: note: zip: \"XYZ\" is neither a US zip nor the postcode of one country alone; left out "
        "(a country column tells where it is)\n"}) {
    EXPECT_NE(err.find(note), std::string::npos) << note << err;
  }
  EXPECT_EQ(imported.out, "added 5 records to B:LAB.001 as records 1 to 5; 10 notes\n");

  // lablist's own columns, whose city state holds the city: the same reading.
  Imported own = Import("own.csv",
                        "last_name,address_1,city_state,zip\nLENNON,251 MENLOVE AVENUE,LIVERPOOL,L25 7SA\n"
                        "NG,9 PIER,\"BOSTON, MA\",2134\n");
  ASSERT_EQ(own.status, 0) << own.err;
  // The city moves from city_state to address 2 to make room for the country. The four digits of
  // "2134" are still taken as a US zip that lost its zero, so Boston's row stays a US address.
  EXPECT_EQ(own.records,
            Bytes({MakeRecord({.last = "LENNON",
                               .address1 = "251 MENLOVE AVENUE",
                               .address2 = "LIVERPOOL, L25 7SA",
                               .city_state = "UNITED KINGDOM"}),
                   MakeRecord({.last = "NG", .address1 = "9 PIER", .city_state = "BOSTON, MA", .zip = "02134"})}));
  // A postcode that has to be left out is enough for status 84 under --strict.
  EXPECT_EQ(Import("friends.csv", "Name,City,Postcode\nBo Lee,Nowhere,XYZ\n", {"--strict"}).status, 84);
}

// --columns: a header lablist does not know, and a file with no header row.
TEST(OfficeFilesTest, ColumnsNamedOnTheCommandLine) {
  std::string file = "Nom;Prénom;Rue;Code postal;Ville\r\nDupont;Jean;3 Elm St;62704;Springfield\r\n";
  Imported refused = Import("clients.csv", file);
  EXPECT_EQ(refused.status, 84);
  // The suggested line pairs last, first, address, city and state with the headers in file order,
  // not by meaning, so it shows the form to use; the import below pairs zip and city differently.
  EXPECT_EQ(refused.err,
            "lablist: clients.csv:1: the header row names no column of a name that lablist knows (it has \"Nom\", "
            "\"Prénom\", \"Rue\", \"Code postal\", \"Ville\"); say which column holds what, as --columns "
            "'last=Nom,first=Prénom,address=Rue,city=Code postal,state=Ville'\n"
            "lablist: clients.csv: nothing imported (1 problem); B:LAB.001 and B:001 are as they were\n");
  // Both successful imports give this record except for the state, which only the second file has.
  // The bytes are copied into a string that outlives the temporary record.
  auto dupont = [](const char* city_state) {
    return std::string(
        MakeRecord(
            {.last = "Dupont", .first = "Jean", .address1 = "3 Elm St", .city_state = city_state, .zip = "62704"})
            .bytes());
  };
  // "code postal" finds the header "Code postal" because names are matched folded. Every column
  // has a part here, so no note is expected.
  Imported named =
      Import("clients.csv", file, {"--columns", "last=Nom,first=Prénom,address=Rue,zip=code postal,city=Ville"});
  EXPECT_EQ(named.status, 0) << named.err;
  EXPECT_EQ(named.records, dupont("Springfield"));
  EXPECT_EQ(named.err, "");
  // Since each column is given by number, the first line is data; taken as a header it would leave
  // no record. The fourth value is split into "Springfield, IL" and the zip.
  Imported positions = Import("plain.csv", "Dupont,Jean,3 Elm St,\"Springfield, IL 62704\"\r\n",
                              {"--columns", "last=1,first=2,address=3,citystatezip=4"});
  EXPECT_EQ(positions.status, 0) << positions.err;
  EXPECT_EQ(positions.records, dupont("Springfield, IL"));
  EXPECT_EQ(positions.err, "");
  // The key is valid but the header is absent, which shows only once the file is read, so the
  // error carries the header's line and lists the names found there.
  Imported missing = Import("clients.csv", file, {"--columns", "last=Surname"});
  EXPECT_EQ(missing.status, 84);
  EXPECT_EQ(missing.err,
            "lablist: clients.csv:1: --columns: the header row has no column \"Surname\" (it has \"Nom\", \"Prénom\", "
            "\"Rue\", \"Code postal\", \"Ville\")\n"
            "lablist: clients.csv: nothing imported (1 problem); B:LAB.001 and B:001 are as they were\n");
  // "Nom" is in the header, but "surname" is no key: the option itself is wrong, which gives
  // status 2 and not the 84 of a refused file.
  EXPECT_EQ(Import("clients.csv", file, {"--columns", "surname=Nom"}).status, 2);
}

}  // namespace
}  // namespace labels
