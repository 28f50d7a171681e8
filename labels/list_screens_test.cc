/*
 * Runs the list screens with scripted keys and a fake host that hands out prepared program results
 * and records each command line. The recorded argvs show what would have run, and checks queued
 * between the keys show what the operator saw. No lablist runs here, so the reports are only text
 * and leave the files on the test drives unchanged.
 */
#include "labels/list_screens.h"

#include <gtest/gtest.h>

#include "labels/print_jobs_fixture.h"

namespace labels {
namespace {

using testing::FakeMenuHost;
using testing::TestPlatform;
using Argv = std::vector<std::string>;

// With this set-up, a and b in the file picker are the two importable files and c is the row for
// typing a path. In the list picker a is LAB.000, which does not exist, and b is LAB.001 with its
// two records of 169 bytes.
class ListScreensTest : public ::testing::Test {
 protected:
  ListScreensTest() {
    t.drives.WriteAll("B:LAB.001", std::string(2 * 169, ' '));
    host.importable_ = {"/home/op/contacts.csv", "/home/op/Downloads/office.xlsx"};
  }

  TestPlatform t;
  FakeMenuHost host;
};

TEST_F(ListScreensTest, ImportRunsTheDryRunShowsItsReportThenImportsOnYes) {
  // Results are used in order: the first answers the dry run, the second the import.
  host.runs_ = {{0, "would add 2 records to B:LAB.001 as records 3 to 4\n"}, {0, "added 2 records\n"}};
  t.console.Keys("b").Then([&] { EXPECT_EQ(t.console.Row(3), "THE LIST TO ADD THEM TO (ONE NOT MADE YET IS MADE)"); });
  t.console.Keys("b").Then([&] { EXPECT_EQ(t.console.Row(23), "THE WORKSHEET (ENTER ALONE FOR THE FIRST)?"); });
  // The answers are the worksheet, the work address, yes to skipping contacts without an address
  // and no to skipping duplicates; the last one starts the dry run.
  t.console.Keys("Contacts 2024<Enter>w<Enter>y<Enter>n<Enter>").Then([&] {
    EXPECT_EQ(t.console.Row(3), "would add 2 records to B:LAB.001 as records 3 to 4");
    // Broken outside the quotes, the first row ending as a shell goes on to the next.
    EXPECT_EQ(t.console.Row(24), "lablist import /home/op/Downloads/office.xlsx B:LAB.001 --worksheet \\");
    EXPECT_EQ(t.console.Row(25), "'Contacts 2024' --address work --skip-incomplete --dry-run");
  });
  // The space leaves the paged report, and only then is the question asked.
  t.console.Keys(" ").Then([&] { EXPECT_EQ(t.console.Row(23), "IMPORT THEM Y OR N?"); });
  t.console.Keys("y<Enter>").Then([&] { EXPECT_EQ(t.console.Row(3), "added 2 records"); });
  t.console.Keys(" ");
  ShowImportScreen(t.platform, host);
  Argv import = {"lablist",   "import",      "/home/op/Downloads/office.xlsx",
                 "B:LAB.001", "--worksheet", "Contacts 2024",
                 "--address", "work",        "--skip-incomplete"};
  Argv dry_run = import;
  dry_run.emplace_back("--dry-run");
  // The worksheet name is one argument without quotes, which belong to the displayed command only.
  // Apart from "--dry-run" both commands must be equal.
  EXPECT_EQ(host.argvs_, (std::vector<Argv>{dry_run, import}));
}

TEST_F(ListScreensTest, ARefusedDryRunOrANoImportsNothing) {
  // Status 84 must end the screen right after the report, so no further key is queued; status 0
  // reaches the question, which gets an n.
  for (int status : {84, 0}) {
    TestPlatform t2;
    FakeMenuHost host2;
    host2.importable_ = {"/home/op/contacts.csv"};
    host2.runs_ = {{status, "lablist: contacts.csv:3: a problem\n"}};
    t2.console.Keys("ac<Enter>nn<Enter>n<Enter> ");
    if (status == 0) t2.console.Keys("n<Enter>");
    ShowImportScreen(t2.platform, host2);
    EXPECT_EQ(host2.argvs_.size(), 1u) << status;
  }
}

TEST_F(ListScreensTest, ADryRunThatAddsNothingAsksNothing) {
  // The line that counts comes second, after a note, so it must be found at the start of a later
  // line too.
  host.runs_ = {{0,
                 "lablist: contacts.csv:2: note: contact left out: no address\n"
                 "would add 0 records to B:LAB.001; 1 note, 1 left out\n"}};
  host.importable_ = {"/home/op/contacts.csv"};
  t.console.Keys("ac<Enter>nn<Enter>n<Enter> ").Then([&] {
    EXPECT_EQ(t.console.Row(22), "NOTHING TO IMPORT. PRESS ANY KEY TO GO BACK TO THE MENU");
    EXPECT_NE(t.console.Row(23), "IMPORT THEM Y OR N?");
  });
  t.console.Keys(" ");
  ShowImportScreen(t.platform, host);
  EXPECT_EQ(host.argvs_.size(), 1u);
  // An empty script shows that the screen did wait for the last key instead of returning at once.
  EXPECT_TRUE(t.console.script_.empty());
}

TEST_F(ListScreensTest, AReportLineLongerThanTheRowBreaksBetweenWords) {
  host.runs_ = {{84,
                 "lablist: a.csv:1: the header row is none that lablist knows: it needs the columns "
                 "last_name and may have last_name, first_name, address_1\n"}};
  t.console.Keys("ac<Enter>nn<Enter>n<Enter>").Then([&] {
    // This row is 73 characters long; a blank and "columns" would make it 81, one more than fits.
    EXPECT_EQ(t.console.Row(3), "lablist: a.csv:1: the header row is none that lablist knows: it needs the");
    EXPECT_EQ(t.console.Row(4), "columns last_name and may have last_name, first_name, address_1");
  });
  t.console.Keys(" ");
  ShowImportScreen(t.platform, host);
}

TEST_F(ListScreensTest, EscapeOutOfEveryQuestionRunsNothingThatWrites) {
  // Each entry answers some questions and then goes back. With a CSV file the address comes right
  // after the list, so "ab<Esc>" stops there. "c<Enter><Esc>" gives an empty path, which already
  // counts as going back.
  const std::string escapes[] = {
      "<Esc>", "b<Esc>", "b<Esc>", "ab<Esc>", "ab<Enter><Esc>", "ab<Enter>n<Enter><Esc>", "c<Esc>", "c<Enter><Esc>",
  };
  for (const std::string& keys : escapes) {
    SCOPED_TRACE(keys);
    TestPlatform t2;
    FakeMenuHost host2;
    host2.importable_ = {"/home/op/contacts.csv", "/home/op/office.xlsx"};
    t2.console.Keys(keys);
    ShowImportScreen(t2.platform, host2);
    EXPECT_TRUE(host2.argvs_.empty());
  }
  // At the last question, after the dry run.
  host.runs_ = {{0, "would add 2 records\n"}};
  // The space closes the dry run's report and Escape answers the last question, so the dry run
  // stays the only command.
  t.console.Keys("ab<Enter>n<Enter>n<Enter> <Esc>");
  ShowImportScreen(t.platform, host);
  EXPECT_EQ(host.argvs_.size(), 1u);
}

// Each case is a full set of answers and the one command it must give, with the options after the
// path. Enter alone takes the suggested path, and a file that exists needs a further y.
TEST_F(ListScreensTest, ExportAsksTheFormatTheDeletedAndTheFileAndReplacesOnlyOnYes) {
  struct Case {
    std::string keys;
    Argv argv;  // empty: nothing run
  } cases[] = {
      {"bc<Enter>n<Enter><Enter> ", {"lablist", "export", "B:LAB.001", "/home/op/LAB.001.csv"}},
      {"bx<Enter>y<Enter>/tmp/out.xlsx<Enter> ",
       {"lablist", "export", "B:LAB.001", "/tmp/out.xlsx", "--xlsx", "--all"}},
      {"bv<Enter>n<Enter>/home/op/there.vcf<Enter>y<Enter> ",
       {"lablist", "export", "B:LAB.001", "/home/op/there.vcf", "--vcard"}},
      {"bv<Enter>n<Enter>/home/op/there.vcf<Enter>n<Enter>", {}},
      {"bq<Enter><Esc>", {}},
      {"bc<Enter><Esc>", {}},
      {"bc<Enter>n<Enter><Esc>", {}},
      {"a", {}},  // LAB.000 is not made yet: a beep, then
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    TestPlatform t2;
    t2.drives.WriteAll("B:LAB.001", std::string(169, ' '));
    FakeMenuHost host2;
    host2.existing_ = {"/home/op/there.vcf"};
    t2.console.Keys(c.keys);
    // The missing list is refused and the picker stays open, so it takes Escape to end the screen.
    if (c.keys == "a") t2.console.Keys("<Esc>");
    ShowExportScreen(t2.platform, host2);
    EXPECT_EQ(host2.argvs_, c.argv.empty() ? std::vector<Argv>{} : std::vector<Argv>{c.argv});
  }
}

TEST_F(ListScreensTest, CheckOffersTheRepairOnlyWhenItFoundAFault) {
  host.runs_ = {{85, "B:LAB.001: fault: the file ends in 2 bytes of a torn record after record 2\n"},
                {0, "B:LAB.001: copied to B:LAB001.BAK\nB:LAB.001: repaired\n"}};
  // Takes the usual backup name, so the screen has to announce the next free one, B:LAB001.B01.
  t.drives.WriteAll("B:LAB001.BAK", "AN OLDER BACKUP");
  t.console.Keys("b ").Then([&] {
    EXPECT_EQ(t.console.Row(23), "REPAIR Y OR N?");
    // The backup's own name; a list with no counter yet has only itself copied.
    EXPECT_EQ(t.console.Row(22), "A REPAIR COPIES THE LIST TO B:LAB001.B01 FIRST");
    // The report starts on row 5, below the line naming the list and a blank one.
    EXPECT_EQ(t.console.Row(5), "B:LAB.001: fault: the file ends in 2 bytes of a torn record after record 2");
  });
  t.console.Keys("y<Enter>").Then([&] {
    EXPECT_EQ(t.console.Row(3), "B:LAB.001: copied to B:LAB001.BAK");
    EXPECT_EQ(t.console.Row(25), "lablist check B:LAB.001 --repair");
  });
  t.console.Keys(" ");
  ShowCheckScreen(t.platform, host);
  EXPECT_EQ(host.argvs_,
            (std::vector<Argv>{{"lablist", "check", "B:LAB.001"}, {"lablist", "check", "B:LAB.001", "--repair"}}));

  // A check with status 0 must end after its report; the script holds no answer for a repair
  // question.
  TestPlatform clean;
  clean.drives.WriteAll("B:LAB.001", std::string(169, ' '));
  FakeMenuHost sound;
  sound.runs_ = {{0, "B:LAB.001: 1 record, 0 deleted\n"}};
  clean.console.Keys("b ");
  ShowCheckScreen(clean.platform, sound);
  EXPECT_EQ(sound.argvs_.size(), 1u);
}

}  // namespace
}  // namespace labels
