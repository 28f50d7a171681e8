// The cups:QUEUE printer against a real CUPS server: cupsd started by the test in a folder of
// its own, on a local socket, with two queues of Debian's cups-filters "Generic PDF
// Printer" (its pdftopdf chain) on file: devices (FileDevice Yes), one taking A4 by default
// and one Letter. A job prints where its PDF has it, whatever the queue's paper.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <thread>

#include "core/jobs/label_row.h"
#include "core/ports/failure.h"
#include "host/cups_queues.h"
#include "host/host_printers.h"
#include "testing/faulty_drives.h"
#include "testing/pdf_words.h"

namespace labels {
namespace {

using testing::Quoted;
using testing::ReadWhole;

constexpr const char* kGenericPdf = "/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd";

std::string LabelJob() {
  std::string job(kPrinterSetup);
  for (int row = 0; row < 6; ++row) {
    job += std::string(41, ' ') + "ABC   " + std::to_string(2 * row + 1) + "\t" + std::string(34, ' ') + "ABC   " +
           std::to_string(2 * row + 2) + "\r\n" +
           "     MARY SMITH \t     JO DOE\r\n     12 OAK ST \t     1 MAIN ST\r\n" +
           "      \t\r\n     SPRINGFIELD IL   62704\tDOVER DE   19901\r\n";
  }
  return job;
}

int Shell(const std::string& command) { return WEXITSTATUS(std::system(command.c_str())); }

// cupsd on a socket in a temporary folder, until the end of the test.
class CupsServer {
 public:
  CupsServer() {
    std::string root = dir_.path();
    for (const char* folder : {"/spool", "/cache", "/state", "/log", "/out"}) mkdir((root + folder).c_str(), 0755);
    chmod((root + "/out").c_str(), 01777);  // the file: device writes as CUPS's own user
    chmod(root.c_str(), 0755);
    socket_ = root + "/cups.sock";
    std::ofstream(root + "/cupsd.conf") << "Listen " << socket_ << "\nLogLevel warn\nErrorLog " << root
                                        << "/log/error_log\n<Location />\n  Order allow,deny\n  Allow all\n"
                                           "</Location>\n<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                                           "  </Limit>\n</Policy>\n";
    std::ofstream(root + "/cups-files.conf")
        << "FileDevice Yes\nServerRoot " << root << "\nCacheDir " << root << "/cache\nStateDir " << root
        << "/state\nRequestRoot " << root << "/spool\nTempDir " << root << "/spool\nErrorLog " << root
        << "/log/error_log\nAccessLog " << root << "/log/access_log\n"
        << "PageLog " << root << "/log/page_log\n";
    pid_ = fork();
    if (pid_ == 0) {
      freopen("/dev/null", "w", stderr);
      execlp("cupsd", "cupsd", "-f", "-c", (root + "/cupsd.conf").c_str(), "-s", (root + "/cups-files.conf").c_str(),
             nullptr);
      _exit(127);
    }
    setenv("CUPS_SERVER", socket_.c_str(), 1);
    for (int i = 0; i < 200 && Shell("lpstat -r >/dev/null 2>&1") != 0; ++i) Pause();
    for (const auto& [queue, paper] : {std::pair{"A4Q", "A4"}, {"LetterQ", "Letter"}}) {
      std::string add = std::string("lpadmin -p ") + queue + " -E -v file://" + Output(queue) + " -P " + kGenericPdf +
                        " -o PageSize=" + paper + " 2>/dev/null";
      int status = Shell(add);
      for (int i = 0; i < 20 && status != 0; ++i) {  // a scheduler still starting may refuse at first
        Pause();
        status = Shell(add);
      }
      EXPECT_EQ(status, 0) << add;
    }
  }
  ~CupsServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    unsetenv("CUPS_SERVER");
  }
  bool Running() const { return Shell("lpstat -r >/dev/null 2>&1") == 0; }
  std::string Output(const std::string& queue) const { return dir_.path() + "/out/" + queue + ".pdf"; }
  // The queue's output once CUPS has finished every job (within a minute on a loaded machine).
  std::string Printed(const std::string& queue) const {
    for (int i = 0; i < 1200 && (Shell("test -z \"$(lpstat -o 2>/dev/null)\"") != 0 || !Exists(Output(queue))); ++i)
      Pause();
    EXPECT_TRUE(Exists(Output(queue))) << "CUPS printed nothing on " << queue;
    return Output(queue);
  }
  const std::string& folder() const { return dir_.path(); }

 private:
  static void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(50)); }
  static bool Exists(const std::string& path) { return access(path.c_str(), R_OK) == 0; }
  testing::TempDir dir_;
  std::string socket_;
  pid_t pid_ = -1;
};

// What a page prints, in points from its top left: the box of its dark pixels at 144 dpi.
struct PrintedArea {
  double left = 0, top = 0, right = 0, bottom = 0;
  std::string page;  // pdfinfo's page size
};

PrintedArea AreaOf(const std::string& pdf) {
  std::string base = pdf + ".area";
  EXPECT_EQ(Shell("pdftoppm -r 144 -gray -f 1 -l 1 -singlefile " + Quoted(pdf) + " " + Quoted(base)), 0);
  std::string image = ReadWhole(base + ".pgm");
  std::istringstream header(image);
  std::string magic;
  int width = 0, height = 0, most = 0;
  header >> magic >> width >> height >> most;
  size_t pixels = static_cast<size_t>(header.tellg()) + 1;
  int left = width, top = height, right = -1, bottom = -1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (static_cast<unsigned char>(image[pixels + static_cast<size_t>(y) * width + x]) >= 128) continue;
      left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  std::vector<std::string> sizes = testing::PdfPageSizes(pdf);
  return {left / 2.0, top / 2.0, (right + 1) / 2.0, (bottom + 1) / 2.0, sizes.empty() ? "" : sizes[0]};
}

