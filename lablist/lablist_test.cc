/*
 * Runs lablist commands in process through RunLablist and compares the exit status, the text on
 * both outputs and the bytes left on the drives. Lists are laid out with WriteLabelList; files
 * outside the drives are entries by name in FakeOutside's files, and what a command prints gathers
 * in its out and err. A list B:LAB.nnn is paired with a counter file B:nnn that holds the number
 * of the next record, so a whole list of five records has the counter 6, and many expectations
 * rest on that pair. The fault sweep differs: it calls ImportList directly and fails its file
 * operations in turn.
 */
#include "lablist/lablist.h"

#include <gtest/gtest.h>

#include "core/files/record_counter.h"
#include "lablist/list_import.h"
#include "lablist/outside_fixture.h"
#include "testing/fault_sweep.h"
#include "testing/label_list.h"
#include "testing/list_rules.h"
#include "testing/test_platform.h"

namespace labels {
namespace {

using testing::FakeOutside;
using testing::MakeRecord;
using testing::TestPlatform;
using testing::WriteLabelList;

// GoogleTest builds a new fixture for each TEST_F, so drives and captured text start fresh there.
// Within one test they are shared: a test that runs two commands and compares the second one's
// output whole clears outside_.out or outside_.err in between.
class LablistTest : public ::testing::Test {
 protected:
  // Gives the exit status. Successive calls work on the same drives and the same outside files,
  // which is how an export can be followed by an import of what it wrote.
  int Run(const std::vector<std::string>& args) { return RunLablist(test_.drives, outside_, args); }
  std::string Bytes(const std::string& name) {
    return test_.drives.Exists(name) ? test_.drives.ReadAll(name) : "<none>";
  }

