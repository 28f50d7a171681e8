// A printer's calibration moves every word of every kind of page; profiles saved and used by
// name; every PDF asks to be printed at actual size; --pages and --outline; the settings read
// by labpdf itself, through a "|labpdf" printer.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <tuple>

#include "core/files/record_counter.h"
#include "core/jobs/label_row.h"
#include "host/host_printers.h"
#include "labreport/labreport.h"
#include "testing/label_list.h"
#include "testing/pdf_words.h"
#include "testing/test_platform.h"

namespace labels {
namespace {

using testing::PdfWord;
using testing::PdfWords;
using testing::Quoted;
using testing::RunLabpdf;

// Two labels and an empty right side, as labprint prints them.
std::string LabelJob() {
  // Each row of the job is a pair of labels, with a tab between the left and the right one. The
  // tests rely on the order of the three names: MARY SMITH is the first label and ANN LEE the
  // third, alone in the second row.
  return std::string(kPrinterSetup) + std::string(41, ' ') + "ABC   1\t" + std::string(34, ' ') + "ABC   2\r\n" +
         "     MARY SMITH \tJOHN DOE \r\n     12 OAK ST \t9 ELM ST \r\n      \t \r\n     SPRINGFIELD IL   62704\t"
         "TROY NY   12180\r\n" +
         std::string(kPrinterSetup) + std::string(41, ' ') + "ABC   3\t" + std::string(34, ' ') + "ABC   0\r\n" +
         "     ANN LEE \t\r\n     1 MAIN ST \t\r\n      \t\r\n     ALBANY NY   12201\t\r\n";
}

// Runs labreport itself on a test platform and returns the bytes its printer received, so the PDF
// tests work on real report output. The 130 records make the report long enough for the --pages
// test, which needs at least four pages.
std::string ReportJob() {
  testing::TestPlatform t;
  std::vector<LabelRecord> records;
  for (int i = 1; i <= 130; ++i) {
    records.push_back(testing::MakeRecord({.last = "LAST" + std::to_string(i),
                                           .first = "FIRST",
                                           .address1 = std::to_string(i) + " MAIN ST",
                                           .city_state = "TOWN ST",
                                           .zip = std::to_string(10000 + i % 7)}));
  }
  testing::WriteLabelList(t.drives, "001", records);
  t.console.Keys("y<Enter>ACME<Enter>LAB.001<Enter>F<Enter>");
  EXPECT_EQ(RunLabreport(t.platform, {}), 0);
  return t.printer.bytes_;
}

// Gives each test a temporary folder holding a label job and a report job, and points the profiles
// file and the templates there, so that profiles on the machine cannot move the words. An
// inherited LABELS_PROFILE is cleared because it would shift the output that counts as plain. The
// environment belongs to the whole process, so the destructor takes the variables out again.
struct CalibrationTest : ::testing::Test {
  CalibrationTest() {
    setenv("XDG_CONFIG_HOME", (dir.path() + "/config").c_str(), 1);
    unsetenv("LABELS_PROFILE");
    setenv("LABELS_TEMPLATES", dir.path().c_str(), 1);  // the built-in sheets alone
    testing::WriteWhole(labels, LabelJob());
    testing::WriteWhole(report, ReportJob());
  }
  ~CalibrationTest() override {
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("LABELS_PROFILE");
    unsetenv("LABELS_TEMPLATES");
  }

  std::vector<PdfWord> WordsOf(const std::string& arguments) {
    std::string pdf = dir.path() + "/out.pdf";
    // The same path serves every call; without this a run that wrote nothing would leave the words
    // of the run before to be compared.
    std::remove(pdf.c_str());
    EXPECT_EQ(RunLabpdf(arguments + " -o " + Quoted(pdf), dir.path() + "/errors"), 0)
        << arguments << ": " << testing::ReadWhole(dir.path() + "/errors");
    return PdfWords(pdf);
  }

