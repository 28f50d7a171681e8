/*
 * Drives the mailing screen with queued keys against a fake host, then checks which programs it
 * asked for and what it wrote to the home folder. The fixture sets up a list of three records and
 * a set of settings, which a test may replace before it shows the screen. Checks inside Then look
 * at the screen at that point in the keys; those after ShowMailingScreen look at what the host
 * recorded.
 */
#include "labels/mailing_screen.h"

#include <gtest/gtest.h>

#include "core/files/record_counter.h"
#include "labels/print_jobs_fixture.h"
#include "testing/label_list.h"

namespace labels {
namespace {

using testing::FakeMenuHost;
using testing::MakeRecord;
using testing::TestPlatform;
using Argv = std::vector<std::string>;

class MailingScreenTest : public ::testing::Test {
 protected:
  MailingScreenTest() {
    // The zip codes put the records in the order 2, 3, 1, so a job in zip order can be told from
    // one in record order.
    testing::WriteLabelList(t.drives, "001",
                            {MakeRecord({.last = "ONE", .zip = "62704"}), MakeRecord({.last = "TWO", .zip = "06010"}),
                             MakeRecord({.last = "THREE", .zip = "19901"})});
    host.settings_ = "sheet = Avery 5160\nenvelope = DL\nreturn_address = ACME\nprinter = pdf:/srv/pages\n";
  }