// Width and height of a page size "W x H".
std::pair<double, double> SizeOf(const std::string& page) {
  double width = 0, height = 0;
  std::sscanf(page.c_str(), "%lf x %lf", &width, &height);
  return {width, height};
}

void ExpectSamePlace(const PrintedArea& printed, const PrintedArea& original) {
  EXPECT_NEAR(SizeOf(printed.page).first, SizeOf(original.page).first, 1.0) << printed.page;
  EXPECT_NEAR(SizeOf(printed.page).second, SizeOf(original.page).second, 1.0) << printed.page;
  EXPECT_NEAR(printed.left, original.left, 1.0);
  EXPECT_NEAR(printed.top, original.top, 1.0);
  EXPECT_NEAR(printed.right, original.right, 1.0);
  EXPECT_NEAR(printed.bottom, original.bottom, 1.0);
}

class CupsPrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!server_.Running()) GTEST_SKIP() << "cupsd did not start (scripts/ensure-packages installs cups)";
    setenv("LABELS_HOME", home_.path().c_str(), 1);
    setenv("LABELS_TEMPLATES", home_.path().c_str(), 1);  // the built-in sheets alone
  }
  void TearDown() override {
    unsetenv("LABELS_HOME");
    unsetenv("LABELS_TEMPLATES");
    unsetenv("LABELS_PAPER");
  }
  // The PDF labpdf makes of the job itself, as the queue should print it.
  std::string Original(const std::string& job, const std::string& arguments) {
    std::string path = home_.path() + "/job.prn", pdf = home_.path() + "/original.pdf";
    testing::WriteWhole(path, job);
    EXPECT_EQ(testing::RunLabpdf(Quoted(path) + " " + arguments + " -o " + Quoted(pdf)), 0);
    return pdf;
  }
  static void Print(CupsPrinter& printer, const std::string& job) {
    printer.SetWidth(Printer::kNoLineBreak);
    printer.Print(job);
    printer.EndJob();
  }

  CupsServer server_;
  testing::TempDir home_;
};

TEST_F(CupsPrinterTest, ALetterSheetOnAnA4QueueLandsWhereItsPdfHasIt) {
  CupsPrinter printer("A4Q", "avery 5160", "");
  Print(printer, LabelJob());
  PrintedArea original = AreaOf(Original(LabelJob(), "--sheet 'avery 5160'"));
  ASSERT_EQ(original.page, "612 x 792");
  ExpectSamePlace(AreaOf(server_.Printed("A4Q")), original);
  EXPECT_TRUE(testing::FilesIn(home_.path() + "/LPT1").empty()) << "the PDF is removed once CUPS has it";

  // The same PDF sent without its media lands elsewhere: the comparison sees it.
  std::string pdf = Original(LabelJob(), "--sheet 'avery 5160'");
  unlink(server_.Output("A4Q").c_str());
  ASSERT_EQ(Shell("lp -d A4Q -o print-scaling=none " + Quoted(pdf) + " >/dev/null"), 0);
  PrintedArea moved = AreaOf(server_.Printed("A4Q"));
  EXPECT_GT(std::abs(SizeOf(moved.page).second - SizeOf(original.page).second), 40) << moved.page;
  EXPECT_GT(std::abs(moved.top - original.top) + std::abs(moved.left - original.left), 1.0);
}

TEST_F(CupsPrinterTest, AnA4ReportOnALetterQueueLandsWhereItsPdfHasIt) {
  setenv("LABELS_PAPER", "a4", 1);  // labpdf's paper for documents
  std::string report = ReadWhole(std::string(LABREPORT_TESTDATA) + "/mixed_full.prn");
  CupsPrinter printer("LetterQ", "", "");
  Print(printer, report);
  PrintedArea original = AreaOf(Original(report, ""));
  ASSERT_EQ(original.page, "595.276 x 841.89");
  ExpectSamePlace(AreaOf(server_.Printed("LetterQ")), original);
}

TEST_F(CupsPrinterTest, TheQueuesAreListedAsLpstatNamesThem) {
  EXPECT_EQ(CupsQueueNames(), (std::vector<std::string>{"A4Q", "LetterQ"}));
  EXPECT_EQ(CupsDefaultQueue(), "");
  ASSERT_EQ(Shell("lpadmin -d LetterQ"), 0);
  EXPECT_EQ(CupsDefaultQueue(), "LetterQ");
}

TEST_F(CupsPrinterTest, AQueueThatDoesNotExistFailsWithCupsOwnMessage) {
  CupsPrinter printer("NoSuchQueue", "", "");
  try {
    Print(printer, "A REPORT\r\n");
    FAIL() << "the job went nowhere without a word";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.kind(), FailureKind::kPrinterFailure);
    EXPECT_NE(failure.detail().find(
                  "lp: Error - The printer or class does not exist. (exit status 1) from lp -d NoSuchQueue"),
              std::string::npos)
        << failure.detail();
  }
  EXPECT_TRUE(testing::FilesIn(home_.path() + "/LPT1").empty());
  // A test job (labreport's test line) is never sent, so no queue hears of it.
  printer.StartTestJob();
  Print(printer, "THIS IS THE FIRST LINE\r\n");
  CupsPrinter unsafe("-d x", "", "");
  EXPECT_THROW(Print(unsafe, "A REPORT\r\n"), Failure);
}

}  // namespace
}  // namespace labels
