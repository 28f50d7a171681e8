/*
 * Runs the two dialogue functions against a fake console and printer. Keys queues the operator's
 * typing and Then a check between keystrokes, so the script is set up before the call under test.
 * Afterwards the tests compare screen rows, cursor, printed bytes and the returned request.
 */
#include "labreport/report_dialogue.h"

#include <gtest/gtest.h>

#include "testing/fakes.h"

namespace labels {
namespace {

using testing::FakeConsole;
using testing::FakePrinter;

int CountOf(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Five answers are typed: N, YES, an empty one, n and y. Just the last ends the loop, so a full
// YES counts as no and five test lines are printed.
TEST(AlignFirstLineTest, RepeatsTheTestLineUntilTheAnswerIsYes) {
  FakeConsole console;
  FakePrinter printer;
  console.Keys("N<Enter>");
  console.Then([&] {
    // N has been answered by now, so the second line is already printed and its question is
    // waiting.
    EXPECT_EQ(CountOf(printer.bytes_, "THIS IS THE FIRST LINE\r\n"), 2);
    // each test line a test job of its own, ended before its question
    EXPECT_EQ(printer.test_jobs_, 2);
    EXPECT_EQ(printer.jobs_ended_, 2);
    EXPECT_EQ(console.CursorRow(), 3);
  });
  console.Keys("YES<Enter><Enter>n<Enter>y<Enter>");
  console.Then([&] { ADD_FAILURE() << "asked once more after y"; });

  AlignFirstLine(console, printer);

  std::string five_lines;
  for (int i = 0; i < 5; ++i) five_lines += "THIS IS THE FIRST LINE\r\n";
  EXPECT_EQ(printer.bytes_, five_lines);
  // the question stays on row 3, the cursor after the answer; nothing of "YES" is left
  EXPECT_EQ(console.Row(3), "IS THE FIRST LINE CORRECT Y OR N ? y");
  EXPECT_EQ(console.CursorRow(), 3);
  // The question with its mark and blank fills columns 1 to 35 and y column 36, which leaves the
  // cursor on 37.
  EXPECT_EQ(console.CursorColumn(), 37);
}

TEST(AskForReportTest, TakesTheNameAndFileAsTypedAndAsksTheKindUntilFOrS) {
  FakeConsole console;
  // FULL and x are refused, so the question appears on rows 12, 14 and 16 before f is taken.
  console.Keys("  Acme & Sons <Enter>LAB.003<Enter>FULL<Enter>x<Enter>f<Enter>");
  console.Locate(3, 40);  // just after the first-line answer

  ReportRequest request = AskForReport(console);

  EXPECT_EQ(request.company, "  Acme & Sons ");
  EXPECT_EQ(request.label_file_name, "LAB.003");
  EXPECT_EQ(request.kind, ReportKind::kFull);
  const char* kQuestion = "DO YOU WANT FULL REPORT OR SUMMARY F OR S==>? ";
  EXPECT_EQ(console.Row(4), "ENTER THE COMPANY NAME");
  EXPECT_EQ(console.Row(6), "  Acme & Sons");
  EXPECT_EQ(console.Row(10), "ENTER LABEL FILE TO PRINT (B: DRIVE IS ASSUMED) LAB.003");
  EXPECT_EQ(console.Row(12), std::string(kQuestion) + "FULL");
  EXPECT_EQ(console.Row(14), std::string(kQuestion) + "x");
  EXPECT_EQ(console.Row(16), std::string(kQuestion) + "f");
}

TEST(AskForReportTest, AcceptsEachKindInEitherCase) {
  struct Case {
    const char* answer;
    ReportKind kind;
  };
  for (Case c : {Case{"F", ReportKind::kFull}, Case{"f", ReportKind::kFull}, Case{"S", ReportKind::kSummary},
                 Case{"s", ReportKind::kSummary}}) {
    FakeConsole console;
    console.Keys("<Enter>LAB.000<Enter>" + std::string(c.answer) + "<Enter>");
    console.Then([&] { ADD_FAILURE() << c.answer << " asked again"; });
    EXPECT_EQ(AskForReport(console).kind, c.kind) << c.answer;
  }
}

}  // namespace
}  // namespace labels
