// Contact files as the address books write them, imported whole: the exact records, every
// note, and --strict refusing what was read leniently.
#include <gtest/gtest.h>

#include "core/postal/country_formats.h"
#include "lablist/import_fixture.h"
#include "lablist/lablist.h"
#include "lablist/outside_fixture.h"
#include "testing/label_list.h"
#include "testing/test_platform.h"

namespace labels {
namespace {

using testing::Bytes;
using testing::FakeOutside;
using testing::Import;
using testing::Imported;
using testing::MakeRecord;
using testing::TestPlatform;

// UTF-8 text as UTF-16 little endian with its mark, as Outlook's "Unicode" export.
std::string Utf16Le(std::string_view utf8) {
  // The two bytes are the little-endian byte order mark, and the units that follow are written low
  // byte first to agree with it.
  std::string out = "\xFF\xFE";
  for (size_t i = 0; i < utf8.size();) {
    auto c = static_cast<unsigned char>(utf8[i]);
    char32_t code_point = c;
    // The lead byte tells how many continuation bytes follow: one after C5, two after E2. The
    // input has to be valid UTF-8, as neither the bytes nor the remaining length are checked.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    // Takes the length bits off the lead byte. With one byte to follow, 0x3F >> 1 is 0x1F, so C5
    // leaves 5. The next line adds six bits for each continuation byte: ł is C5 82, which gives 5
    // << 6 | 2, or U+0142.
    if (extra) code_point = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) code_point = code_point << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += 1 + extra;
    // One 16-bit unit for each character, so the text must stay at or below U+FFFF. U+0142 becomes
    // the bytes 42 01.
    out += static_cast<char>(code_point & 0xFF);
    out += static_cast<char>(code_point >> 8);
  }
  return out;
}

// Google Contacts' export since 2023 (UTF-8, CRLF, every column whether used or not).
const char* kGoogleHeader =
    "First Name,Middle Name,Last Name,Phonetic First Name,Phonetic Middle Name,Phonetic Last Name,Name Prefix,"
    "Name Suffix,Nickname,File As,Organization Name,Organization Title,Organization Department,Birthday,Notes,Photo,"
    "Labels,E-mail 1 - Label,E-mail 1 - Value,Phone 1 - Label,Phone 1 - Value,Phone 2 - Label,Phone 2 - Value,"
    "Address 1 - Label,Address 1 - Formatted,Address 1 - Street,Address 1 - City,Address 1 - PO Box,"
    "Address 1 - Region,Address 1 - Postal Code,Address 1 - Country,Address 1 - Extended Address,"
    "Address 2 - Label,Address 2 - Formatted,Address 2 - Street,Address 2 - City,Address 2 - PO Box,"
    "Address 2 - Region,Address 2 - Postal Code,Address 2 - Country,Address 2 - Extended Address\r\n";

// Four contacts, each with a difficulty of its own, go through one import; the same bytes then go
// through a strict run and a run with another choice of address. The first run's notes are
// compared whole, so a changed wording or order of the notes fails here too.
TEST(ImportFixturesTest, GoogleContacts) {
  // The commas of each row have to stay in step with the header, because the notes are checked by
  // column number: Phone 1 - Value is column 21, Address 1 - Postal Code 30 and Address 2 - Postal
  // Code 39.
  std::string file = std::string(kGoogleHeader) +
                     // ZIP+4, a phone with an extension, a company beside the name, a unit line
                     "Ana,,García,,,,,,,,Acme Tools,,,,,,* myContacts,Work,ana@example.com,Work,"
                     "(404) 555-0165 ext. 12,,,Work,\"500 W Madison St\nSuite 4\nChicago, IL 60661-2511\",500 W "
                     "Madison St,Chicago,,IL,60661-2511,United States,Suite 4,,,,,,,,,\r\n"
                     // a company alone, a four-digit zip a spreadsheet left, a home and a work address
                     ",,,,,,,,,,Corner Bakery of Springfield,,,,,,* myContacts,,,Main,+1 217-555-0100,,,"
                     "Work,,9 Oak Rd,Ludlow,,MA,01056,US,,Home,,12 Elm St,Springfield,,MA,1109,,\r\n"
                     // abroad, a phone of another country
                     "Luc,,Tremblay,,,,,,,,,,,,,,* myContacts,,,Mobile,+7 495 123-45-67,,,Home,,"
                     "1200 Rue Sainte-Catherine,Montréal,,QC,H3G 1A1,Canada,,,,,,,,,\r\n"
                     // no address at all
                     "Bo,,Lee,,,,,,,,,,,,,,* myContacts,,,,,,,,,,,,,,,,,,,,,,,,\r\n";
  Imported imported = Import("contacts.csv", file);
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(imported.records, Bytes({MakeRecord({.last = "Garc\xA1"
                                                         "a",
                                                 .first = "Ana",
                                                 .address1 = "Acme Tools",
                                                 .address2 = "500 W Madison St, Suite 4",
                                                 .city_state = "Chicago, IL",
                                                 .zip = "60661",
                                                 .area_code = "404",
                                                 .phone = "5550165"}),
                                     MakeRecord({.last = "Springfield",
                                                 .first = "Corner Bakery of",
                                                 .address1 = "12 Elm St",
                                                 .city_state = "Springfield, MA",
                                                 .zip = "01109",
                                                 .area_code = "217",
                                                 .phone = "5550100"}),
                                     MakeRecord({.last = "Tremblay",
                                                 .first = "Luc",
                                                 .address1 = "1200 RUE SAINTE-CATHERINE",
                                                 .address2 = "MONTR\x90"
                                                             "AL QC H3G 1A1",
                                                 .city_state = "CANADA"}),
                                     MakeRecord({.last = "Lee", .first = "Bo"})}));
  EXPECT_EQ(imported.err,
            "lablist: contacts.csv:2:21: note: phone number: \"(404) 555-0165 ext. 12\" stored as area code 404, "
            "number 5550165; left out \"ext. 12\"\n"
            "lablist: contacts.csv:2:30: note: zip: ZIP+4 \"60661-2511\" stored as its five digits 60661\n"
            "lablist: contacts.csv:5:35: note: address: took the home address \"12 Elm St, Springfield MA 1109\"; "
            "left out work \"9 Oak Rd, Ludlow MA 01056, US\" (--address home|work|first)\n"
            "lablist: contacts.csv:5:39: note: zip: \"1109\" has 4 digits, as when a spreadsheet takes the leading "
            "zeros off; stored as 01109\n"
            "lablist: contacts.csv:6:21: note: phone number: \"+7 495 123-45-67\" is a number abroad (country code "
            "+7), which a US area code and number cannot hold; left out\n"
            "lablist: contacts.csv:7: note: this contact has no address\n");
  EXPECT_EQ(imported.out, "added 4 records to B:LAB.001 as records 1 to 4; 6 notes\n");

  // Each lenient reading is a problem when strict; the contact with no address is still a note.
  Imported strict = Import("contacts.csv", file, {"--strict"});
  // Four of the six notes turn into problems: the phone number with an extension, the ZIP+4, the
  // four-digit zip and the number abroad. Choosing between two addresses is not a problem either.
  EXPECT_EQ(strict.status, 84);
  // A problem anywhere stops the whole import, so the contacts without one are not stored. Import
  // gives an empty string when B:LAB.001 does not exist.
  EXPECT_EQ(strict.records, "");
  for (const char* problem :
       {"contacts.csv:2:21: phone number", "contacts.csv:2:30: zip: ZIP+4", "contacts.csv:5:39: zip: \"1109\"",
        "contacts.csv:6:21: phone number", "nothing imported (4 problems)"}) {
    EXPECT_NE(strict.err.find(problem), std::string::npos) << problem << "\n" << strict.err;
  }
  // Another address, or a contact with none left out.
  Imported work = Import("contacts.csv", file, {"--address", "work", "--skip-incomplete"});
  EXPECT_EQ(work.status, 0) << work.err;
  // The third contact has a home address alone and is still kept: "work" is a preference among
  // several addresses, not a filter. The contact left out is the one with no address.
  EXPECT_EQ(work.records.size(), 3 * kRecordLength);
  EXPECT_EQ(work.records.substr(kRecordLength + 41, 9), "9 Oak Rd*");
  EXPECT_NE(work.err.find("contacts.csv:7: note: this contact has no address; left out (--skip-incomplete)"),
            std::string::npos);
  // Five notes and not six: the zip 1109 belongs to the home address, which is not stored this
  // time, so its note goes. The contact left out still has its note in the count.
  EXPECT_EQ(work.out, "added 3 records to B:LAB.001 as records 1 to 3; 5 notes, 1 left out\n");
}

// The older layout has a full name beside the parts of the name, several values in one cell and a
// box number in a column of its own. The parts win over the full name: "Ann" stands in its own
// column and still reaches the record.
TEST(ImportFixturesTest, GoogleContactsOlderLayout) {
  // Two phone numbers share a cell, parted by " ::: ", and the first is the one stored. The zip
  // "02134 1234" has a space where ZIP+4 has a hyphen and is cut to five digits all the same.
  std::string file =
      "Name,Given Name,Additional Name,Family Name,Yomi Name,Given Name Yomi,Additional Name Yomi,Family Name Yomi,"
      "Name Prefix,Name Suffix,Initials,Nickname,Short Name,Maiden Name,Birthday,Gender,Location,Billing Information,"
      "Directory Server,Mileage,Occupation,Hobby,Sensitivity,Priority,Subject,Notes,Language,Photo,Group Membership,"
      "Phone 1 - Type,Phone 1 - Value,Address 1 - Type,Address 1 - Formatted,Address 1 - Street,Address 1 - City,"
      "Address 1 - PO Box,Address 1 - Region,Address 1 - Postal Code,Address 1 - Country,Address 1 - Extended Address,"
      "Organization 1 - Type,Organization 1 - Name\r\n"
      "Mary O'Neil,Mary,Ann,O'Neil,,,,,,,,,,,,,,,,,,,,,,,,,* myContacts,Mobile,617-555-0177 ::: 617-555-0100,Home,,"
      "4 Elm St,Boston,,MA,02134 1234,,,,\r\n"
      "Bolt Supply,,,,,,,,,,,,,,,,,,,,,,,,,,,,* myContacts,,,Work,,,Salem,PO Box 12,OR,97301,,,,Bolt Supply\r\n";
  Imported imported = Import("google.csv", file);
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(imported.records,
            Bytes({MakeRecord({.last = "O'Neil",
                               .first = "Mary Ann",
                               .address1 = "4 Elm St",
                               .city_state = "Boston, MA",
                               .zip = "02134",
                               .area_code = "617",
                               .phone = "5550177"}),
                   MakeRecord(
                       {.first = "Bolt Supply", .address1 = "PO Box 12", .city_state = "Salem, OR", .zip = "97301"})}));
  // Neither the second phone number nor the repeated company name makes a note; the shortened zip
  // does.
  EXPECT_EQ(imported.err,
            "lablist: google.csv:2:38: note: zip: ZIP+4 \"02134 1234\" stored as its five digits 02134\n");
}

// Outlook's usual export: every value quoted, Windows-1252.
const char* kOutlookHeader =
    "\"Title\",\"First Name\",\"Middle Name\",\"Last Name\",\"Suffix\",\"Company\",\"Department\",\"Job Title\","
    "\"Business Street\",\"Business Street 2\",\"Business Street 3\",\"Business City\",\"Business State\","
    "\"Business Postal Code\",\"Business Country/Region\",\"Home Street\",\"Home Street 2\",\"Home Street 3\","
    "\"Home City\",\"Home State\",\"Home Postal Code\",\"Home Country/Region\",\"Business Phone\",\"Home Phone\","
    "\"Mobile Phone\",\"E-mail Address\"\r\n";

// Reads bytes that are not UTF-8 with no encoding named, then strictly, then with an encoding that
// does not fit and with one that does not exist.
TEST(ImportFixturesTest, OutlookInWindows1252) {
  // In Windows-1252 F6, FC, DF and E1 are ö, ü, ß and á, and 92 is the curly apostrophe. E1 is ß
  // in code page 437, so a byte passed on unconverted would show up in the records as another
  // letter.
  std::string file = std::string(kOutlookHeader) +
                     "\"\",\"J\xF6rg\",\"\",\"M\xFCller\",\"\",\"M\xFCller GmbH\",\"\",\"\",\"Hauptstra\xDF"
                     "e 5\",\"\",\"\",\"Berlin\",\"\",\"10115\",\"Germany\",\"\",\"\",\"\",\"\",\"\",\"\",\"\","
                     "\"+49 30 1234567\",\"\",\"\",\"j@example.de\"\r\n"
                     "\"\",\"Se\xE1n\",\"\",\"O\x92"
                     "Brien\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"12 Main St\",\"Apt 2\",\"\","
                     "\"Boston\",\"MA\",\"02134\",\"United States of America\",\"\",\"(617) 555-0199\",\"\",\"\"\r\n";
  Imported imported = Import("outlook.csv", file);
  ASSERT_EQ(imported.status, 0) << imported.err;
  // The address abroad needs three lines for the street, the postcode with the city, and the
  // country, which leaves no room for the company. The second contact has no company, so "Apt 2"
  // keeps a line of its own; "United States of America" counts as the home country and is not
  // stored.
  EXPECT_EQ(imported.records, Bytes({MakeRecord({.last = "M\x81ller",
                                                 .first = "J\x94rg",
                                                 .address1 = "Hauptstra\xE1"
                                                             "e 5",
                                                 .address2 = "10115 BERLIN",
                                                 .city_state = "GERMANY"}),
                                     MakeRecord({.last = "O'Brien",
                                                 .first = "Se\xA0n",
                                                 .address1 = "12 Main St",
                                                 .address2 = "Apt 2",
                                                 .city_state = "Boston, MA",
                                                 .zip = "02134",
                                                 .area_code = "617",
                                                 .phone = "5550199"})}));
  // F6 in the first name is the earliest byte that cannot be UTF-8, and the note comes once for
  // the file, not for each such byte. The curly apostrophe is read correctly but has no place in
  // code page 437, hence a note of its own.
  EXPECT_EQ(imported.err,
            "lablist: outlook.csv:2: note: byte F6 is not UTF-8 text, so the file is read as Windows-1252 "
            "(--encoding NAME says otherwise)\n"
            "lablist: outlook.csv:2:6: note: company: \"Müller GmbH\" left out: the street, the city line and the "
            "country of an address abroad take the record's three address lines\n"
            "lablist: outlook.csv:2:23: note: phone number: \"+49 30 1234567\" is a number abroad (country code +49), "
            "which a US area code and number cannot hold; left out\n"
            "lablist: outlook.csv:3:4: note: last name: \"O’Brien\" has letters code page 437 lacks: U+2019 (’); "
            "stored as \"O'Brien\"\n");

  Imported strict = Import("outlook.csv", file, {"--strict"});
  EXPECT_EQ(strict.status, 84);
  // The guess at the encoding is a problem when strict, and it is then reported at the field,
  // first name in column 2, where the lenient note gives the line alone.
  EXPECT_NE(strict.err.find("outlook.csv:2:2: first name: byte F6 is not UTF-8 text"), std::string::npos) << strict.err;
  // Named, the encoding is not guessed.
  Imported named = Import("outlook.csv", file, {"--encoding", "ISO-8859-1"});
  EXPECT_EQ(named.status, 84);
  EXPECT_NE(named.err.find("outlook.csv:3: the bytes here are not ISO-8859-1 text"), std::string::npos) << named.err;
  EXPECT_NE(
      Import("outlook.csv", file, {"--encoding", "KLINGON"}).err.find("the encoding KLINGON is not one iconv knows"),
      std::string::npos);
}

// The byte order mark settles the encoding, so no note about a guess is expected. Two of the four
// notes concern the second contact, which has a name and nothing else.
TEST(ImportFixturesTest, OutlookInUtf16WithLettersTheCodePageLacks) {
  std::string file = Utf16Le(std::string(kOutlookHeader) +
                             "\"\",\"Lech\",\"\",\"Wałęsa\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\","
                             "\"1 Rynek\",\"\",\"\",\"Gdańsk\",\"\",\"80-001\",\"Poland\",\"\",\"\",\"\",\"\"\r\n"
                             "\"\",\"Søren\",\"\",\"Kierkegaard\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\","
                             "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
  Imported imported = Import("outlook.csv", file);
  ASSERT_EQ(imported.status, 0) << imported.err;
  // Letters that the code page lacks are replaced by their base letter: ł by l, ę by e, ø by o. A
  // contact without an address still makes a record.
  EXPECT_EQ(imported.records, Bytes({MakeRecord({.last = "Walesa",
                                                 .first = "Lech",
                                                 .address1 = "1 Rynek",
                                                 .address2 = "80-001 GDANSK",
                                                 .city_state = "POLAND"}),
                                     MakeRecord({.last = "Kierkegaard", .first = "Soren"})}));
  // The letters are checked after the address line is laid out: the cell has ń, U+0144, but the
  // note speaks of Ń, U+0143, because the city is put in capitals first. The column given is still
  // 19, that of the city cell.
  EXPECT_EQ(imported.err,
            "lablist: outlook.csv:2:4: note: last name: \"Wałęsa\" has letters code page 437 lacks: U+0142 (ł), U+0119 "
            "(ę); stored as \"Walesa\"\n"
            "lablist: outlook.csv:2:19: note: address 2: \"80-001 GDAŃSK\" has letters code page 437 lacks: U+0143 "
            "(Ń); stored as \"80-001 GDANSK\"\n"
            "lablist: outlook.csv:3: note: this contact has no address\n"
            "lablist: outlook.csv:3:2: note: first name: \"Søren\" has letters code page 437 lacks: U+00F8 (ø); stored "
            "as \"Soren\"\n");
  Imported strict = Import("outlook.csv", file, {"--strict"});
  EXPECT_EQ(strict.status, 84);
  // The three replaced spellings are the three problems; the missing address stays a note.
  EXPECT_NE(strict.err.find("nothing imported (3 problems)"), std::string::npos) << strict.err;
}

// Two cards: a company without a person, and a person with a company and two addresses to choose
// from.
TEST(ImportFixturesTest, IphoneVcard) {
  // The double backslash puts a backslash and an n into the card, the vCard escape for a line
  // break inside a value; it becomes ", " in the address line. The last address has no type, just
  // a label of its own, and is reported as "other".
  std::string file =
      "BEGIN:VCARD\r\nVERSION:3.0\r\nPRODID:-//Apple Inc.//iPhone OS 17.2//EN\r\nN:;;;;\r\nFN:Corner Bakery\r\n"
      "ORG:Corner Bakery;\r\nitem1.ADR;type=WORK;type=pref:;;100 Main St;Springfield;IL;62701-1234;United States\r\n"
      "item1.X-ABADR:us\r\nTEL;type=WORK;type=VOICE;type=pref:(217) 555-0111\r\nX-ABShowAs:COMPANY\r\nEND:VCARD\r\n"
      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Nguyen;Linh;;;\r\nFN:Linh Nguyen\r\nORG:Acme Tools;Sales\r\n"
      "item1.ADR;type=HOME;type=pref:;;22 Oak Ave\\nApt 3;Austin;TX;78701;United States\r\nitem1.X-ABADR:us\r\n"
      "item2.ADR:;;9 Beach Rd;Galveston;TX;77550;United States\r\nitem2.X-ABLabel:Summer\r\n"
      "TEL;type=CELL;type=VOICE;type=pref:+1 (512) 555-0123\r\nEND:VCARD\r\n";
  Imported imported = Import("contacts.vcf", file);
  ASSERT_EQ(imported.status, 0) << imported.err;
  // The first card has no parts in N, and the company is stored once, as the name, not again in an
  // address line. In the second card ORG gives "Acme Tools" without its second part, "Sales", and
  // the country code +1 is dropped from the phone number.
  EXPECT_EQ(imported.records, Bytes({MakeRecord({.first = "Corner Bakery",
                                                 .address1 = "100 Main St",
                                                 .city_state = "Springfield, IL",
                                                 .zip = "62701",
                                                 .area_code = "217",
                                                 .phone = "5550111"}),
                                     MakeRecord({.last = "Nguyen",
                                                 .first = "Linh",
                                                 .address1 = "Acme Tools",
                                                 .address2 = "22 Oak Ave, Apt 3",
                                                 .city_state = "Austin, TX",
                                                 .zip = "78701",
                                                 .area_code = "512",
                                                 .phone = "5550123"})}));
  EXPECT_EQ(imported.err,
            "lablist: contacts.vcf:7:60: note: zip: ZIP+4 \"62701-1234\" stored as its five digits 62701\n"
            "lablist: contacts.vcf:17:33: note: address: took the home address \"22 Oak Ave, Apt 3, Austin TX 78701, "
            "United States\"; left out other \"9 Beach Rd, Galveston TX 77550, United States\" (--address "
            "home|work|first)\n");
}

// Version 2.1 writes types as bare words, such as TEL;CELL, and letters beyond ASCII as
// quoted-printable bytes.
TEST(ImportFixturesTest, AndroidVcard21) {
  std::string file =
      "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;J=C3=BCrgen;;;\r\n"
      "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:J=C3=BCrgen M=C3=BCller\r\nTEL;CELL:+1-303-555-0142\r\n"
      "TEL;HOME:303-555-0100\r\nADR;HOME:;;1600 Broadway;Denver;CO;80202;\r\nEND:VCARD\r\n";
  Imported imported = Import("00001.vcf", file);
  ASSERT_EQ(imported.status, 0) << imported.err;
  // =C3=BC is the UTF-8 pair for ü, which has the code 81 in code page 437. Of the two phone
  // numbers the one listed first is stored, and an address with an empty country is laid out as a
  // US one.
  EXPECT_EQ(imported.records, Bytes({MakeRecord({.last = "M\x81ller",
                                                 .first = "J\x81rgen",
                                                 .address1 = "1600 Broadway",
                                                 .city_state = "Denver, CO",
                                                 .zip = "80202",
                                                 .area_code = "303",
                                                 .phone = "5550142"})}));
  // Decoding changes nothing in the text, so it makes no note; nor does the second phone number
  // that was passed over.
  EXPECT_EQ(imported.err, "");
}

// Works with the drive and the fake outside directly, because Import starts from a fresh drive and
// the second run needs the list that the first one left.
TEST(ImportFixturesTest, DuplicatesAreLeftOutButNotASpouse) {
  TestPlatform test;
  FakeOutside outside;
  outside.files["a.csv"] =
      "First Name,Last Name,Home Street,Home City,Home State,Home Postal Code\r\n"
      "Ana,García,12 Elm St,Springfield,IL,62704\r\n"
      "ANA,GARCIA,12 ELM ST.,Springfield,IL,62704\r\n"   // the same person again
      "Luis,García,12 Elm St,Springfield,IL,62704\r\n";  // her husband
  ASSERT_EQ(RunLablist(test.drives, outside, {"import", "a.csv", "B:LAB.001", "--skip-duplicates"}), 0);
  EXPECT_EQ(outside.out, "added 2 records to B:LAB.001 as records 1 to 2; 1 note, 1 left out\n");
  EXPECT_NE(outside.err.find("a.csv:3: note: the same person at the same address as the contact of line 2; left "
                             "out (--skip-duplicates)"),
            std::string::npos)
      << outside.err;
  // The same file again adds nothing.
  outside.out.clear();
  // Both runs write to the same outside, so the first run's text has to go before the second's is
  // compared.
  outside.err.clear();
  ASSERT_EQ(RunLablist(test.drives, outside, {"import", "a.csv", "B:LAB.001", "--skip-duplicates"}), 0);
  EXPECT_EQ(outside.out, "added 0 records to B:LAB.001; 3 notes, 3 left out\n");
  EXPECT_NE(outside.err.find("a.csv:4: note: the same person at the same address as record 2 of the list"),
            std::string::npos)
      << outside.err;
  EXPECT_EQ(test.drives.ReadAll("B:LAB.001").size(), 2 * kRecordLength);
}

TEST(ImportFixturesTest, ACharacterWithNoFormIsAProblemOrLeftOut) {
  std::string file = "last_name,first_name\r\nЖуков,Georgy\r\n";
  Imported refused = Import("in.csv", file);
  // A letter with no form at all stops the import even without --strict, unlike ł or ø in the test
  // above, which are replaced with a note.
  EXPECT_EQ(refused.status, 84);
  EXPECT_NE(refused.err.find("in.csv:2:1: last name: the character U+0416 (Ж) has no code page 437 form"),
            std::string::npos);
  Imported dropped = Import("in.csv", file, {"--drop-unknown"});
  EXPECT_EQ(dropped.status, 0);
  // The last name is Cyrillic throughout, so nothing of it remains; the record is still stored,
  // with the first name alone.
  EXPECT_EQ(dropped.records, MakeRecord({.first = "Georgy"}).bytes());
  EXPECT_NE(dropped.err.find("in.csv:2:1: note: last name: \"Жуков\": left out U+0416 (Ж)"), std::string::npos)
      << dropped.err;
}

// The row of a Google export with one home address and nothing else.
std::string GoogleRow(const std::string& first, const std::string& last, const std::string& street,
                      const std::string& city, const std::string& region, const std::string& postcode,
                      const std::string& country) {
  // Quotes a value when a comma or a line break in it would otherwise split the row, as in "4-2-8
  // Shibakoen, Minato-ku"; plain values stay bare.
  auto quoted = [](const std::string& value) {
    return value.find_first_of(",\"\n") == std::string::npos ? value : "\"" + value + "\"";
  };
  // The runs of commas put the values in the columns of kGoogleHeader: street 26, city 27, region
  // 29, postcode 30, country 31. Column 28, the box number, stays empty. A change to that header
  // means counting the commas again.
  return first + ",," + last + ",,,,,,,,,,,,,,* myContacts,,,,,,,Home,," + quoted(street) + "," + quoted(city) + ",," +
         quoted(region) + "," + quoted(postcode) + "," + quoted(country) + ",,,,,,,,,\r\n";
}

// Addresses abroad have to fit the record's three address lines: the street, the line of the
// postcode and city, and the country in capitals. The country is stored by its English name, so
// "Schweiz" becomes SWITZERLAND.
TEST(ImportFixturesTest, GoogleContactsAbroad) {
  std::string file = std::string(kGoogleHeader) +
                     GoogleRow("Erika", "Mustermann", "Musterstraße 12", "Berlin", "", "10115", "Germany") +
                     GoogleRow("Heidi", "Meier", "Bahnhofstrasse 3", "Bettlach", "SO", "2544", "Schweiz") +
                     GoogleRow("Sherlock", "Holmes", "221B Baker Street", "London", "", "NW1 6XE", "United Kingdom") +
                     GoogleRow("Yuki", "Sato", "4-2-8 Shibakoen, Minato-ku", "", "Tokyo", "105-0011", "Japan") +
                     GoogleRow("Ana", "Souza", "Rua Chile 1", "Salvador", "BA", "40301-110", "Brazil") +
                     GoogleRow("Kai", "Wong", "1 Harbour Rd", "Atlantis", "", "12345", "Atlantis") +
                     // Japan's ward given as the city, as Google's form asks for it.
                     GoogleRow("Hana", "Suzuki", "1-1 Chiyoda", "Chiyoda-ku", "Tokyo", "100-8111", "Japan");
  Imported imported = Import("contacts.csv", file);
  ASSERT_EQ(imported.status, 0) << imported.err;
  // The postcode is part of the text here, so no record has a zip. Its place depends on the
  // country: before the city in Berlin, after a comma in London, and alone on its line in Japan,
  // where the prefecture joins the street. Brazil ties the region to the city, SALVADOR-BA. The
  // Japanese ward ends up in the first line whether it came in the street cell or the city cell.
  EXPECT_EQ(imported.records, Bytes({MakeRecord({.last = "Mustermann",
                                                 .first = "Erika",
                                                 .address1 = "Musterstra\xE1"
                                                             "e 12",
                                                 .address2 = "10115 BERLIN",
                                                 .city_state = "GERMANY"}),
                                     MakeRecord({.last = "Meier",
                                                 .first = "Heidi",
                                                 .address1 = "Bahnhofstrasse 3",
                                                 .address2 = "CH-2544 Bettlach",
                                                 .city_state = "SWITZERLAND"}),
                                     MakeRecord({.last = "Holmes",
                                                 .first = "Sherlock",
                                                 .address1 = "221B Baker Street",
                                                 .address2 = "LONDON, NW1 6XE",
                                                 .city_state = "UNITED KINGDOM"}),
                                     MakeRecord({.last = "Sato",
                                                 .first = "Yuki",
                                                 .address1 = "4-2-8 Shibakoen, Minato-ku, TOKYO",
                                                 .address2 = "105-0011",
                                                 .city_state = "JAPAN"}),
                                     MakeRecord({.last = "Souza",
                                                 .first = "Ana",
                                                 .address1 = "Rua Chile 1",
                                                 .address2 = "SALVADOR-BA, 40301-110",
                                                 .city_state = "BRAZIL"}),
                                     MakeRecord({.last = "Wong",
                                                 .first = "Kai",
                                                 .address1 = "1 Harbour Rd",
                                                 .address2 = "ATLANTIS 12345",
                                                 .city_state = "ATLANTIS"}),
                                     MakeRecord({.last = "Suzuki",
                                                 .first = "Hana",
                                                 .address1 = "1-1 Chiyoda, Chiyoda-ku, TOKYO",
                                                 .address2 = "100-8111",
                                                 .city_state = "JAPAN"})}));
  EXPECT_EQ(imported.err,
            "lablist: contacts.csv:3:29: note: region: \"SO\" left out: the post of SWITZERLAND does not write it\n"
            "lablist: contacts.csv:7:31: note: country: \"Atlantis\" is no country whose address format lablist "
            "knows: laid out as street, \"CITY REGION POSTCODE\", country\n");
}

TEST(ImportFixturesTest, OutlookAbroad) {
  auto row = [](const std::string& first, const std::string& last, const std::string& street, const std::string& city,
                const std::string& state, const std::string& postcode, const std::string& country) {
    // Fills the names in columns 2 and 4 and the home address in columns 16 and 19 to 22. The
    // business address stays empty, so there is no choice between addresses to note.
    return "\"\",\"" + first + "\",\"\",\"" + last + "\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"" +
           street + "\",\"\",\"\",\"" + city + "\",\"" + state + "\",\"" + postcode + "\",\"" + country +
           "\",\"\",\"\",\"\",\"\"\r\n";
  };
  std::string file = std::string(kOutlookHeader) +
                     row("Marie", "Dupont", "2 rue de la Gare", "Mios", "", "33380", "France") +
                     row("Jan", "Jansen", "Damrak 1", "Amsterdam", "", "1012 LG", "Netherlands") +
                     row("Sven", "Svensson", "Drottninggatan 2", "Stockholm", "", "111 51", "Sweden") +
                     row("Aoife", "Byrne", "1 Main Street", "Dublin", "Co. Dublin", "D02 X285", "Ireland");
  Imported imported = Import("outlook.csv", file);
  ASSERT_EQ(imported.status, 0) << imported.err;
  // The Swedish postcode gains a prefix that the input lacks, SE-, while the French and Dutch ones
  // stay as given. In the Irish line the city is in capitals and the county keeps its spelling.
  EXPECT_EQ(imported.records, Bytes({MakeRecord({.last = "Dupont",
                                                 .first = "Marie",
                                                 .address1 = "2 rue de la Gare",
                                                 .address2 = "33380 MIOS",
                                                 .city_state = "FRANCE"}),
                                     MakeRecord({.last = "Jansen",
                                                 .first = "Jan",
                                                 .address1 = "Damrak 1",
                                                 .address2 = "1012 LG AMSTERDAM",
                                                 .city_state = "NETHERLANDS"}),
                                     MakeRecord({.last = "Svensson",
                                                 .first = "Sven",
                                                 .address1 = "Drottninggatan 2",
                                                 .address2 = "SE-111 51 STOCKHOLM",
                                                 .city_state = "SWEDEN"}),
                                     MakeRecord({.last = "Byrne",
                                                 .first = "Aoife",
                                                 .address1 = "1 Main Street",
                                                 .address2 = "DUBLIN, Co. Dublin D02 X285",
                                                 .city_state = "IRELAND"})}));
  // The county makes no note, unlike the Swiss region in the test above, because the Irish line
  // has a place for it.
  EXPECT_EQ(imported.err, "");
}

// The same kind of layouts reached from vCards, where the parts of the address come by their
// position between semicolons and the region may be empty, as in the last card.
TEST(ImportFixturesTest, IphoneVcardAbroad) {
  std::string file =
      "BEGIN:VCARD\r\nVERSION:3.0\r\nPRODID:-//Apple Inc.//iPhone OS 17.2//EN\r\nN:Citizen;Jane;;;\r\nFN:Jane "
      "Citizen\r\n"
      "item1.ADR;type=HOME;type=pref:;;1 Miller St;North Sydney;NSW;2060;Australia\r\nitem1.X-ABADR:au\r\nEND:VCARD\r\n"
      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:López;Luis;;;\r\nFN:Luis López\r\n"
      "item1.ADR;type=HOME;type=pref:;;Av. Juárez 10;Ciudad de México;CDMX;06082;Mexico\r\nitem1.X-ABADR:mx\r\n"
      "END:VCARD\r\n"
      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Sharma;Priya;;;\r\nFN:Priya Sharma\r\n"
      "item1.ADR;type=HOME;type=pref:;;12 Janpath;New Delhi;Delhi;110001;India\r\nitem1.X-ABADR:in\r\nEND:VCARD\r\n"
      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Hansen;Mette;;;\r\nFN:Mette Hansen\r\n"
      "item1.ADR;type=HOME;type=pref:;;Vesterbrogade 3;København V;;1620;Denmark\r\nitem1.X-ABADR:dk\r\nEND:VCARD\r\n";
  Imported imported = Import("contacts.vcf", file);
  ASSERT_EQ(imported.status, 0) << imported.err;
  // In the Mexican line the postcode comes first and the region last; in the Indian one the
  // postcode stands between the city and the region. The É of MÉXICO exists in code page 437, as
  // 90, so it is kept without a note.
  EXPECT_EQ(imported.records, Bytes({MakeRecord({.last = "Citizen",
                                                 .first = "Jane",
                                                 .address1 = "1 Miller St",
                                                 .address2 = "NORTH SYDNEY NSW 2060",
                                                 .city_state = "AUSTRALIA"}),
                                     MakeRecord({.last = "L\xA2pez",
                                                 .first = "Luis",
                                                 .address1 = "Av. Ju\xA0rez 10",
                                                 .address2 = "06082 CIUDAD DE M\x90XICO, CDMX",
                                                 .city_state = "MEXICO"}),
                                     MakeRecord({.last = "Sharma",
                                                 .first = "Priya",
                                                 .address1 = "12 Janpath",
                                                 .address2 = "NEW DELHI 110001, Delhi",
                                                 .city_state = "INDIA"}),
                                     MakeRecord({.last = "Hansen",
                                                 .first = "Mette",
                                                 .address1 = "Vesterbrogade 3",
                                                 .address2 = "1620 KOBENHAVN V",
                                                 .city_state = "DENMARK"})}));
  EXPECT_EQ(imported.err,
            "lablist: contacts.vcf:27:49: note: address 2: \"1620 KØBENHAVN V\" has letters code page 437 lacks: "
            "U+00D8 (Ø); stored as \"1620 KOBENHAVN V\"\n");
}

// For every country of the address formats, a contact there imported, exported as vCard and
// as CSV and imported again gives the same records byte for byte, with no note; and so does
// the CSV read by its postal parts alone, as a program that knows no record lines reads it.
TEST(ImportFixturesTest, EveryCountrysAddressMakesTheSameRecordsAfterExport) {
  // There is one row for each entry of CountryFormats(), so a country added to that table is
  // tested without a change here.
  std::string file = kGoogleHeader;
  size_t contacts = 0;
  for (const CountryFormat& country : CountryFormats()) {
    // The examples are parted by commas and the first one is taken: "A1,B2" would give "A1".
    // Without a comma find returns npos and substr takes the whole text, so a country with no
    // example gets an empty postcode.
    std::string postcode(country.examples.substr(0, country.examples.find(',')));
    // A plain five-digit zip, which is stored as it stands; a ZIP+4 would be shortened with a
    // note.
    if (country.code == "US") postcode = "95014";
    // The line break in the street makes GoogleRow quote it, and both lines have to come through
    // each format. The country is given by its code, not its name.
    file += GoogleRow("Ann", "Lee", "10 Harbour Road\nFlat 2", "Port Town", "North Region", postcode,
                      std::string(country.code));
    ++contacts;
  }
  TestPlatform test;
  FakeOutside outside;
  outside.files["in.csv"] = file;
  // The notes of this import are not compared, just its status: the region is filled in for every
  // country, also where the post does not write one.
  ASSERT_EQ(RunLablist(test.drives, outside, {"import", "in.csv", "B:LAB.001"}), 0) << outside.err;
  const std::string records = test.drives.ReadAll("B:LAB.001");
  // Shows that no contact was left out, so that the trips below cover every country.
  ASSERT_EQ(records.size(), contacts * kRecordLength);
  // Each trip gives the exported file, the list it is read back into, the import options and the
  // exact text expected on standard error. The lists differ because an import adds to what a list
  // already holds. The third trip names the postal columns itself, so the columns with the
  // record's own lines go unused, which makes its one note.
  const struct {
    const char* file;
    const char* list;
    std::vector<std::string> options;
    std::string err;
  } trips[] = {
      {"out.vcf", "B:LAB.002", {}, ""},
      {"out.csv", "B:LAB.003", {}, ""},
      {"out.csv",
       "B:LAB.004",
       {"--columns",
        "last=last_name,first=first_name,address=street,city=city,state=region,zip=postal_code,"
        "country=country"},
       "lablist: out.csv:1: note: the columns \"address_1\", \"address_2\", \"city_state\", \"zip\", \"area_code\", "
       "\"phone\" left out: lablist knows no field for them (--columns names the column of a field)\n"},
  };
  for (const auto& trip : trips) {
    SCOPED_TRACE(std::string(trip.file) + " into " + trip.list);
    // Exports the first list again for each trip, so what a trip reads does not depend on the trip
    // before it.
    ASSERT_EQ(RunLablist(test.drives, outside, {"export", "B:LAB.001", trip.file}), 0) << outside.err;
    // Drops what the first import and the export said, so that the comparison below sees the
    // second import alone.
    outside.err.clear();
    std::vector<std::string> args = {"import", trip.file, trip.list};
    args.insert(args.end(), trip.options.begin(), trip.options.end());
    ASSERT_EQ(RunLablist(test.drives, outside, args), 0) << outside.err;
    EXPECT_EQ(outside.err, trip.err);
    const std::string again = test.drives.ReadAll(trip.list);
    // Has to hold before the loop starts: substr throws when it begins past the end of a shorter
    // list.
    ASSERT_EQ(again.size(), records.size());
    // Compares record by record so that a failure names the one that differs. The number counts
    // from 0, in the order of CountryFormats().
    for (size_t at = 0; at < records.size(); at += kRecordLength) {
      EXPECT_EQ(again.substr(at, kRecordLength), records.substr(at, kRecordLength)) << "record " << at / kRecordLength;
    }
  }
}

}  // namespace
}  // namespace labels