  testing::TempDir dir;
  // These are built from dir, so dir has to be declared before them; the constructor's body then
  // finds both paths ready.
  std::string labels = dir.path() + "/labels.prn", report = dir.path() + "/report.prn";
};

// The words in the order of their places, which moving and scaling keep (pdftotext's reading
// order may change).
std::vector<PdfWord> InPlaceOrder(std::vector<PdfWord> words) {
  std::sort(words.begin(), words.end(), [](const PdfWord& a, const PdfWord& b) {
    return std::tie(a.page, a.y_max, a.x_min) < std::tie(b.page, b.y_max, b.x_min);
  });
  return words;
}

// Each word of moved is the word of plain at x * sx + dx, y * sy + dy.
void ExpectMoved(std::vector<PdfWord> plain, std::vector<PdfWord> moved, double dx, double dy, double sx = 1,
                 double sy = 1) {
  plain = InPlaceOrder(std::move(plain));
  moved = InPlaceOrder(std::move(moved));
  // A failed ASSERT leaves only this function, and the calling test goes on. The sizes must agree
  // before the loop uses one index for both lists.
  ASSERT_EQ(plain.size(), moved.size());
  ASSERT_FALSE(plain.empty());
  for (size_t i = 0; i < plain.size(); ++i) {
    EXPECT_EQ(moved[i].text, plain[i].text);
    // All in points: a word at x 100 with a scale of 1.01 and an offset of 7.2 is expected at
    // 108.2, give or take 0.02.
    EXPECT_NEAR(moved[i].x_min, plain[i].x_min * sx + dx, 0.02) << plain[i].text;
    EXPECT_NEAR(moved[i].y_max, plain[i].y_max * sy + dy, 0.02) << plain[i].text;
  }
}

TEST_F(CalibrationTest, AnOffsetMovesEveryWordOfSheetsDocumentsAndStockExactly) {
  // A point is 1/72 inch, so 0.1in is 7.2 points and -2mm about -5.67. Word positions count down
  // from the top of the page, so the negative offset moves words up.
  const double dx = 7.2, dy = -2 * 72 / 25.4;  // 0.1in,-2mm
  for (std::string arguments :
       {Quoted(labels) + " --sheet 'avery 5160'", Quoted(labels) + " --sheet 'avery 5160' --style listing",
        Quoted(report) + " --paper letter", Quoted(report) + " --paper a4 --landscape", Quoted(labels) + " --stock"}) {
    SCOPED_TRACE(arguments);
    std::vector<PdfWord> plain = WordsOf(arguments);
    ExpectMoved(plain, WordsOf(arguments + " --offset 0.1in,-2mm"), dx, dy);
    // With no offset the scale must work from the top left corner of the page: a word at 200, 300
    // goes to 202, 294.
    ExpectMoved(plain, WordsOf(arguments + " --offset 0,0 --scale 1.01,0.98"), 0, 0, 1.01, 0.98);
  }
}

TEST_F(CalibrationTest, ASavedProfileIsUsedByNameAndByLabelsProfile) {
  std::string sheet = Quoted(labels) + " --sheet 'avery 5160'";
  std::vector<PdfWord> plain = WordsOf(sheet);
  std::string out = dir.path() + "/saved";
  ASSERT_EQ(RunLabpdf("--offset 0.1in,-2mm --scale 1.01,0.98 --save-calibration laser >" + Quoted(out)), 0);
  // The second save overwrites the captured output but has to keep the first profile in
  // printers.conf. It gives no scale, which is saved as 1,1.
  ASSERT_EQ(RunLabpdf("--offset 1mm,1mm --save-calibration inkjet >" + Quoted(out)), 0);
  EXPECT_NE(testing::ReadWhole(out).find("\"inkjet\" saved"), std::string::npos) << testing::ReadWhole(out);
  EXPECT_EQ(testing::ReadWhole(dir.path() + "/config/labels/printers.conf"),
            "[laser]\noffset = 0.1in,-2mm\nscale = 1.01,0.98\n\n[inkjet]\noffset = 1mm,1mm\nscale = 1,1\n");
  ExpectMoved(plain, WordsOf(sheet + " --profile laser"), 7.2, -2 * 72 / 25.4, 1.01, 0.98);
  setenv("LABELS_PROFILE", "inkjet", 1);
  // Without --profile the name comes from LABELS_PROFILE; 1mm is about 2.83 points each way.
  ExpectMoved(plain, WordsOf(sheet), 72 / 25.4, 72 / 25.4);
  // The command line's offset in place of the profile's; its scale kept.
  setenv("LABELS_PROFILE", "laser", 1);
  ExpectMoved(plain, WordsOf(sheet + " --offset 0,0"), 0, 0, 1.01, 0.98);
  // LABELS_PROFILE still says laser here, so this shows that --profile goes before it.
  ExpectMoved(plain, WordsOf(sheet + " --profile inkjet"), 72 / 25.4, 72 / 25.4);
  unsetenv("LABELS_PROFILE");
  EXPECT_EQ(RunLabpdf(sheet + " --profile nosuch -o " + Quoted(out + ".pdf"), out), 2);
  EXPECT_NE(testing::ReadWhole(out).find("no printer profile \"nosuch\""), std::string::npos);
}

// The profiles file is read only as far as it can be one: a device or a FIFO with no writer
// fails at once, a file longer than any profiles file fails, and neither is written over.
TEST_F(CalibrationTest, AProfilesFileIsReadNoFurtherThanOneCanBe) {
  std::string conf = dir.path() + "/config/labels/printers.conf", errors = dir.path() + "/errors";
  // No profile has been saved in this test, so the folder for the file has to be made first.
  ASSERT_EQ(std::system(("mkdir -p " + Quoted(dir.path() + "/config/labels")).c_str()), 0);
  struct Case {
    const char* name;
    std::string make;
    int status;
    std::string said;
  } cases[] = {
      {"a link to /dev/zero", "ln -s /dev/zero " + Quoted(conf), 64, ": bad file name (not a plain file) (error 64)"},
      {"a FIFO", "mkfifo " + Quoted(conf), 64, ": bad file name (not a plain file) (error 64)"},
      {"100 KB", "head -c 100000 /dev/zero | tr '\\0' '#' >" + Quoted(conf), 57,
       ": device I/O error (longer than 65536 bytes) (error 57)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the link or the FIFO itself, not what a link points to, so that the next case can be
    // made under the same name.
    std::remove(conf.c_str());
    ASSERT_EQ(std::system(c.make.c_str()), 0);
    // One run reads the profile and the other saves one. Both must fail with the same status and
    // message, so saving may not replace a file it could not read.
    for (const std::string& run : {Quoted(labels) + " --sheet 'avery 5160' --profile laser -o /dev/null",
                                   std::string("--offset 1mm,1mm --save-calibration laser")}) {
      EXPECT_EQ(RunLabpdf(run, errors), c.status) << run;
      EXPECT_EQ(testing::ReadWhole(errors), "labpdf: " + conf + c.said + "\n");
    }
  }
  // The 100 KB case ran last, so its file is the one still there, and the failed save has left it
  // whole.
  EXPECT_EQ(testing::ReadWhole(conf), std::string(100000, '#'));
}

// The catalog that qpdf finds in the PDF: the object the trailer's /Root names.
std::string Catalog(const std::string& pdf) {
  std::string trailer = pdf + ".trailer", catalog = pdf + ".catalog";
  if (std::system(("qpdf --show-object=trailer " + Quoted(pdf) + " >" + Quoted(trailer)).c_str()) != 0) return "";
  std::string text = testing::ReadWhole(trailer);
  size_t root = text.find("/Root ");
  if (root == std::string::npos) return "";
  // Takes the object number up to the next blank: "/Root 1 0 R" gives "1".
  std::string number = text.substr(root + 6, text.find(' ', root + 6) - root - 6);
  if (std::system(("qpdf --show-object=" + number + " " + Quoted(pdf) + " >" + Quoted(catalog)).c_str()) != 0)
    return "";
  return testing::ReadWhole(catalog);
}

TEST_F(CalibrationTest, EveryPdfAsksToBePrintedAtActualSize) {
  std::string file = dir.path() + "/file.pdf", piped = dir.path() + "/piped.pdf";
  for (std::string arguments : {Quoted(labels) + " --sheet 'avery 5160'", Quoted(report) + " --paper letter",
                                Quoted(labels) + " --stock", std::string("--calibration --sheet 'avery l7160'")}) {
    SCOPED_TRACE(arguments);
    ASSERT_EQ(RunLabpdf(arguments + " -o " + Quoted(file)), 0);
    // Without -o the PDF goes to standard output, so both ways of writing it are checked.
    ASSERT_EQ(RunLabpdf(arguments + " >" + Quoted(piped)), 0);
    for (const std::string& pdf : {file, piped}) {
      EXPECT_NE(Catalog(pdf).find("/ViewerPreferences << /PrintScaling /None >>"), std::string::npos) << Catalog(pdf);
      EXPECT_EQ(std::system(("qpdf --check " + Quoted(pdf) + " >/dev/null 2>&1").c_str()), 0) << pdf;
      EXPECT_FALSE(PdfWords(pdf).empty());
    }
  }
}

// The rectangles and closed paths drawn in a PDF written by qpdf --qdf (its streams plain).
size_t ClosedPaths(const std::string& qdf) {
  std::istringstream content(testing::ReadWhole(qdf));
  size_t paths = 0;
  // In PDF content "re" adds a rectangle and "h" closes a path. The comparison adds 1 for either
  // operator and 0 for any other token.
  for (std::string token; content >> token;) paths += token == "re" || token == "h";
  return paths;
}

TEST_F(CalibrationTest, TheCalibrationPageHasEveryCellAndTheInstructions) {
  std::string pdf = dir.path() + "/calibration.pdf", flat = pdf + ".qdf";
  ASSERT_EQ(RunLabpdf("--calibration --sheet 'avery 5160' -o " + Quoted(pdf)), 0);
  EXPECT_EQ(testing::PdfPageSizes(pdf), std::vector<std::string>{"612 x 792"});
  std::string text;
  // Joined with blanks, since the phrases looked for run over several words.
  for (const PdfWord& word : PdfWords(pdf)) text += word.text + " ";
  for (const char* words : {"Calibration page for Avery 5160", "actual size", "--save-calibration", "--profile"})
    EXPECT_NE(text.find(words), std::string::npos) << words;
  // 30 cells, each an outline of its own.
  ASSERT_EQ(std::system(("qpdf --qdf --object-streams=disable " + Quoted(pdf) + " " + Quoted(flat)).c_str()), 0);
  // At least, not exactly: the page may draw other closed shapes besides the cells.
  EXPECT_GE(ClosedPaths(flat), 30u);
  // A calibration page without a sheet to draw is refused with status 2.
  EXPECT_EQ(RunLabpdf("--calibration -o " + Quoted(pdf), dir.path() + "/errors"), 2);
}

TEST_F(CalibrationTest, OutlinesAreDrawnOnlyWhenAskedFor) {
  for (bool outline : {false, true}) {
    std::string pdf = dir.path() + "/sheet.pdf", flat = pdf + ".qdf";
    ASSERT_EQ(
        RunLabpdf(Quoted(labels) + " --sheet 'avery 5160'" + (outline ? " --outline" : "") + " -o " + Quoted(pdf)), 0);
    ASSERT_EQ(std::system(("qpdf --qdf --object-streams=disable " + Quoted(pdf) + " " + Quoted(flat)).c_str()), 0);
    // The job has only three labels, yet --outline must bring the count to 30, one for each cell
    // of the sheet; without it the count must stay below that.
    EXPECT_EQ(ClosedPaths(flat) >= 30, outline);
  }
}

TEST_F(CalibrationTest, PagesWritesOnlyThosePagesNumberedAsInTheWholeDocument) {
  std::vector<PdfWord> all = WordsOf(Quoted(report) + " --paper letter");
  int pages = all.back().page;
  // With four pages or more, the range 2-3 leaves out pages at both ends.
  ASSERT_GE(pages, 4);
  std::string pdf = dir.path() + "/pages.pdf";
  ASSERT_EQ(RunLabpdf(Quoted(report) + " --paper letter --pages 2-3 -o " + Quoted(pdf)), 0);
  std::vector<PdfWord> some = PdfWords(pdf);
  std::vector<std::string> want, got;
  for (const PdfWord& word : all) {
    if (word.page == 2 || word.page == 3) want.push_back(word.text);
  }
  // Only the texts are compared, because the pages of the short PDF are counted from 1 again.
  for (const PdfWord& word : some) got.push_back(word.text);
  EXPECT_EQ(got, want);
  EXPECT_EQ(testing::PdfPages(pdf), 2);
  std::string text;
  for (const std::string& word : got) text += word + " ";
  // The total printed is still that of the whole report, though this PDF has two pages.
  EXPECT_NE(text.find("PAGE 2 OF " + std::to_string(pages)), std::string::npos);
  EXPECT_NE(text.find("PAGE 3 OF " + std::to_string(pages)), std::string::npos);

  // Sheets: the second of two (three labels, the first sheet all but its last two cells used).
  ASSERT_EQ(RunLabpdf(Quoted(labels) + " --sheet 'avery 5160' --skip 28 --pages 2 -o " + Quoted(pdf)), 0);
  std::vector<PdfWord> second = PdfWords(pdf);
  ASSERT_FALSE(second.empty());
  // Of 30 cells 28 are skipped, so MARY SMITH and JOHN DOE take cells 29 and 30 and ANN LEE opens
  // the second sheet.
  EXPECT_EQ(second[0].text, "ANN");
  // A range wholly past the end is an error that tells the real number of pages, not an empty PDF.
  EXPECT_EQ(RunLabpdf(Quoted(report) + " --paper letter --pages 99 -o " + Quoted(pdf), dir.path() + "/errors"), 2);
  EXPECT_NE(testing::ReadWhole(dir.path() + "/errors").find("the document has " + std::to_string(pages) + " pages"),
            std::string::npos);
}

TEST_F(CalibrationTest, TheSheetSettingsWorkThroughAPipePrinter) {
  const char* bin = std::getenv("LABELS_BIN");
  std::string pdf = dir.path() + "/piped.pdf";
  // The printer's command below names no sheet, skip or paper; labpdf can learn them only from the
  // environment it inherits.
  setenv("LABELS_SHEET", "avery 5160", 1);
  setenv("LABELS_SHEET_SKIP", "4", 1);
  setenv("LABELS_PAPER", "a4", 1);
  {
    PipePrinter printer(Quoted(std::string(bin ? bin : ".") + "/labpdf") + " -o " + Quoted(pdf));
    printer.SetWidth(Printer::kNoLineBreak);
    printer.Print(LabelJob());
    printer.EndJob();
  }
  std::vector<PdfWord> words = PdfWords(pdf);
  ASSERT_FALSE(words.empty());
  EXPECT_EQ(words[0].text, "MARY");
  // Cell 5: the second row, in the middle.
  EXPECT_GT(words[0].x_min, 0.1875 * 72 + 2.75 * 72);
  EXPECT_GT(words[0].y_min, 1.5 * 72);
  // The sheet decides the page size here, although LABELS_PAPER says a4.
  EXPECT_EQ(testing::PdfPageSizes(pdf), std::vector<std::string>{"612 x 792"});
  {
    // A report through the same printer: on the paper of the settings.
    PipePrinter printer(Quoted(std::string(bin ? bin : ".") + "/labpdf") + " -o " + Quoted(pdf));
    printer.SetWidth(Printer::kNoLineBreak);
    printer.Print(testing::ReadWhole(report));
    printer.EndJob();
  }
  std::vector<std::string> sizes = testing::PdfPageSizes(pdf);
  ASSERT_FALSE(sizes.empty());
  // The command and the settings are those of the label job, so it is the content of the job that
  // makes labpdf leave the sheet aside and use A4.
  EXPECT_EQ(sizes[0], "595.276 x 841.89");
  // The fixture's destructor does not clear these three, and they would reach later tests in the
  // same process.
  unsetenv("LABELS_SHEET");
  unsetenv("LABELS_SHEET_SKIP");
  unsetenv("LABELS_PAPER");
}

}  // namespace
}  // namespace labels
