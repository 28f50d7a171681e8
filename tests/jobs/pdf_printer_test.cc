// The pdf:FOLDER printer, with the labpdf built beside this test.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "core/jobs/label_row.h"
#include "core/ports/failure.h"
#include "host/host_printers.h"
#include "testing/faulty_drives.h"
#include "testing/pdf_words.h"

namespace labels {
namespace {

using testing::FilesIn;

// Builds a job that starts with the printer setup bytes, then a row holding ABC 1 and ABC 0, then
// a four-line address whose third line is blank. The sheet test needs this shape: it lands on
// labels, while the plain text of A REPORT goes on paper.
std::string LabelJob() {
  return std::string(kPrinterSetup) + std::string(41, ' ') + "ABC   1\t" + std::string(34, ' ') + "ABC   0\r\n" +
         "     MARY SMITH \t\r\n     12 OAK ST \t\r\n      \t\r\n     SPRINGFIELD IL   62704\t\r\n";
}

// A PdfPrinter on the folder pdf of a fresh temporary folder.
struct PdfFolder {
  explicit PdfFolder(std::string sheet = "", std::string skip = "")
      : printer(folder, std::move(sheet), std::move(skip)) {
    printer.SetWidth(Printer::kNoLineBreak);
  }
  testing::TempDir dir;
  // Members are initialised in declaration order, so dir must come before folder and folder before
  // printer. Destruction runs in reverse, so the printer is gone before its temporary folder. The
  // structured bindings in the tests also follow this order.
  std::string folder = dir.path() + "/pdf";
  PdfPrinter printer;
};

TEST(PdfPrinterTest, EachJobIsItsOwnPdfNamedAsASpoolJob) {
  PdfFolder pdf;
  auto& [dir, folder, printer] = pdf;
  printer.EndJob();
  EXPECT_TRUE(FilesIn(folder).empty()) << "a job without bytes leaves no file";
  printer.Print("FIRST JOB\r\n");
  printer.EndJob();
  printer.Print(LabelJob());
  printer.EndJob();
  std::vector<std::string> files = FilesIn(folder);
  ASSERT_EQ(files.size(), 2u);
  for (size_t i = 0; i < files.size(); ++i) {
    // File 0 must end in -1.PDF and file 1 in -2.PDF, so the empty job above used up no number.
    EXPECT_TRUE(files[i].rfind("JOB-", 0) == 0 && files[i].ends_with("-" + std::to_string(i + 1) + ".PDF")) << files[i];
  }
  EXPECT_EQ(printer.job_path(), folder + "/" + files[1]);
  std::vector<testing::PdfWord> first = testing::PdfWords(folder + "/" + files[0]);
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0].text + " " + first[1].text, "FIRST JOB");
  // One entry means one page; 612 x 792 points at 72 to the inch is 8.5 x 11 inches.
  EXPECT_EQ(testing::PdfPageSizes(folder + "/" + files[1]), std::vector<std::string>{"612 x 792"});
}

TEST(PdfPrinterTest, ASheetPutsLabelJobsOnItsLabelsAndOtherJobsOnPaper) {
  PdfFolder pdf("avery l7163", "3");
  auto& [dir, folder, printer] = pdf;
  setenv("LABELS_TEMPLATES", dir.path().c_str(), 1);  // the built-in sheets alone
  setenv("LABELS_PAPER", "letter", 1);
  printer.Print(LabelJob());
  printer.EndJob();
  printer.Print("A REPORT\r\n");
  printer.EndJob();
  std::vector<std::string> files = FilesIn(folder);
  ASSERT_EQ(files.size(), 2u);
  // This is A4, 210 x 297 mm times 72 / 25.4: the sheet sets the page size even though
  // LABELS_PAPER says letter.
  EXPECT_EQ(testing::PdfPageSizes(folder + "/" + files[0]), std::vector<std::string>{"595.276 x 841.89"});
  std::vector<testing::PdfWord> words = testing::PdfWords(folder + "/" + files[0]);
  ASSERT_FALSE(words.empty());
  // Cell 4 of the sheet: the second row, on the right.
  EXPECT_GT(words[0].x_min, (4.65 + 101.6) * 72 / 25.4);
  // Millimetres become points: 53.25 mm is about 150.9, and the 106.25 mm above is about 301.2.
  // Skipping 3 labels puts the first one in cell 4.
  EXPECT_GT(words[0].y_min, (15.15 + 38.1) * 72 / 25.4);
  EXPECT_EQ(testing::PdfPageSizes(folder + "/" + files[1]), std::vector<std::string>{"612 x 792"});
  // The environment is shared by the whole process, so later tests would otherwise see these
  // values.
  unsetenv("LABELS_TEMPLATES");
  unsetenv("LABELS_PAPER");
}

TEST(PdfPrinterTest, AJobLabpdfRefusesIsAPrinterFailureAndLeavesNoFile) {
  PdfFolder pdf("avery 9999");
  auto& [dir, folder, printer] = pdf;
  try {
    printer.Print(LabelJob());
    printer.EndJob();
    // Reached only when neither call throws; without it a job that was wrongly accepted would
    // pass.
    ADD_FAILURE() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.kind(), FailureKind::kPrinterFailure);
    EXPECT_NE(failure.detail().find("no sheet named \"avery 9999\""), std::string::npos) << failure.detail();
  }
  EXPECT_TRUE(FilesIn(folder).empty());
}

// The job is converted only once it has ended: while it is printed there is no PDF, and a
// job cut short leaves none (nor its spooled bytes).
TEST(PdfPrinterTest, AJobCutShortLeavesNoPdf) {
  PdfFolder pdf;
  auto& [dir, folder, printer] = pdf;
  printer.Print(LabelJob());
  EXPECT_TRUE(FilesIn(folder).empty());
  printer.AbandonJob();
  // Looks at the directory itself, so an entry of any name left behind fails the test.
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  // The same printer must still take a complete job after one was abandoned.
  printer.Print("A WHOLE JOB\r\n");
  printer.EndJob();
  EXPECT_EQ(FilesIn(folder).size(), 1u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
}

}  // namespace
}  // namespace labels
