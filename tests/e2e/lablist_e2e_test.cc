// lablist on lists typed in a real terminal: a list typed in labentry goes out through
// export and back in through import into new lists, byte for byte; and the menu's find.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "core/files/label_record.h"
#include "core/files/record_counter.h"
#include "tests/e2e/tmux_session.h"

namespace labels::e2e {
namespace {

// Runs the built lablist on the session's home; returns its exit status.
int Lablist(TmuxSession& session, const std::string& args) {
  // The home goes in as LABELS_HOME, so lablist works on the same drives as the session's other
  // programs. args is pasted in as shell text, which is why callers put the single quotes round
  // host paths themselves. Both output streams go to one lablist.out, overwritten by each run.
  std::string command = "LABELS_HOME='" + session.home() + "' '" + ProgramFolder() + "/lablist' " + args + " >'" +
                        session.folder() + "/lablist.out' 2>&1";
  // std::system gives a wait status, not an exit code, so it has to be unpacked. A run that did
  // not exit normally becomes -1, which no exit status (0 to 255) can equal.
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(LablistE2eTest, AListTypedInLabentryGoesOutAndComesBackByteForByte) {
  TmuxSession session;
  // The list starts as an empty file without a counter file, so the B:000 compared further down is
  // one that labentry wrote.
  session.WriteFile("B:LAB.000", "");
  ASSERT_TRUE(session.Start("labentry", {"B:LAB.000", "LABELS"}));
  ASSERT_TRUE(session.WaitFor("F4 <CAPTURE PHONE#>"));
  // With phone capture on, an entry goes on past the zip to the area code and phone; the records
  // below are typed for that form.
  session.Press("F4");
  struct Typed {
    const char* last;
    const char* first;
    const char* address1;
    const char* address2;
    const char* city_state;
    // The adjacent literals join into one run of 15 characters: 5 of zip, 3 of area code, 7 of
    // phone. It is typed without Enter, so a short zip needs its blank, as in "8001 ", or the area
    // code would slide into it.
    const char* zip_and_phone;
  } records[] = {
      {"SMITH", "MARY ANN", "1 MAIN ST", "APT 4", "SPRINGFIELD, IL",
       "62701"
       "217"
       "5550100"},
      {"O'NEIL, JR", "SAY \"HI\"", "", "", "DOVER",
       "19901"
       "302"
       "5550111"},
      {"MÜLLER", "JÜRGEN", "STRAßE 1", "", "ZÜRICH",
       "8001 "
       "000"
       "5550122"},
      {"WOLFESCHLEGEL", "", "A; B\\C", "", "",
       "12345"
       "505"
       "5550133"},
  };
  // Counts along with labentry's own numbering: the four records must come up as 1 to 4.
  int number = 0;
  for (const Typed& typed : records) {
    session.Type("A");
    ++number;
    ASSERT_TRUE(session.WaitFor("NUMBER     " + std::to_string(number)));  // 4 columns, right-justified
    // WOLFESCHLEGEL has exactly 13 letters and is the case that ends its field without Enter.
    session.TypeField(typed.last, 13);  // a last name that fills its field ends the field by itself
    session.TypeField(typed.first, 27);
    session.TypeField(typed.address1, 41);
    session.TypeField(typed.address2, 41);
    session.TypeField(typed.city_state, 31);
    session.Type(typed.zip_and_phone);
    ASSERT_TRUE(session.WaitFor("STATUS ADDED"));
  }
  // Fetches record 2, the O'NEIL one, so that the list holds a deleted record when it is exported.
  session.Type("F2");
  session.Press("Enter");
  ASSERT_TRUE(session.WaitFor("STATUS ACTIVE"));
  session.Type("D");
  ASSERT_TRUE(session.WaitFor("STATUS DELETED"));
  session.Type("X");
  ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));
  session.Type("8");
  ASSERT_TRUE(session.WaitForExit());
  std::string typed_list = session.ReadFile("B:LAB.000");
  // Deleting marks a record and leaves it in place: three active records and one deleted still
  // make four record lengths.
  ASSERT_EQ(typed_list.size(), 4 * kRecordLength);
  // The counter holds the next record number, so four records give 5. Just the two bytes of the
  // number are compared here.
  ASSERT_EQ(session.ReadFile("B:000").substr(0, 2), EncodeCounterRecord(5).substr(0, 2));

  const std::string csv = session.folder() + "/list.csv", vcf = session.folder() + "/list.vcf";
  // With --all the deleted record is exported too; without it the new list would be a record short
  // and could not equal the typed one.
  ASSERT_EQ(Lablist(session, "export --all B:LAB.000 '" + csv + "'"), 0);
  ASSERT_EQ(Lablist(session, "import '" + csv + "' B:LAB.001"), 0);
  // Equal bytes mean that the deletion mark, the quotes and commas inside fields, the accented
  // letters and the blank in "8001 " came through the CSV unchanged.
  EXPECT_EQ(session.ReadFile("B:LAB.001"), typed_list);
  EXPECT_EQ(session.ReadFile("B:001"), session.ReadFile("B:000"));

  // The same round trip through a .vcf file. The list names carry no drive this time, yet the new
  // list is looked for on B:, which shows that B: is assumed.
  ASSERT_EQ(Lablist(session, "export --all LAB.000 '" + vcf + "'"), 0);
  ASSERT_EQ(Lablist(session, "import '" + vcf + "' LAB.002"), 0);
  EXPECT_EQ(session.ReadFile("B:LAB.002"), typed_list);
  EXPECT_EQ(session.ReadFile("B:002"), session.ReadFile("B:000"));