  TestPlatform t;
  FakeMenuHost host;
};

// The first case's keys read: b for the list, s for the piece, n to zip order, Enter twice for the
// whole list, n to the barcode, v to view, and a blank to leave the report. Letters skip the
// barcode question, and return labels skip the record questions as well.
TEST_F(MailingScreenTest, EachKindOfPieceIsItsLabpdfCommandLine) {
  struct Case {
    std::string keys;
    Argv argv;
  } cases[] = {
      {"bs<Enter>n<Enter><Enter><Enter>n<Enter>v<Enter> ",
       {"labpdf", "/home/op/.local/share/labels/MAILING.PRN", "--sheet", "Avery 5160", "-o",
        "/srv/pages/LAB001-SHEETS.PDF"}},
      {"bh<Enter>n<Enter><Enter><Enter>n<Enter>p<Enter> ",
       {"labpdf", "/home/op/.local/share/labels/MAILING.PRN", "--envelope", "DL", "--households", "--list", "B:LAB.001",
        "-o", "/srv/pages/LAB001-HOUSEHOLDS.PDF"}},
      {"bl<Enter>n<Enter><Enter><Enter>/home/op/letter.md<Enter>v<Enter> ",
       {"labpdf", "/home/op/.local/share/labels/MAILING.PRN", "--letter", "/home/op/letter.md", "-o",
        "/srv/pages/LAB001-LETTERS.PDF"}},
      {"br<Enter>v<Enter> ",
       {"labpdf", "--sheet", "Avery 5160", "--return-labels", "-o", "/srv/pages/LAB001-RETURN.PDF"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    // A fresh platform and host for each case, since the fake host gathers command lines and home
    // files from one showing to the next.
    TestPlatform t2;
    t2.drives.WriteAll("B:LAB.001", t.drives.ReadAll("B:LAB.001"));
    t2.drives.WriteAll("B:001", t.drives.ReadAll("B:001"));
    FakeMenuHost host2;
    host2.settings_ = host.settings_;
    t2.console.Keys(c.keys);
    ShowMailingScreen(t2.platform, host2);
    // Exactly one command line: even the case that answers p runs no lp, because the printer is a
    // pdf: folder.
    EXPECT_EQ(host2.argvs_, std::vector<Argv>{c.argv});
    // Return labels have an option in argv[1], and then no job may have been written.
    EXPECT_EQ(host2.home_files_.count("MAILING.PRN"), c.argv[1].ends_with("MAILING.PRN") ? 1u : 0u);
  }
}

TEST_F(MailingScreenTest, TheRangeAndTheZipOrderGoIntoTheJob) {
  // Record 3 is at position 2 and record 1 at position 3, so the job holds THREE and then ONE. In
  // record order, 3 to 1 would run from 3 to the end and leave ONE out.
  t.drives.WriteAll("A:SRTLAB.KEY", " 2 \r\n 3 \r\n 1 \r\n");
  t.console.Keys("be<Enter>y<Enter>a<Enter>3<Enter>1<Enter>").Then([&] {
    // The run's count stands alone: the list of pieces is gone from under it.
    EXPECT_TRUE(t.console.Row(5).ends_with(" LABELS PRINTED")) << t.console.Row(5);
    EXPECT_EQ(t.console.Row(6), "");
  });
  t.console.Keys("n<Enter>v<Enter> ");
  ShowMailingScreen(t.platform, host);
  const std::string& job = host.home_files_["MAILING.PRN"];
  EXPECT_EQ(job.find("TWO"), std::string::npos);  // before the first, in zip order
  size_t three = job.find("THREE");
  size_t one = job.find("ONE");
  ASSERT_NE(three, std::string::npos);
  ASSERT_NE(one, std::string::npos);
  EXPECT_LT(three, one);
}

TEST_F(MailingScreenTest, AMissingSettingOrBarcodeIsToldAndNothingIsMade) {
  host.settings_ = "printer = pdf:/srv/pages\n";
  t.console.Keys("bs<Enter>").Then([&] { EXPECT_EQ(t.console.Row(22), "SET UP THE SHEET FIRST (U ON THE MENU)"); });
  t.console.Keys("<Enter>");
  ShowMailingScreen(t.platform, host);
  // These settings serve the next two runs: the envelope is there, but neither the barcode's
  // setting nor a printer is.
  host.settings_ = "envelope = 10\n";
  t.console.Keys("be<Enter>n<Enter><Enter><Enter>y<Enter>").Then([&] {
    EXPECT_EQ(t.console.Row(22), "SET UP THE BARCODE'S SERVICE TYPE AND MAILER ID FIRST (U ON THE MENU)");
  });
  t.console.Keys("<Enter>");
  ShowMailingScreen(t.platform, host);
  // Printing pages needs a printer that takes them.
  t.console.Keys("be<Enter>n<Enter><Enter><Enter>n<Enter>p<Enter>").Then([&] {
    // The second line of the message, as paged text starts on row 3.
    EXPECT_EQ(t.console.Row(4), "OF PDFS OR A CUPS QUEUE AS THE PRINTER, OR VIEW THEM");
  });
  t.console.Keys(" ");
  ShowMailingScreen(t.platform, host);
  EXPECT_TRUE(host.argvs_.empty());
  EXPECT_TRUE(host.home_files_.empty());  // not even the job the pieces would come from
}

TEST_F(MailingScreenTest, PiecesMadeBeforeAreReplacedOnlyOnYes) {
  host.existing_ = {"/srv/pages/LAB001-SHEETS.PDF"};
  t.console.Keys("bs<Enter>n<Enter><Enter><Enter>n<Enter>v<Enter>").Then([&] {
    EXPECT_EQ(t.console.Row(21), "/srv/pages/LAB001-SHEETS.PDF IS THERE ALREADY");
    EXPECT_EQ(t.console.Row(23), "REPLACE IT Y OR N?");
  });
  t.console.Keys("n<Enter>");
  ShowMailingScreen(t.platform, host);
  EXPECT_TRUE(host.argvs_.empty());
  EXPECT_TRUE(host.home_files_.empty());
  t.console.Keys("bs<Enter>n<Enter><Enter><Enter>n<Enter>v<Enter>y<Enter> ");
  ShowMailingScreen(t.platform, host);
  // One command line after two runs: the n of the first started nothing, and the y of the second
  // ran labpdf.
  ASSERT_EQ(host.argvs_.size(), 1u);
  EXPECT_EQ(host.argvs_[0].back(), "/srv/pages/LAB001-SHEETS.PDF");
}

}  // namespace
}  // namespace labels
