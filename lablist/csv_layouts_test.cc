/*
 * Runs small CSV texts from header to entries and compares the outcome as one string. Read parses
 * a text with ReadCsv and passes the table to EntriesOfCsv with the default rules and no column
 * choice; Describe turns the entries, problems and notes that come back into lines. One test
 * covers the headers of the known dialects, the other what is reported or passed over when a
 * header or row does not fit.
 */
#include "lablist/csv_layouts.h"

#include <gtest/gtest.h>

namespace labels {
namespace {

// "LAST|FIRST|ADDRESS 1|ADDRESS 2|CITY STATE|ZIP|AREA|PHONE|STATUS" of each entry.
std::string Describe(const CsvEntries& read) {
  std::string text;
  for (const ListEntry& entry : read.entries) {
    // An empty field still leaves its bar, so a value put in the wrong field changes the text.
    for (Field field : kColumnOrder) text += entry[field].text + (field == Field::kStatus ? "\n" : "|");
  }
  for (const Problem& problem : read.problems)
    text += "!" + std::to_string(problem.line) + "," + std::to_string(problem.column) + " " + problem.message + "\n";
  for (const Problem& note : read.notes)
    text += "~" + std::to_string(note.line) + "," + std::to_string(note.column) + " " + note.message + "\n";
  return text;
}

CsvEntries Read(const std::string& text) { return EntriesOfCsv(ReadCsv(text)); }

// In the Google case the phone before " ::: " is taken and its leading 1 dropped: +1 217-555-0143
// gives 217 and 5550143. In the Outlook case the home columns are empty, so the business address
// is used, with Acme on the first address line and both street values joined on the second.
TEST(CsvLayoutsTest, HeadersOfTheCommonExports) {
  struct Case {
    const char* name;
    CsvLayout layout;
    std::string text;
    const char* entries;
  } cases[] = {
      {"lablist's own, any order, status", CsvLayout::kLablist,
       "zip,last_name,first_name,status\r\n62704,SMITH,ANN,D\r\n", "SMITH|ANN||||62704|||D\n"},
      {"Google Contacts", CsvLayout::kGoogle,
       "First Name,Middle Name,Last Name,Phone 1 - Label,Phone 1 - Value,Address 1 - Label,Address 1 - Street,"
       "Address 1 - City,Address 1 - PO Box,Address 1 - Region,Address 1 - Postal Code,Address 1 - Country,"
       "Address 1 - Extended Address\r\n"
       "Ann,Q,Smith,Mobile,+1 217-555-0143 ::: 555-9999,Home,\"12 Elm St\nApt 4\",Springfield,,IL,62704,US,\r\n",
       "Smith|Ann Q|12 Elm St|Apt 4|Springfield, IL|62704|217|5550143|\n"},
      {"Google Contacts, older header", CsvLayout::kGoogle,
       "Name,Given Name,Additional Name,Family Name,Phone 1 - Type,Phone 1 - Value,Address 1 - Street,"
       "Address 1 - City,Address 1 - Region,Address 1 - Postal Code\r\n"
       "Bo Lee,Bo,,Lee,Home,555-0100,1 Oak Rd,Dover,DE,19901\r\n",
       "Lee|Bo|1 Oak Rd||Dover, DE|19901||5550100|\n"},
      {"Outlook, home address empty so business", CsvLayout::kOutlook,
       "Title,First Name,Middle Name,Last Name,Suffix,Company,Business Street,Business Street 2,Business City,"
       "Business State,Business Postal Code,Home Street,Home City,Home State,Home Postal Code,Business Phone,"
       "Home Phone,Primary Phone\r\n"
       "Dr.,Cy,,Ng,,Acme,9 Pier,Suite 2,Salem,MA,01970,,,,,(978) 555-0111,,\r\n",
       "Ng|Dr. Cy|Acme|9 Pier, Suite 2|Salem, MA|01970|978|5550111|\n"},
      {"Thunderbird", CsvLayout::kThunderbird,
       "First Name,Last Name,Display Name,Nickname,Primary Email,Secondary Email,Screen Name,Work Phone,Home Phone,"
       "Fax Number,Pager Number,Mobile Number,Home Address,Home Address 2,Home City,Home State,Home ZipCode,"
       "Home Country,Work Address,Work Address 2,Work City,Work State,Work ZipCode,Work Country\r\n"
       "Di,Ruiz,Di Ruiz,,di@example.org,,,,505-555-0122,,,,4 Mesa Dr,,Taos,NM,87571,USA,,,,,,\r\n",
       "Ruiz|Di|4 Mesa Dr||Taos, NM|87571|505|5550122|\n"},
  };
  for (const Case& c : cases) {
    CsvEntries read = Read(c.text);
    // Compared apart from the entries because Describe does not show the layout.
    EXPECT_EQ(read.layout, c.layout) << c.name;
    EXPECT_EQ(Describe(read), c.entries) << c.name;
  }
}

TEST(CsvLayoutsTest, RefusalsNameTheirPlace) {
  // None of the three names is known, so the suggested --columns line pairs last, first and
  // address with them in header order.
  CsvEntries unknown = Read("Email,Notes,Rue\r\nann@example.org,,\r\n");
  ASSERT_EQ(unknown.problems.size(), 1u);
  EXPECT_EQ(unknown.problems[0].message,
            "the header row names no column of a name that lablist knows (it has \"Email\", \"Notes\", \"Rue\"); say "
            "which column holds what, as --columns 'last=Email,first=Notes,address=Rue'");

  // Both rows stay entries despite the problems. Row B has three values under two columns, hence
  // the place 3,3.
  EXPECT_EQ(Describe(Read("last_name,zipcode\r\nA,1\r\nB,2,3\r\n")),
            "A||||||||\nB||||||||\n!1,2 \"zipcode\" is not a column of lablist's layout\n"
            "!3,3 a value beyond the last column of the header\n");
  EXPECT_EQ(Describe(Read("First Name,Last Name,Home Street,Home Phone\r\nA,B,1 St,555-01\r\n")),
            "B|A|1 St|||||55501|\n");  // a short phone is a number alone
  // Eight digits are split after the third, and the note points at the Home Phone column.
  EXPECT_EQ(Describe(Read("First Name,Last Name,Home Street,Home Phone\r\nA,B,1 St,12345678\r\n")),
            "B|A|1 St||||123|45678|\n~2,4 phone number: \"12345678\" has neither 7 nor 10 digits; stored as area code "
            "123, number 45678\n");
  // The row "," has one value more than the header, yet it adds no problem either.
  EXPECT_EQ(Describe(Read("last_name\r\n,\r\nA\r\n")), "A||||||||\n");  // a row of empty values is no entry
}

}  // namespace
}  // namespace labels