  // Without --all the deleted record stays behind.
  ASSERT_EQ(Lablist(session, "export B:LAB.000 '" + csv + "'"), 0);
  // Binary mode keeps the line ends as written; the text below has CR LF after each row but a bare
  // LF inside the quoted street.
  std::ifstream in(csv, std::ios::binary);
  std::string exported((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Record 2 is absent. "SPRINGFIELD, IL" is split at its comma into city and region, while
  // ZÜRICH, without a comma, is all city and leaves region empty. Street joins the two address
  // lines with a line feed, and the zip typed as "8001 " comes out without its blank.
  EXPECT_EQ(exported,
            "last_name,first_name,address_1,address_2,city_state,zip,area_code,phone,street,city,region,postal_code,"
            "country\r\n"
            "SMITH,MARY ANN,1 MAIN ST,APT 4,\"SPRINGFIELD, IL\",62701,217,5550100,\"1 MAIN ST\nAPT 4\",SPRINGFIELD,IL,"
            "62701,\r\n"
            "MÜLLER,JÜRGEN,STRAßE 1,,ZÜRICH,8001,000,5550122,STRAßE 1,ZÜRICH,,8001,\r\n"
            "WOLFESCHLEGEL,,A; B\\C,,,12345,505,5550133,A; B\\C,,,12345,\r\n");
}

// The same SMITH is put in two lists, at a different place in each, so the rows found must carry
// the right list name and record number.
TEST(LablistE2eTest, TheMenusFindShowsWhereANameIs) {
  TmuxSession session;
  LabelRecord smith, lee;
  smith.SetText(Field::kLastName, "SMITH");
  smith.SetText(Field::kFirstName, "MARY");
  smith.SetText(Field::kCityState, "SPRINGFIELD IL");
  smith.Set(Field::kZip, "62701");
  lee.SetText(Field::kLastName, "LEE");
  // LEE comes first, which makes SMITH record 2 here and record 1 in LAB.005.
  session.WriteFile("B:LAB.000", std::string(lee.bytes()) + std::string(smith.bytes()));
  session.WriteFile("B:000", EncodeCounterRecord(3));
  // LAB.005 gets no counter file; its record has to be found all the same.
  session.WriteFile("B:LAB.005", std::string(smith.bytes()));
  ASSERT_TRUE(session.Start("labels"));
  ASSERT_TRUE(session.WaitFor("6  F   FIND A NAME IN THE LISTS"));
  session.Type("f");
  ASSERT_TRUE(session.WaitFor("FIND?"));
  // Lower case on purpose: the search must find the upper-case SMITH.
  session.Type("smith");
  session.Press("Enter");
  ASSERT_TRUE(session.WaitFor("2 RECORDS FOUND. ANY OTHER KEY GOES BACK TO THE MENU"));
  // Each row starts with the letter that would open the record, then gives list, record number,
  // status, name, city and zip.
  EXPECT_EQ(session.Row(7), "A  LAB.000       2  ACTIVE   SMITH, MARY                SPRINGFIELD IL    62701");
  EXPECT_EQ(session.Row(8), "B  LAB.005       1  ACTIVE   SMITH, MARY                SPRINGFIELD IL    62701");
  // A blank is not the letter of a found row, so it goes back to the menu and opens nothing.
  session.Type(" ");
  ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));
  session.Type("x");
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.Exit().status, 0);
  EXPECT_EQ(session.Stderr(), "");
}

// A letter the code page lacks is typed as its transliteration, so "søren" finds SOREN; its
// letter opens labentry on the list with the record fetched, so that Delete takes it.
TEST(LablistE2eTest, TheMenusFindOpensAFoundRecordInLabentry) {
  TmuxSession session;
  LabelRecord lee, soren;
  lee.SetText(Field::kLastName, "LEE");
  soren.SetText(Field::kLastName, "SOREN");
  soren.SetText(Field::kFirstName, "KAI");
  // SOREN is the second record, so a mix-up with the first one would show in the status bytes
  // checked at the end.
  session.WriteFile("B:LAB.002", std::string(lee.bytes()) + std::string(soren.bytes()));
  session.WriteFile("B:002", EncodeCounterRecord(3));
  ASSERT_TRUE(session.Start("labels"));
  ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));
  session.Type("f");
  ASSERT_TRUE(session.WaitFor("FIND?"));
  // The escape is the letter ø. The wait that follows checks the prompt's echo, so the letter is
  // known to have become a plain o before Enter is pressed.
  session.Type("s\u00f8ren");
  ASSERT_TRUE(session.WaitFor("FIND? soren"));
  session.Press("Enter");
  ASSERT_TRUE(session.WaitFor("1 RECORD FOUND."));
  // The 39 characters compared end with the name; the rest of the row is left out.
  EXPECT_EQ(session.Row(7).substr(0, 39), "A  LAB.002       2  ACTIVE   SOREN, KAI");
  session.Type("a");
  ASSERT_TRUE(session.WaitFor("STATUS ACTIVE"));
  EXPECT_NE(session.Row(6).find("SOREN"), std::string::npos) << session.Screen();
  // No fetch is typed first: D acts on the record that the find screen handed over.
  session.Type("D");
  ASSERT_TRUE(session.WaitFor("STATUS DELETED"));
  // The first X leaves labentry for the menu, the second one ends the menu.
  session.Type("X");
  ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));
  session.Type("x");
  ASSERT_TRUE(session.WaitForExit());
  std::string list = session.ReadFile("B:LAB.002");
  // A record's first byte is its status, so index kRecordLength is the status of record 2 and
  // index 0 that of record 1, which must be untouched.
  EXPECT_EQ(list[kRecordLength], kDeleted);
  EXPECT_EQ(list[0], kActive);
}

}  // namespace
}  // namespace labels::e2e