  // Holds the drives that lists and counters live on; tests also write to them directly to make
  // torn lists and wrong counters.
  TestPlatform test_;
  // Holds the spreadsheet and vCard files by name, and the text the command sends to standard
  // output and standard error.
  FakeOutside outside_;
};

// Records as the form stores them, with the awkward parts: commas, quotes, code page 437
// letters, a full-width field, a text left by Tab (no marker), code fields part filled.
std::vector<LabelRecord> AwkwardRecords() {
  // The bytes are code page 437: \x9a is Ü, \x81 is ü, \xe1 is ß. "STRA\xe1" and "E 1" are two
  // literals because E is a hex digit and would otherwise be read as part of the escape. Four
  // records are active and the fifth is deleted, a split that the counts in the export tests
  // depend on.
  std::vector<LabelRecord> records = {
      MakeRecord({.last = "SMITH",
                  .first = "ANN Q",
                  .address1 = "12 ELM ST",
                  .address2 = "APT 4",
                  .city_state = "SPRINGFIELD, IL",
                  .zip = "62704"}),
      MakeRecord({.last = "O'NEIL, JR", .first = "SAY \"HI\"", .city_state = "DOVER", .zip = "1990"}),
      MakeRecord({.last = "M\x9aLLER",
                  .first = "J\x81RGEN",
                  .address1 = "STRA\xe1"
                              "E 1",
                  .city_state = "Z\x9aRICH, ZH",
                  .zip = "8001"}),
      MakeRecord({.last = "WOLFESCHLEGEL", .first = "ABCDEFGHIJKLMNOPQRSTUVWXYZA"}),
      MakeRecord({.last = "GONE", .status = kDeleted}),
  };
  // Area code and number are separate fields. The first record has both, and a vCard joins them as
  // 217-555-0143; the third has a number alone, so its area_code column must come out empty and
  // not shift the phone.
  records[0].Set(Field::kAreaCode, "217");
  records[0].Set(Field::kPhoneNumber, "5550143");
  records[2].Set(Field::kPhoneNumber, "5550100");
  return records;
}

// A list file is its records' bytes end to end with nothing between them, so this string is what a
// whole list of these records must equal. The counter is a separate file and is compared
// separately.
std::string Joined(const std::vector<LabelRecord>& records) {
  std::string bytes;
  for (const LabelRecord& record : records) bytes += record.bytes();
  return bytes;
}

// A name without a drive, as LAB.004, stands for the same list as B:LAB.004. The three runs read
// one list, with output cleared in between.
TEST_F(LablistTest, ExportWritesCsvWithoutMarkersAndDeletedRecords) {
  WriteLabelList(test_.drives, "004", AwkwardRecords());
  ASSERT_EQ(Run({"export", "B:LAB.004"}), 0);
  // The first eight columns are the stored fields, and street, city, region, postal_code and
  // country are derived from them. Both address lines join in one quoted street with a bare \n
  // inside, though rows end in \r\n; "SPRINGFIELD, IL" splits at its comma, while DOVER has no
  // comma and leaves region empty. A value is quoted when it holds a comma, quote or line break,
  // and a quote inside is doubled.
  EXPECT_EQ(outside_.out,
            "last_name,first_name,address_1,address_2,city_state,zip,area_code,phone,street,city,region,postal_code,"
            "country\r\n"
            "SMITH,ANN Q,12 ELM ST,APT 4,\"SPRINGFIELD, IL\",62704,217,5550143,\"12 ELM ST\nAPT 4\",SPRINGFIELD,IL,"
            "62704,\r\n"
            "\"O'NEIL, JR\",\"SAY \"\"HI\"\"\",,,DOVER,1990,,,,DOVER,,1990,\r\n"
            "MÜLLER,JüRGEN,STRAßE 1,,\"ZÜRICH, ZH\",8001,,5550100,STRAßE 1,ZÜRICH,ZH,8001,\r\n"
            "WOLFESCHLEGEL,ABCDEFGHIJKLMNOPQRSTUVWXYZA,,,,,,,,,,,\r\n");
  outside_.out.clear();
  // "-" as the file name means standard output. With --all a fourteenth column, status, is added,
  // so the deleted record has its name, thirteen commas and then D; the \r\n before GONE pins the
  // match to the start of a row.
  ASSERT_EQ(Run({"export", "LAB.004", "--all", "-"}), 0);
  EXPECT_NE(outside_.out.find(",status\r\n"), std::string::npos);
  EXPECT_NE(outside_.out.find("\r\nGONE,,,,,,,,,,,,,D\r\n"), std::string::npos);
  outside_.out.clear();
  ASSERT_EQ(Run({"export", "LAB.004", "--bom"}), 0);
  // The byte order mark takes three bytes in UTF-8 and "last_name" nine, hence 12.
  EXPECT_EQ(outside_.out.substr(0, 12), "\xEF\xBB\xBFlast_name");
}

// An address abroad goes out as the parts its country's format reads from its lines; import
// takes the lines and checks the parts against them.
TEST_F(LablistTest, ExportGivesAnAddressAbroadAsItsPostalPartsAndImportChecksThem) {
  // Abroad the country stands in the city_state field, the postcode on the second address line,
  // and zip stays blank. The two records put the postcode on different sides of the city: "10115
  // BERLIN" against "LONDON, NW1 6XE".
  const std::vector<LabelRecord> records = {MakeRecord({.last = "MUSTERMANN",
                                                        .first = "ERIKA",
                                                        .address1 = "Musterstra\xe1"
                                                                    "e 12",
                                                        .address2 = "10115 BERLIN",
                                                        .city_state = "GERMANY"}),
                                            MakeRecord({.last = "HOLMES",
                                                        .address1 = "221B Baker Street",
                                                        .address2 = "LONDON, NW1 6XE",
                                                        .city_state = "UNITED KINGDOM"})};
  WriteLabelList(test_.drives, "004", records);
  ASSERT_EQ(Run({"export", "B:LAB.004", "out.csv"}), 0);
  // Kept as a copy because the edited files further down are made from it.
  const std::string exported = outside_.files["out.csv"];
  EXPECT_EQ(exported,
            "last_name,first_name,address_1,address_2,city_state,zip,area_code,phone,street,city,region,postal_code,"
            "country\r\n"
            "MUSTERMANN,ERIKA,Musterstraße 12,10115 BERLIN,GERMANY,,,,Musterstraße 12,BERLIN,,10115,GERMANY\r\n"
            "HOLMES,,221B Baker Street,\"LONDON, NW1 6XE\",UNITED KINGDOM,,,,221B Baker Street,LONDON,,NW1 6XE,"
            "UNITED KINGDOM\r\n");
  ASSERT_EQ(Run({"import", "out.csv", "B:LAB.005"}), 0) << outside_.err;
  // The derived columns agree with the lines they were read from, so the import gives back the
  // same bytes and, as the empty error text shows, no note.
  EXPECT_EQ(Bytes("B:LAB.005"), Joined(records));
  EXPECT_EQ(outside_.err, "");

  // A city changed in a spreadsheet and not on the lines, a region the country's format
  // leaves out: the record keeps its lines, with a note; --strict refuses it.
  std::string edited = exported;
  // The commas on both sides make the match hit the city column: on the address line BERLIN
  // follows a blank. The same goes for ",LONDON,,", whose double comma is the empty region that
  // gets filled. The counts 8 and 9 are the lengths of the texts replaced.
  edited.replace(edited.find(",BERLIN,"), 8, ",MUNICH,");
  edited.replace(edited.find(",LONDON,,"), 9, ",LONDON,Greater London,");
  outside_.files["edited.csv"] = edited;
  ASSERT_EQ(Run({"import", "edited.csv", "B:LAB.006"}), 0) << outside_.err;
  EXPECT_EQ(Bytes("B:LAB.006"), Joined(records));
  EXPECT_EQ(outside_.err,
            "lablist: edited.csv:2:10: note: city: \"MUNICH\" is not the city the address lines give (\"BERLIN\"); "
            "the record takes address_1, address_2, city_state and zip as they are\n"
            "lablist: edited.csv:3:11: note: region: \"Greater London\" is not the region the address lines give "
            "(\"\"); the record takes address_1, address_2, city_state and zip as they are\n");
  outside_.err.clear();
  // With --strict the same finding is a problem and loses its "note:". The status becomes 84 and
  // the new list must not come into being, not even empty.
  EXPECT_EQ(Run({"import", "edited.csv", "B:LAB.007", "--strict"}), 84);
  EXPECT_NE(outside_.err.find("edited.csv:2:10: city: \"MUNICH\" is not the city"), std::string::npos) << outside_.err;
  EXPECT_FALSE(test_.drives.Exists("B:LAB.007"));

  // Parts with no lines to check them against are refused, not stored as no address.
  outside_.err.clear();
  outside_.files["parts.csv"] = "last_name,street,city\r\nLEE,1 Main St,Springfield\r\n";
  EXPECT_EQ(Run({"import", "parts.csv", "B:LAB.008"}), 84);
  EXPECT_NE(outside_.err.find("parts.csv:1:2: \"street\" is a column of lablist's layout only beside address_1, "
                              "address_2, city_state and zip"),
            std::string::npos)
      << outside_.err;
}

// The .vcf ending picks the format without --vcard. The second address line goes in the
// extended-address part of ADR, ahead of the street, where the CSV joins both lines in one street;
// FN is first name then last, N the reverse.
TEST_F(LablistTest, ExportWritesVcardForAVcfName) {
  WriteLabelList(test_.drives, "004", {AwkwardRecords()[0]});
  ASSERT_EQ(Run({"export", "B:LAB.004", "list.vcf"}), 0);
  EXPECT_EQ(outside_.files["list.vcf"],
            "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:ANN Q SMITH\r\nN:SMITH;ANN Q;;;\r\n"
            "ADR;TYPE=home:;APT 4;12 ELM ST;SPRINGFIELD;IL;62704;\r\n"
            "TEL;VALUE=text;TYPE=voice:217-555-0143\r\nEND:VCARD\r\n");
}

TEST_F(LablistTest, AnExportToAFileSaysWhatItWroteAndOneToStandardOutputOnlyWritesIt) {
  WriteLabelList(test_.drives, "004", AwkwardRecords());
  // Each case pairs the arguments with the whole of standard output. Five records with one deleted
  // give "4 records" without --all and "5 records, 1 of them deleted" with it. The file called out
  // has no ending to go by, so --xlsx picks its format.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"export", "LAB.004", "list.csv"}, "exported 4 records of B:LAB.004 to list.csv as CSV\n"},
      {{"export", "LAB.004", "list.csv", "--all"},
       "exported 5 records of B:LAB.004, 1 of them deleted, to list.csv as CSV\n"},
      {{"export", "LAB.004", "list.vcf"}, "exported 4 records of B:LAB.004 to list.vcf as vCard\n"},
      {{"export", "LAB.004", "out", "--xlsx"}, "exported 4 records of B:LAB.004 to out as XLSX\n"},
  };
  for (const auto& [args, said] : cases) {
    SCOPED_TRACE(args[2]);
    outside_.out.clear();
    ASSERT_EQ(Run(args), 0) << outside_.err;
    EXPECT_EQ(outside_.out, said);
    // args[2] is the file name in each case of the table; keep it third when adding one.
    EXPECT_FALSE(outside_.files[args[2]].empty());
  }
  outside_.out.clear();
  ASSERT_EQ(Run({"export", "LAB.004", "-", "--vcard"}), 0);
  // When the data itself goes to standard output, a report line after it would become part of the
  // vCard, so the text must end with the last card.
  EXPECT_TRUE(outside_.out.ends_with("END:VCARD\r\n")) << outside_.out;
}

TEST_F(LablistTest, ExportRefusesAListThatLacksACountedRecord) {
  WriteLabelList(test_.drives, "004", AwkwardRecords());
  // Counter 9 promises records 1 to 8, but the list holds five. Reading stops at record 6 with
  // error 62, and no part of the first five may have reached standard output.
  test_.drives.WriteAll("B:004", EncodeCounterRecord(9));
  EXPECT_EQ(Run({"export", "B:LAB.004"}), 62);
  EXPECT_EQ(outside_.err, "lablist: B:LAB.004: input past end of file (record 6) (error 62)\n");
  EXPECT_EQ(outside_.out, "");
}

TEST_F(LablistTest, ImportAppendsWhatTypingWouldHaveStoredThenTheCounter) {
  // One record on the list means counter 2, so the two new ones become records 2 and 3 and the
  // counter ends at 4.
  std::vector<LabelRecord> before = {MakeRecord({.last = "FIRST"})};
  WriteLabelList(test_.drives, "002", before);
  // Columns are matched by header name: phone stands before area_code here, the reverse of
  // export's order, and the address columns are absent. LEE's empty cells must leave blank fields,
  // and a zip of "1" is stored as it is.
  outside_.files["in.csv"] = "last_name,first_name,zip,phone,area_code\r\nSMITH,ANN,62704,5550143,217\r\nLEE,,1,,\r\n";
  ASSERT_EQ(Run({"import", "in.csv", "B:LAB.002"}), 0) << outside_.err;
  LabelRecord smith = MakeRecord({.last = "SMITH", .first = "ANN", .zip = "62704"});
  smith.Set(Field::kAreaCode, "217");
  smith.Set(Field::kPhoneNumber, "5550143");
  // The record that was there comes first and byte for byte unchanged; an import adds after it.
  EXPECT_EQ(Bytes("B:LAB.002"), Joined({before[0], smith, MakeRecord({.last = "LEE", .zip = "1"})}));
  EXPECT_EQ(Bytes("B:002"), EncodeCounterRecord(4));
  EXPECT_EQ(outside_.out, "added 2 records to B:LAB.002 as records 2 to 3\n");
}

TEST_F(LablistTest, ImportCreatesAMissingListAsLabnewWould) {
  outside_.files["in.csv"] = "last_name\r\nSMITH\r\n";
  // The dry run must name the record numbers the real run would use, yet create neither the list
  // nor its counter. The real run then starts from the same missing list and leaves counter 2
  // after one record.
  ASSERT_EQ(Run({"import", "in.csv", "LAB.009", "--dry-run"}), 0);
  EXPECT_EQ(outside_.out, "would add 1 record to B:LAB.009 as records 1 to 1\n");
  EXPECT_EQ(Bytes("B:LAB.009"), "<none>");
  EXPECT_EQ(Bytes("B:009"), "<none>");
  ASSERT_EQ(Run({"import", "in.csv", "LAB.009"}), 0);
  EXPECT_EQ(Bytes("B:LAB.009"), MakeRecord({.last = "SMITH"}).bytes());
  EXPECT_EQ(Bytes("B:009"), EncodeCounterRecord(2));
}

TEST_F(LablistTest, ExportThenImportGivesTheSameRecords) {
  for (const char* file : {"list.csv", "list.vcf"}) {
    SCOPED_TRACE(file);
    // A new platform for each format, since both import into B:LAB.002 and the second would
    // otherwise append to the first one's records.
    TestPlatform test;
    FakeOutside outside;
    WriteLabelList(test.drives, "001", AwkwardRecords());
    // --all carries the deleted record and its status along. Without it the copy would have four
    // records and counter 5 instead of five and 6, and neither comparison below could hold.
    ASSERT_EQ(RunLablist(test.drives, outside, {"export", "B:LAB.001", file, "--all"}), 0);
    ASSERT_EQ(RunLablist(test.drives, outside, {"import", file, "B:LAB.002"}), 0) << outside.err;
    EXPECT_EQ(test.drives.ReadAll("B:LAB.002"), test.drives.ReadAll("B:LAB.001"));
    EXPECT_EQ(test.drives.ReadAll("B:002"), test.drives.ReadAll("B:001"));
  }
}

// Every refusal names its problems and leaves the list and its counter byte for byte.
TEST_F(LablistTest, RefusalsLeaveTheListAsItWas) {
  // arrange changes the two-record list or its counter before the import, and nullptr leaves them
  // whole. Each text in said must appear somewhere in the error output. A misplaced quote is
  // located by character, so the x of B,"2"x is 3:6; a CSV value is located by column, so the
  // snowman in row D is 5:2; a vCard value is located by character again, with ü counted as one,
  // which makes 4:16.
  struct Case {
    const char* name;
    std::string input;
    std::function<void(TestPlatform&)> arrange;
    int status;
    std::vector<std::string> said;
  } cases[] = {
      {"a bad line in the middle",
       "last_name,zip\r\nA,1\r\nB,\"2\"x\r\nWOLFESCHLEGELSTEIN,3\r\nD,☃\r\n",
       nullptr,
       84,
       {"lablist: in.csv:3:6: a quote where none may stand",
        "lablist: in.csv:4:1: note: last name: \"WOLFESCHLEGELSTEIN\" is 18 characters long; the field holds 13",
        "lablist: in.csv:5:2: zip: the character U+2603 (☃) has no code page 437 form",
        "lablist: in.csv: nothing imported (2 problems); B:LAB.003 and B:003 are as they were"}},
      {"a vCard value names its own column",
       "BEGIN:VCARD\r\nVERSION:4.0\r\nN:A;;;;\r\nADR:;;1 Oak;Zür☃ch;;1;\r\nEND:VCARD\r\n",
       nullptr,
       84,
       {"lablist: in.csv:4:16: city state: the character U+2603 (☃) has no code page 437 form"}},
      {"a header with no name",
       "email,town\r\nA,B\r\n",
       nullptr,
       84,
       {"in.csv:1: the header row names no column of a name that lablist knows (it has \"email\", \"town\"); say "
        "which column holds what, as --columns 'last=email,city=town'"}},
      {"terminal commands in the file are shown, not sent",
       "last_name,status\r\nA,\x1b[2J\xc2\x9b\r\n",
       nullptr,
       84,
       {"in.csv:2:2: status: \"\\x1B[2J\\x9B\" is not a status"}},
      {"past the counter's limit",
       "last_name\r\nA\r\nB\r\n",
       [](TestPlatform& test) {
         // List and counter agree here, so the limit alone can cause the refusal: 32765 records
         // and 2 more make 32767, one past 32766.
         test.drives.WriteAll("B:LAB.003", std::string(32765 * kRecordLength, ' '));
         test.drives.WriteAll("B:003", EncodeCounterRecord(32766));
       },
       84,
       {"B:LAB.003 holds 32765 records; with 2 records more it would pass the counter's limit of 32766 records"}},
      {"a counter that does not fit",
       "last_name\r\nA\r\n",
       [](TestPlatform& test) { test.drives.WriteAll("B:003", EncodeCounterRecord(7)); },
       84,
       {"B:LAB.003 holds 2 records but its counter B:003 makes the next record 7: mend it first with lablist check "
        "--repair"}},
      {"a torn last record",
       "last_name\r\nA\r\n",
       [](TestPlatform& test) { test.drives.WriteAll("B:LAB.003", test.drives.ReadAll("B:LAB.003") + "TORN"); },
       84,
       {"B:LAB.003 holds 2 records and a torn one"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestPlatform test;
    FakeOutside outside;
    WriteLabelList(test.drives, "003", {MakeRecord({.last = "X"}), MakeRecord({.last = "Y"})});
    if (c.arrange) c.arrange(test);
    // Taken after arrange, because what must survive is the list as the import found it, torn tail
    // or wrong counter included.
    std::string list = test.drives.ReadAll("B:LAB.003"), counter = test.drives.ReadAll("B:003");
    outside.files["in.csv"] = c.input;
    EXPECT_EQ(RunLablist(test.drives, outside, {"import", "in.csv", "B:LAB.003"}), c.status);
    for (const std::string& said : c.said)
      EXPECT_NE(outside.err.find(said), std::string::npos) << said << "\n" << outside.err;
    // Holds for each case, but matters for the one with an escape sequence in its status: the
    // message shows ESC as the four characters \x1B, so no raw escape byte may reach the terminal.
    EXPECT_EQ(outside.err.find('\x1b'), std::string::npos);
    EXPECT_EQ(test.drives.ReadAll("B:LAB.003"), list);
    EXPECT_EQ(test.drives.ReadAll("B:003"), counter);
  }
}

// A value of a megabyte is quoted by its first 60 characters and "...", in a problem or a
// note, wherever it stands.
TEST_F(LablistTest, AMessageQuotesAtMostSixtyCharactersOfAValue) {
  // shown is the quoted form a message must contain: the first 60 characters, then the dots, all
  // inside the quotes.
  const std::string huge(1000000, 'W'), shown = "\"" + std::string(60, 'W') + "...\"";
  // Ü is the 60th character but bytes 60 and 61, so a cut counted in bytes would leave half a
  // letter. The length in the message is also in characters: 59 + 1 + 1000000 = 1000060.
  const std::string wide = std::string(59, 'W') + "\xC3\x9C" + huge;  // the 60th character is two bytes
  struct Case {
    const char* name;
    std::string input;
    std::vector<std::string> options;
    std::string said;
  } cases[] = {
      {"a last name too long",
       "last_name\r\n" + huge + "\r\n",
       {},
       "in.csv:2:1: note: last name: " + shown + " is 1000000"},
      {"cut with --truncate", "last_name\r\n" + huge + "\r\n", {"--truncate"}, "note: last name: " + shown},
      {"a status", "last_name,status\r\nA," + huge + "\r\n", {}, "in.csv:2:2: status: " + shown + " is not a status"},
      {"a header", "last_name," + huge + "\r\nA,B\r\n", {}, "in.csv:1:2: " + shown + " is not a column"},
      {"no phone number", "last_name,phone\r\nA," + huge + "\r\n", {}, "phone number: " + shown + " holds no phone"},
      {"a character not split",
       "last_name\r\n" + wide + "\r\n",
       {"--truncate"},
       "last name: \"" + std::string(59, 'W') + "\xC3\x9C...\" is 1000060 characters long"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestPlatform test;
    FakeOutside outside;
    outside.files["in.csv"] = c.input;
    std::vector<std::string> args = {"import", "in.csv", "B:LAB.003"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    // The exit status is left unchecked because the cases differ: an overlong name is shortened
    // with a note, while a bad status is a problem.
    RunLablist(test.drives, outside, args);
    EXPECT_NE(outside.err.find(c.said), std::string::npos) << outside.err.substr(0, 1000);
    // Finding the short form does not show that the long one is absent; the bound does, since a
    // single full copy of the value would be a million bytes.
    EXPECT_LT(outside.err.size(), 1000u);
  }
}

// A held list is only in use: its files, which the program holding it may be writing (here a
// record ahead of the counter), and the file's own notes are not spoken of.
TEST_F(LablistTest, ImportWaitsForNoLabentry) {
  WriteLabelList(test_.drives, "003", {MakeRecord({.last = "X"})});
  // Two records now stand beside a counter of 2. That mismatch would be worth a message on a free
  // list, so it shows that the lock is looked at before the state of the files is spoken of.
  test_.drives.WriteAll("B:LAB.003", Bytes("B:LAB.003") + std::string(MakeRecord({.last = "Y"}).bytes()));
  std::string list = Bytes("B:LAB.003"), counter = Bytes("B:003");
  std::unique_ptr<File> held = test_.drives.Open("B:LAB.003", OpenMode::kRandomAccess);
  ASSERT_TRUE(held->TryLock());
  // The ZIP+4 would normally earn a note. The exact comparison of the error text below shows that
  // none is printed when the list is held.
  outside_.files["in.csv"] = "last_name,zip\r\nSMITH,60661-2511\r\n";
  EXPECT_EQ(Run({"import", "in.csv", "B:LAB.003"}), 55);
  EXPECT_EQ(outside_.err, "lablist: B:LAB.003: label file in use by another program (error 55)\n");
  EXPECT_EQ(Bytes("B:LAB.003"), list);
  EXPECT_EQ(Bytes("B:003"), counter);
  // The lock has to go before the second import can succeed. Setting the counter to 3 makes it
  // agree with the two records in the file, so nothing else stands in the way.
  held->Close();
  test_.drives.WriteAll("B:003", EncodeCounterRecord(3));
  EXPECT_EQ(Run({"import", "in.csv", "B:LAB.003"}), 0) << outside_.err;
}

// A failure before the list is put in place leaves it as it was; one at the counter, after
// it, leaves every record in place beside the counter as it was, which the readers give way to.
TEST_F(LablistTest, ADiskFullLeavesTheListAsItWasOrWithEveryRecord) {
  for (FailureKind kind : {FailureKind::kDiskFull, FailureKind::kDeviceIo}) {
    // The number is which write fails, and it relies on import writing the list first and the
    // counter second. Should that order change, the sizes expected below change with it.
    for (long write : {1, 2}) {  // the list with its records, then the counter
      TestPlatform test;
      FakeOutside outside;
      WriteLabelList(test.drives, "003", {MakeRecord({.last = "X"})});
      std::string list = test.drives.ReadAll("B:LAB.003"), counter = test.drives.ReadAll("B:003");
      outside.files["in.csv"] = "last_name\r\nA\r\nB\r\n";
      test.drives.fail_only_ = {testing::FileOp::kWrite};
      test.drives.fail_at_ = write;
      test.drives.fail_kind_ = kind;
      EXPECT_EQ(RunLablist(test.drives, outside, {"import", "in.csv", "B:LAB.003"}), CodeOf(kind));
      // Proves that the planned failure took place; otherwise a run with fewer writes than
      // expected could be mistaken for one that coped.
      EXPECT_TRUE(test.drives.failed_);
      // A failed first write leaves the one old record; a failed second write leaves the old one
      // and both new ones, three in all.
      EXPECT_EQ(test.drives.ReadAll("B:LAB.003").size(), (write == 1 ? 1 : 3) * kRecordLength) << write;
      EXPECT_EQ(test.drives.ReadAll("B:LAB.003").substr(0, list.size()), list) << write;
      // Unchanged in both cases. After a failed second write the counter still says 2 while the
      // file holds three records, so the counter is behind the list and does not promise a record
      // that is missing.
      EXPECT_EQ(test.drives.ReadAll("B:003"), counter) << write;
    }
  }
}

// Goes beyond the two writes above: SweepFaults takes the three steps and repeats them with
// failures at different file operations. ImportList is called with options filled in by hand, so
// no command line is parsed on the way.
TEST(LablistFaultsTest, EveryFailedOperationLeavesTheListWholeOrUnchanged) {
  auto prepare = [](TestPlatform& test) { WriteLabelList(test.drives, "003", {MakeRecord({.last = "X"})}); };
  auto run = [](TestPlatform& test) {
    FakeOutside outside;
    outside.files["in.csv"] = "last_name\r\nA\r\nB\r\n";
    ImportOptions options;
    options.file = "in.csv";
    options.list = "B:LAB.003";
    ImportList(test.drives, outside, options);
  };
  // Asks for less than equality: a counter may lag behind the records in the file, but it must not
  // count one that was not written.
  auto check = [](TestPlatform& test, const testing::FaultCase&) {
    testing::ExpectCountersCountOnlyWrittenRecords(test.drives);
  };
  testing::SweepResult result = testing::SweepFaults(prepare, run, check);
  // A floor on the operations the sweep met, so that it cannot pass by having had next to nothing
  // to fail.
  EXPECT_GT(result.operations, 8);
}

// --truncate is the old name of what import does anyway.
TEST_F(LablistTest, LongValuesAreShortenedWithANoteAndCounted) {
  // Two kinds of change in one row: a name of 18 characters cut to 13, and a nine-digit zip
  // reduced to its first five digits.
  outside_.files["in.csv"] = "last_name,zip\r\nWOLFESCHLEGELSTEIN,627041234\r\n";
  // The first run stores the record and the second, a dry run against the list that now exists,
  // must print the same notes.
  for (const char* truncate : {"--truncate", "--dry-run"}) {
    ASSERT_EQ(Run({"import", truncate, "in.csv", "B:LAB.001"}), 0);
    EXPECT_EQ(outside_.err,
              "lablist: in.csv:2:1: note: last name: \"WOLFESCHLEGELSTEIN\" is 18 characters long; the field holds "
              "13; stored \"WOLFESCHLEGEL\"\n"
              "lablist: in.csv:2:2: note: zip: ZIP+4 \"627041234\" stored as its five digits 62704\n");
    // Both changes are notes, but only the cut name counts as shortened; the zip is not included
    // in that number.
    EXPECT_NE(outside_.out.find("; 2 notes, 1 value shortened\n"), std::string::npos) << outside_.out;
    outside_.err.clear();
  }
  // One record and not two: the dry run added nothing. With --strict the same file is refused.
  EXPECT_EQ(Bytes("B:LAB.001"), MakeRecord({.last = "WOLFESCHLEGEL", .zip = "62704"}).bytes());
  EXPECT_EQ(Run({"import", "--strict", "in.csv", "B:LAB.001"}), 84);
}

TEST_F(LablistTest, FindShowsEveryMatchOfEveryList) {
  WriteLabelList(test_.drives, "000", AwkwardRecords());
  WriteLabelList(test_.drives, "001", {MakeRecord({.last = "SMITHERS", .city_state = "SALEM, MA", .zip = "01970"})});
  // With no list named, both lists are searched. The text matches inside a word and without regard
  // to case, so smith finds SMITHERS too. Output columns are separated by tabs: list, record
  // number, status, name, city and state, zip.
  ASSERT_EQ(Run({"find", "smith"}), 0);
  EXPECT_EQ(outside_.out,
            "B:LAB.000\t1\tactive\tSMITH, ANN Q\tSPRINGFIELD, IL\t62704\n"
            "B:LAB.001\t1\tactive\tSMITHERS\tSALEM, MA\t01970\n");
  outside_.out.clear();
  ASSERT_EQ(Run({"find", "müller", "LAB.000"}), 0);  // code page 437 letters fold too
  EXPECT_EQ(outside_.out, "B:LAB.000\t3\tactive\tMÜLLER, JüRGEN\tZÜRICH, ZH\t8001\n");
  // Accents fold: the text's and the record's alike; a letter the code page lacks as its
  // transliteration.
  for (const char* text : {"muller", "MÜLLER", "jurgen", "zurich", "straße", "2175550143", "gone", "apt 4", "8001"}) {
    outside_.out.clear();
    ASSERT_EQ(Run({"find", text, "B:LAB.000"}), 0) << text;
    EXPECT_EQ(std::count(outside_.out.begin(), outside_.out.end(), '\n'), 1) << text << outside_.out;
  }
  WriteLabelList(test_.drives, "002",
                 {MakeRecord({.last = "GARC\xa1"
                                      "A",
                              .first = "SOREN"})});
  // The record holds í as the byte \xa1, and both garcia and García must reach it. The code page
  // has no ø, so Søren is looked for as SOREN.
  for (const char* text : {"garcia", "García", "Søren"}) {
    outside_.out.clear();
    EXPECT_EQ(Run({"find", text, "B:LAB.002"}), 0) << text;
  }
  // Nothing found is status 1, as grep; so is a text no record can hold.
  for (const char* text : {"*", "nobody", "Жуков"}) {
    outside_.out.clear();
    EXPECT_EQ(Run({"find", text, "B:LAB.000"}), 1) << text;
    EXPECT_EQ(outside_.out, "");
  }
  EXPECT_EQ(Run({"find", "x", "B:LAB.007"}), 53);
}

TEST_F(LablistTest, CheckReportsFaultsAndNotes) {
  // The first two records differ in case and in the dot of "Elm." and must still count as one
  // person. The third has a zip without a city just as they do, but it is deleted and so draws no
  // warning.
  std::vector<LabelRecord> records = {
      MakeRecord({.last = "SMITH", .first = "ANN", .address1 = "12 ELM", .zip = "62704"}),
      MakeRecord({.last = "smith", .first = "ann", .address1 = "12 Elm.", .zip = "62704"}),
      MakeRecord({.last = "LEE", .address1 = "12 elm", .zip = "62704", .status = kDeleted}),
      MakeRecord({.last = "NG"})};
  records[3].Set(Field::kFirstName, "CY");  // left by Tab: no end marker
  // Byte 7 is a control byte, hence a fault, and the warning prints it as •, its code page 437
  // picture. Index 3 here is record 4 in the messages, which count from 1.
  records[3].Set(Field::kZip, "1\x07");
  WriteLabelList(test_.drives, "005", records);
  test_.drives.WriteAll("B:LAB.005", Bytes("B:LAB.005") + "TORN");
  // Four whole records would have the counter 5. Counter 9 stands for records 1 to 8, which is how
  // the fault words it.
  test_.drives.WriteAll("B:005", EncodeCounterRecord(9));
  EXPECT_EQ(Run({"check", "B:LAB.005"}), 85);
  // The order is part of what is checked: the summary, then faults, warnings and notes. Status 85
  // comes from the faults.
  EXPECT_EQ(outside_.out,
            "B:LAB.005: 4 records, 1 deleted, counter 9\n"
            "B:LAB.005: fault: the file ends in 4 bytes of a torn record after record 4\n"
            "B:LAB.005: fault: counter B:005 says 9 (records 1 to 8) but the file holds 4 whole records\n"
            "B:LAB.005: fault: record 4: zip: control byte 7 at position 2\n"
            "B:LAB.005: warning: record 1: city state \"\" of zip 62704 ends in no two-letter state\n"
            "B:LAB.005: warning: record 2: city state \"\" of zip 62704 ends in no two-letter state\n"
            "B:LAB.005: warning: record 4: no address line\n"
            "B:LAB.005: warning: record 4: zip \"1•\" is not a US zip (five digits); an address abroad has its "
            "postcode on its lines and no zip\n"
            "B:LAB.005: note: record 4: first name: ends in blanks without its end marker\n"
            "B:LAB.005: note: records 1 and 2: likely the same person at the same address (ANN SMITH, 62704; lablist "
            "duplicates shows them)\n");
}

// Records abroad have no zip: the same person at one address is told by the whole address,
// so two addresses that share a street line in two countries are two.
TEST_F(LablistTest, CheckAndDuplicatesTellAddressesAbroadByTheirWholeAddress) {
  // Name and street are the same in each record, so just the second line and the country can tell
  // them apart.
  auto lee = [](const char* address2, const char* country) {
    return MakeRecord(
        {.last = "LEE", .first = "ANN", .address1 = "10 Harbour Road", .address2 = address2, .city_state = country});
  };
  // Records 1 and 3 are alike throughout. Record 4 differs from them in the postcode alone, and 5
  // and 6 from each other in the country alone, so exactly one pair may be reported.
  WriteLabelList(test_.drives, "006",
                 {lee("10115 BERLIN", "GERMANY"), lee("75001 PARIS", "FRANCE"), lee("10115 BERLIN", "GERMANY"),
                  lee("10117 BERLIN", "GERMANY"), lee("", "GERMANY"), lee("", "FRANCE")});
  EXPECT_EQ(Run({"check", "B:LAB.006"}), 0);
  const std::string out = outside_.out;
  EXPECT_NE(out.find("B:LAB.006: note: records 1 and 3: likely the same person at the same address (ANN LEE, "
                     "GERMANY; lablist duplicates shows them)\n"),
            std::string::npos)
      << out;
  // The first and the last occurrence being the same place means that there is just one; the check
  // before it has ruled out none at all.
  EXPECT_EQ(out.find("likely the same person"), out.rfind("likely the same person")) << out;
  outside_.out.clear();
  // Status 1 here means that duplicates were found, while check above gives 0 for the same list
  // because a note is not a fault.
  EXPECT_EQ(Run({"duplicates", "B:LAB.006"}), 1);
  EXPECT_EQ(outside_.out,
            "00001  LEE, ANN  10 Harbour Road  10115 BERLIN  GERMANY\n"
            "00003  LEE, ANN  10 Harbour Road  10115 BERLIN  GERMANY\n");
}

// Warnings of what keeps a label from its address: exit 0, a fault only with --strict.
TEST_F(LablistTest, CheckWarnsOfRecordsALabelCannotReach) {
  // The order of the records gives the numbers in the expected text, so add new ones at the end.
  // Records that must stay silent are as much the point as the others: 7 is deleted, 11 is in Hong
  // Kong and has no postcode, 13 and 14 are in small letters, 16 and 17 lack the country prefix.
  WriteLabelList(
      test_.drives, "006",
      {MakeRecord({.last = "OK", .address1 = "1 ELM", .city_state = "SPRINGFIELD, IL", .zip = "62704"}),
       MakeRecord({.address1 = "2 ELM", .city_state = "BOSTON, MA", .zip = "2139"}),
       MakeRecord({.last = "WRONG", .address1 = "3 ELM", .city_state = "CHICAGO, IL", .zip = "02139"}),
       MakeRecord({.last = "NOSTATE", .address1 = "4 ELM", .city_state = "SPRINGFIELD", .zip = "62704"}),
       MakeRecord({.last = "ABROAD", .address1 = "5 RUE", .address2 = "PARIS 75001", .city_state = "FRANCE"}),
       MakeRecord({.last = "NOWHERE", .city_state = "ZURICH, ZH", .zip = "8001"}),
       MakeRecord({.last = "GONE", .status = kDeleted}),
       MakeRecord({.last = "PARIS", .address1 = "6 RUE", .address2 = "75001 PARIS", .city_state = "FRANCE"}),
       MakeRecord({.last = "BERLIN", .address1 = "1 STR", .address2 = "1011 BERLIN", .city_state = "GERMANY"}),
       MakeRecord({.last = "LONDON", .address1 = "1 RD", .address2 = "LONDON, NW1 6XE", .city_state = "UK"}),
       MakeRecord({.last = "HK", .address1 = "2 RD", .address2 = "KOWLOON", .city_state = "HONG KONG"}),
       MakeRecord({.last = "UK", .address1 = "1 PENNY LN", .city_state = "LIVERPOOL", .zip = "L18 1"}),
       // typed in small letters where the post writes capitals: the postcode is there
       MakeRecord({.last = "TYPED", .address1 = "Musterstr. 12", .address2 = "10115 Berlin", .city_state = "GERMANY"}),
       MakeRecord({.last = "TYPED", .address1 = "1 Rd", .address2 = "London, nw1 6xe", .city_state = "UK"}),
       MakeRecord({.last = "TYPED", .address1 = "1 Str", .address2 = "1011 Berlin", .city_state = "GERMANY"}),
       // typed without the CH- or SE- the format writes before the postcode: it is there
       MakeRecord(
           {.last = "TYPED", .address1 = "Bahnhofstr. 1", .address2 = "8001 Zurich", .city_state = "SWITZERLAND"}),
       MakeRecord(
           {.last = "TYPED", .address1 = "Drottninggatan 1", .address2 = "111 51 Stockholm", .city_state = "SWEDEN"}),
       MakeRecord({.last = "NOCODE", .address1 = "Bahnhofstr. 1", .address2 = "Zurich", .city_state = "SWITZERLAND"}),
       MakeRecord({.last = "ATLANTIS", .address1 = "1 Main", .address2 = "10115 Berlin", .city_state = "ATLANTIS"})});
  EXPECT_EQ(Run({"check", "B:LAB.006"}), 0);
  // Record 3 has a well-formed zip whose first three digits, 021, belong to another state. Record
  // 5 has its postcode after the city where the French format puts it before, and record 9 has
  // four digits where Germany has five.
  EXPECT_EQ(outside_.out,
            "B:LAB.006: 19 records, 1 deleted, counter 20\n"
            "B:LAB.006: warning: record 2: no name\n"
            "B:LAB.006: warning: record 2: zip \"2139\" of an address in MA is not five digits\n"
            "B:LAB.006: warning: record 3: zip 02139 is not one of IL's: 021 belongs to MA\n"
            "B:LAB.006: warning: record 4: city state \"SPRINGFIELD\" of zip 62704 ends in no two-letter state\n"
            "B:LAB.006: warning: record 5: no postcode of FRANCE (such as 33380) where its format puts one: \"5 RUE "
            "/ PARIS 75001\"\n"
            "B:LAB.006: warning: record 6: no address line\n"
            "B:LAB.006: warning: record 6: zip \"8001\" is not a US zip (five digits); an address abroad has its "
            "postcode on its lines and no zip\n"
            "B:LAB.006: warning: record 9: no postcode of GERMANY (such as 26133) where its format puts one: \"1 STR "
            "/ 1011 BERLIN\"\n"
            "B:LAB.006: warning: record 12: zip \"L18 1\" is not a US zip (five digits); an address abroad has its "
            "postcode on its lines and no zip\n"
            "B:LAB.006: warning: record 15: no postcode of GERMANY (such as 26133) where its format puts one: \"1 Str "
            "/ 1011 Berlin\"\n"
            "B:LAB.006: warning: record 18: no postcode of SWITZERLAND (such as 2544) where its format puts one: "
            "\"Bahnhofstr. 1 / Zurich\"\n"
            "B:LAB.006: warning: record 19: city state \"ATLANTIS\" ends in no two-letter state and names no "
            "country\n");
  outside_.out.clear();
  // The same warnings, unchanged, now end in the status used for faults.
  EXPECT_EQ(Run({"check", "--strict", "B:LAB.006"}), 85);
}

TEST_F(LablistTest, RepairMendsCounterAndTornTailAfterABackup) {
  WriteLabelList(test_.drives, "005", AwkwardRecords());
  std::string records = Bytes("B:LAB.005");
  test_.drives.WriteAll("B:LAB.005", records + "TORN");
  // Five records need counter 6. With 3, records 3 to 5 lie beyond the counter; repair must raise
  // the counter to reach them and not cut them off with the torn tail.
  test_.drives.WriteAll("B:005", EncodeCounterRecord(3));  // behind: records beyond it
  EXPECT_EQ(Run({"check", "--repair", "B:LAB.005"}), 0);
  EXPECT_EQ(Bytes("B:LAB.005"), records);
  EXPECT_EQ(Bytes("B:005"), EncodeCounterRecord(6));
  // The backups hold both files as they were before mending, torn bytes and old counter included.
  // LAB.005 already uses its ending for the number, so the number moves into the name: LAB005.BAK.
  EXPECT_EQ(Bytes("B:LAB005.BAK"), records + "TORN");
  EXPECT_EQ(Bytes("B:005.BAK"), EncodeCounterRecord(3));
  EXPECT_NE(outside_.out.find("B:LAB.005: repaired: counter B:005 set to 6\n"), std::string::npos) << outside_.out;
  outside_.out.clear();
  // A second check without --repair shows that the mended state is on the drive and not merely
  // reported.
  EXPECT_EQ(Run({"check", "B:LAB.005"}), 0);
  EXPECT_EQ(outside_.out.find("fault"), std::string::npos) << outside_.out;

  // Repair rewrites the list and the counter, so a list locked through another handle is refused
  // with 55, the same as for import.
  std::unique_ptr<File> held = test_.drives.Open("B:LAB.005", OpenMode::kRandomAccess);
  ASSERT_TRUE(held->TryLock());
  EXPECT_EQ(Run({"check", "--repair", "B:LAB.005"}), 55);
}

TEST_F(LablistTest, CommandLine) {
  // out and err are parts to look for. An empty string is found in any text, so "" asks nothing of
  // that output.
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* out;  // part of standard output
    const char* err;  // part of standard error
  } cases[] = {
      {{}, 2, "", "lablist: no command\n"},
      {{"--help"}, 0, "Usage: lablist COMMAND", ""},
      {{"--version"}, 0, "lablist (label suite) ", ""},
      {{"import", "--help"}, 0, "  --truncate         the old name of what import does anyway", ""},
      {{"import", "a.csv", "B:LAB.000", "--address", "office"}, 2, "", "lablist: no --address office\n"},
      {{"import", "a.csv", "B:LAB.000", "--encoding"}, 2, "", "lablist: --encoding needs a value\n"},
      {{"export", "--help"}, 0, "  --all       write deleted records too", ""},
      {{"-V"}, 0, "lablist (label suite) ", ""},
      {{"check", "-h"}, 0, "Usage: lablist check LIST [--repair]", ""},
      {{"find", "--help"}, 0, "Usage: lablist find TEXT [LIST...]", ""},
      {{"check", "--help"}, 0, "  --repair    mend the counter", ""},
      {{"sort"}, 2, "", "lablist: no command sort\n"},
      {{"export"}, 2, "", "too few arguments\nusage: lablist export LIST [FILE] [--vcard] [--all] [--bom] [--xlsx]\n"},
      {{"check", "B:LAB.000", "--vcard"}, 2, "", "lablist: no option --vcard for check\n"},
      {{"export", "B:../X"}, 64, "", "lablist: B:../X: bad file name (error 64)\n"},
      {{"export", "B:LAB"}, 81, "", "(error 81)\n"},
      {{"import", "missing.csv", "B:LAB.000"}, 53, "", "lablist: missing.csv: file not found (error 53)\n"},
  };
  // No list is written for these cases. Status 2 is for a command line that cannot be used; a
  // well-formed one that names a bad or missing file gives that failure's own code instead, such
  // as 64, 81 or 53.
  for (const Case& c : cases) {
    FakeOutside outside;
    EXPECT_EQ(RunLablist(test_.drives, outside, c.args), c.status) << c.out << c.err;
    EXPECT_NE(outside.out.find(c.out), std::string::npos) << outside.out;
    EXPECT_NE(outside.err.find(c.err), std::string::npos) << outside.err;
  }
}

}  // namespace
}  // namespace labels
