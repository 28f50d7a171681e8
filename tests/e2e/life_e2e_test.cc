// The whole life of one list, as an operator lives it through the menu: labnew creates
// LAB.003, labentry fills it (toggles, changes, deletes), labsort sorts it onto drive A,
// labprint prints it in zip order and in record order, labreport prints the full report and
// the summary. Every file the programs leave is compared byte for byte with the files that
// testdata/life/generate.py works out from the same keys (testdata/life/*.actions).
//
// The long life runs at 80x25; a shorter one runs on a larger terminal (the screen centred in
// its border) and on one too small at first (told to grow, then grown, also in the middle of
// labentry).
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "testing/host_files.h"
#include "tests/e2e/tmux_session.h"

namespace labels::e2e {
namespace {

// The answers given to the dialogues; generate.py gives the same.
constexpr const char* kZipDefinition = "ZIP";
constexpr const char* kRecordDefinition = "REC";
constexpr const char* kFullCompany = "ZELTRAMONIX LABEL CLUB";
constexpr const char* kSummaryCompany = "";
constexpr std::string_view kPreparedBy = "PREPARED BY ZELTRAMONIX COMPUTER SERVICES (555) 010-3344";
constexpr const char* kTooSmall = "Please make the window at least 80 columns by 25 rows.";

std::filesystem::path LifeData() { return std::filesystem::path(__FILE__).parent_path() / "testdata" / "life"; }

std::string ReadData(const std::filesystem::path& path) { return testing::ReadTestData(path.string()); }

using testing::Blanks;
std::string Number4(int n) {
  std::string text = std::to_string(n);
  return Blanks(text.size() < 4 ? 4 - text.size() : 0) + text;
}

// One line of an .actions file, as keys for the terminal and what the form shows after it.
struct Action {
  char kind = 0;     // 'A' add, 'C' change, 'F' fetch, 'D' delete, 'K' function key
  std::string keys;  // the request letter and the typed keys; the key name for 'K'
  int number = 0;    // the record a fetch asks for
  std::string word;  // the status word a fetch shows
};

// The field keys of an add or change: <CR> is Enter, <TAB> is Tab, ~ is nothing.
std::string FieldKeys(const std::string& fields) {
  std::string keys;
  std::istringstream parts(fields);
  std::string part;
  while (std::getline(parts, part, '|')) {
    if (part == "~") continue;
    for (size_t i = 0; i < part.size();) {
      if (part.compare(i, 4, "<CR>") == 0) {
        keys += '\r';
        i += 4;
      } else if (part.compare(i, 5, "<TAB>") == 0) {
        keys += '\t';
        i += 5;
      } else {
        keys += part[i++];
      }
    }
  }
  return keys;
}

std::vector<Action> ReadActions(const std::string& name) {
  std::istringstream lines(ReadData(LifeData() / (name + ".actions")));
  std::vector<Action> actions;
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] == '#') continue;
    Action action;
    std::string rest = line.size() > 2 ? line.substr(2) : "";
    if (line.rfind("KEY ", 0) == 0) {
      action.kind = 'K';
      action.keys = line.substr(4);
    } else if (line[0] == 'A' || line[0] == 'C') {
      action.kind = line[0];
      action.keys = std::string(1, line[0]) + FieldKeys(rest);
    } else if (line[0] == 'F') {
      action.kind = 'F';
      std::istringstream words(rest);
      words >> action.number >> action.word;
      action.keys = "F" + std::to_string(action.number) + "\r";
    } else if (line[0] == 'D') {
      action.kind = 'D';
      action.keys = "D";
    } else {
      throw std::runtime_error("unknown action: " + line);
    }
    actions.push_back(action);
  }
  return actions;
}

// The report's prepared-by lines carry the date and time of the host clock: they are
// replaced by the placeholders of the expected files, once each has the form of a date and a
// time. A line whose fields have another form stays as it is, so the comparison shows it.
std::string MaskClock(std::string stream) {
  const size_t date_offset = kPreparedBy.size() + 50;
  auto is_form = [&](size_t at, std::string_view form) {
    if (at + form.size() > stream.size()) return false;
    for (size_t i = 0; i < form.size(); ++i) {
      char c = stream[at + i];
      if (form[i] == '9' ? !std::isdigit(static_cast<unsigned char>(c)) : c != form[i]) return false;
    }
    return true;
  };
  for (size_t at = stream.find(kPreparedBy); at != std::string::npos; at = stream.find(kPreparedBy, at + 1)) {
    size_t date = at + date_offset;
    if (is_form(date, "99-99-9999 / 99:99:99")) {
      stream.replace(date, 10, "MM-DD-YYYY");
      stream.replace(date + 13, 8, "HH:MM:SS");
    }
  }
  return stream;
}

// The operator at the terminal. The suite's 25x80 screen stands at (top, left) inside a
// larger terminal; rows and columns here are those of the suite's screen.
class Operator {
 public:
  Operator(TmuxSession& session, int columns, int rows)
      : session_(session), top_((rows - 25) / 2), left_((columns - 80) / 2) {}

  // Row of the suite's screen in a capture of the terminal, trailing blanks cut.
  std::string Row(const std::string& screen, int row) const {
    std::istringstream lines(screen);
    std::string line;
    for (int i = 0; i < top_ + row; ++i) {
      if (!std::getline(lines, line)) return "";
    }
    return line.size() > static_cast<size_t>(left_) ? line.substr(left_) : "";
  }

  ::testing::AssertionResult WaitForRows(const std::vector<std::pair<int, std::string>>& rows,
                                         std::chrono::milliseconds timeout = kDefaultWait) {
    std::string what;
    for (const auto& [row, text] : rows) what += "row " + std::to_string(row) + " \"" + text + "\" ";
    return session_.WaitUntil(
        [&](const std::string& screen) {
          for (const auto& [row, text] : rows) {
            if (Row(screen, row) != text) return false;
          }
          return true;
        },
        what, timeout);
  }

  void Answer(std::string_view text) {
    if (!text.empty()) session_.Type(text);
    session_.Press("Enter");
  }

  ::testing::AssertionResult Choose(char choice) {
    ::testing::AssertionResult shown = session_.WaitFor("PRESS 1 TO 8");
    if (shown) session_.Type(std::string(1, choice));
    return shown;
  }

  // The border around the screen, where the terminal is larger: red cells in its corners.
  void ExpectBorder() {
    if (top_ == 0 && left_ == 0) return;
    for (auto [row, column] : {std::pair{1, 1}, std::pair{top_ + 25 + 1, left_ + 80 + 1}, std::pair{top_ + 1, left_}}) {
      EXPECT_EQ(session_.CellAt(row, column).bg, 4) << "border at " << row << "," << column;
    }
    EXPECT_EQ(session_.CellAt(top_ + 1, left_ + 1).bg, 0) << "banner's first cell";
  }

  TerminalCell Cell(int row, int column) { return session_.CellAt(top_ + row, left_ + column); }
  TmuxSession& session() { return session_; }

 private:
  TmuxSession& session_;
  const int top_;
  const int left_;
};

std::string StatusRow(const std::string& word) {
  std::string row = Blanks(29) + "STATUS " + word;
  return row.substr(0, row.find_last_not_of(' ') + 1);
}

std::string RequestRow(int number, int transactions) {
  std::string row = "REQUEST=_ NUMBER  " + Number4(number) + Blanks(41) + "TRANSACTION";
  return transactions > 0 ? row + "  " + Number4(transactions) : row;
}

// labentry from the menu's file choice to its exit, waiting after each transaction for the
// form to show its outcome. interrupt runs after transaction number interrupt_after.
void EnterRecords(Operator& op, const std::vector<Action>& actions, int interrupt_after = -1,
                  const std::function<void()>& interrupt = {}) {
  TmuxSession& session = op.session();
  ASSERT_TRUE(op.Choose('1'));
  ASSERT_TRUE(session.WaitFor("CHOOSE THE LABEL FILE TO ENTER"));
  ASSERT_TRUE(session.WaitFor("D   LAB.003    0 RECORDS   NO COUNTER FILE YET"));
  session.Type("D");
  ASSERT_TRUE(op.WaitForRows({{2, Blanks(71) + "B:LAB.003"}, {23, Blanks(61) + "HIGHEST RECORD    0"}}));
  op.ExpectBorder();
  int highest = 0;
  int transactions = 0;
  int current = 0;
  int done = 0;
  std::map<std::string, bool> lit;
  for (const Action& action : actions) {
    if (action.kind == 'K') {
      session.Press(action.keys);
      lit[action.keys] = !lit[action.keys];
      continue;
    }
    session.Type(action.keys);
    std::string word;
    switch (action.kind) {
      case 'A':
        current = ++highest;
        ++transactions;
        word = "ADDED";
        break;
      case 'C':
        ++transactions;
        word = "CHANGED";
        break;
      case 'F':
        current = action.number;
        word = action.word;
        break;
      case 'D':
        word = "DELETED";
        break;
    }
    // Each transaction of the actions changes what these rows show, so they tell that it is done.
    ASSERT_TRUE(op.WaitForRows({{4, RequestRow(current, transactions)},
                                {13, StatusRow(word)},
                                {23, Blanks(61) + "HIGHEST RECORD " + Number4(highest)}}))
        << "after " << action.keys;
    if (++done == interrupt_after) {
      interrupt();
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
  // The legend shows the toggles left on in bright white, the others in grey.
  for (auto [key, column] : {std::pair{"F1", 5}, std::pair{"F2", 20}, std::pair{"F3", 35}, std::pair{"F4", 60}}) {
    EXPECT_EQ(op.Cell(25, column).fg, lit[key] ? 15 : 7) << key;
  }
  session.Type("X");
  ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));
}

struct Expected {
  std::string folder;
  int highest;
};

void ExpectDriveFile(TmuxSession& session, const std::string& drive_file, const std::filesystem::path& expected) {
  ASSERT_TRUE(session.Exists(drive_file)) << drive_file;
  EXPECT_EQ(session.ReadFile(drive_file), ReadData(expected)) << drive_file << " differs from " << expected;
}

// The bytes printed since the last call.
class PrinterTap {
 public:
  explicit PrinterTap(TmuxSession& session) : session_(session) {}
  std::string Next() {
    std::string all = session_.PrinterOutput();
    std::string next = all.substr(std::min(seen_, all.size()));
    seen_ = all.size();
    return next;
  }

 private:
  TmuxSession& session_;
  size_t seen_ = 0;
};

// Everything after labentry, through the menu, and the end of the suite.
void SortPrintAndReport(Operator& op, const Expected& expected) {
  TmuxSession& session = op.session();
  const std::filesystem::path folder = LifeData() / expected.folder;
  PrinterTap printer(session);

  ASSERT_TRUE(op.Choose('4'));
  ASSERT_TRUE(session.WaitFor("ENTER THE LABEL FILE NAME (B: IS ASSUMED SO DON'T ENTER DRIVE)"));
  op.Answer("LAB.003");
  ASSERT_TRUE(session.WaitFor("WHICH DRIVE DO YOU WANT TO SORTED ZIP CODES TO GO"));
  op.Answer("A");
  ASSERT_TRUE(session.WaitFor("DONE WRITING THE SRTLAB.KEY FILE TO A"));
  ASSERT_TRUE(session.WaitFor("ENTER ANY KEY TO CONTINUE"));
  ExpectDriveFile(session, "A:SRTLAB.KEY", folder / "SRTLAB.KEY");
  session.Type("x");

  // labprint: zip order, then again in record order after an alignment test.
  const std::string to_print = "LABEL RECORDS TO PRINT =  " + std::to_string(expected.highest);
  const std::string printed = Number4(expected.highest) + " LABELS PRINTED";
  ASSERT_TRUE(op.Choose('2'));
  ASSERT_TRUE(session.WaitFor("ENTER A THREE CHARACTER LABEL DEFINITION"));
  op.ExpectBorder();
  op.Answer(kZipDefinition);
  op.Answer("N");
  ASSERT_TRUE(session.WaitFor("ENTER LABEL FILE TO PRINT (B: DRIVE IS ASSUMED)"));
  ASSERT_TRUE(session.WaitFor("LAB.003"));  // the drive listing
  op.Answer("LAB.003");
  ASSERT_TRUE(session.WaitFor("ARE THE LABELS SORTED BY ZIP Y OR N"));
  op.Answer("Y");
  op.Answer("A");
  op.Answer("1");
  op.Answer("");
  ASSERT_TRUE(session.WaitFor("DO YOU WANT TO PRINT AGAIN Y OR N"));
  EXPECT_TRUE(session.WaitFor(to_print));
  EXPECT_TRUE(session.WaitFor(printed));
  op.Answer("Y");
  ASSERT_TRUE(session.WaitFor("ENTER A THREE CHARACTER LABEL DEFINITION"));
  op.Answer(kRecordDefinition);
  op.Answer("Y");
  ASSERT_TRUE(session.WaitFor("ARE THE LABELS ALIGNED Y OR N"));
  op.Answer("N");
  op.Answer("Y");
  ASSERT_TRUE(session.WaitFor("ENTER LABEL FILE TO PRINT (B: DRIVE IS ASSUMED)"));
  op.Answer("LAB.003");
  ASSERT_TRUE(session.WaitFor("ARE THE LABELS SORTED BY ZIP Y OR N"));
  op.Answer("N");
  op.Answer("1");
  op.Answer("");
  ASSERT_TRUE(session.WaitFor("DO YOU WANT TO PRINT AGAIN Y OR N"));
  EXPECT_TRUE(session.WaitFor(to_print));
  EXPECT_TRUE(session.WaitFor(printed));
  op.Answer("N");
  ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));
  std::string labels = printer.Next();
  std::string zip_order = ReadData(folder / "zip_order.prn");
  EXPECT_EQ(labels.substr(0, zip_order.size()), zip_order) << "labels in zip order";
  EXPECT_EQ(labels.substr(std::min(zip_order.size(), labels.size())), ReadData(folder / "record_order.prn"))
      << "alignment rows and labels in record order";

  // labreport: the full report after a first line that was not right, then the summary.
  ASSERT_TRUE(op.Choose('3'));
  ASSERT_TRUE(session.WaitFor("IS THE FIRST LINE CORRECT Y OR N"));
  op.ExpectBorder();
  op.Answer("N");
  op.Answer("Y");
  ASSERT_TRUE(session.WaitFor("ENTER THE COMPANY NAME"));
  op.Answer(kFullCompany);
  ASSERT_TRUE(session.WaitFor("ENTER LABEL FILE TO PRINT (B: DRIVE IS ASSUMED)"));
  op.Answer("LAB.003");
  op.Answer("FULL");  // asked again
  op.Answer("F");
  ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));
  EXPECT_EQ(MaskClock(printer.Next()), ReadData(folder / "report_full.prn")) << "full report";

  ASSERT_TRUE(op.Choose('3'));
  ASSERT_TRUE(session.WaitFor("IS THE FIRST LINE CORRECT Y OR N"));
  op.Answer("y");
  ASSERT_TRUE(session.WaitFor("ENTER THE COMPANY NAME"));
  op.Answer(kSummaryCompany);
  ASSERT_TRUE(session.WaitFor("ENTER LABEL FILE TO PRINT (B: DRIVE IS ASSUMED)"));
  op.Answer("LAB.003");
  op.Answer("s");
  ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));
  EXPECT_EQ(MaskClock(printer.Next()), ReadData(folder / "report_summary.prn")) << "summary";

  ASSERT_TRUE(op.Choose('8'));
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.Exit().status, 0);
  EXPECT_EQ(session.Stderr(), "");
  // Nothing after labentry changed the list.
  ExpectDriveFile(session, "B:LAB.003", folder / "LAB.003");
  ExpectDriveFile(session, "B:003", folder / "003");
}

void CreateTheList(Operator& op) {
  TmuxSession& session = op.session();
  ASSERT_TRUE(op.Choose('5'));
  ASSERT_TRUE(session.WaitFor("ENTER ANY KEY TO CONTINUE"));
  session.Type("x");
  ASSERT_TRUE(session.WaitFor("ENTER THE NEW LABEL FILE NAME B: DRIVE IS ASSUMED"));
  op.Answer("LAB.003");
  ASSERT_TRUE(session.WaitFor("DO YOU WANT TO DO ANOTHER Y OR N"));
  EXPECT_EQ(session.ReadFile("B:LAB.003"), "");
  EXPECT_FALSE(session.Exists("B:003"));
  op.Answer("N");
}

void LiveTheLife(Operator& op, const std::string& name, const Expected& expected, int interrupt_after = -1,
                 const std::function<void()>& interrupt = {}) {
  CreateTheList(op);
  if (::testing::Test::HasFatalFailure()) return;
  EnterRecords(op, ReadActions(name), interrupt_after, interrupt);
  if (::testing::Test::HasFatalFailure()) return;
  const std::filesystem::path folder = LifeData() / expected.folder;
  ExpectDriveFile(op.session(), "B:LAB.003", folder / "LAB.003");
  ExpectDriveFile(op.session(), "B:003", folder / "003");
  SortPrintAndReport(op, expected);
}

TEST(LifeE2eTest, SixtyRecordsFromANewFileToTheReport) {
  TmuxSession session;
  ASSERT_TRUE(session.Start("labels"));
  Operator op(session, 80, 25);
  LiveTheLife(op, "long", {"long", 60});
}

TEST(LifeE2eTest, ALargerTerminalShowsTheScreenInItsBorder) {
  SessionOptions options;
  options.columns = 100;
  options.rows = 30;
  TmuxSession session(options);
  ASSERT_TRUE(session.Start("labels"));
  Operator op(session, 100, 30);
  ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));
  op.ExpectBorder();
  LiveTheLife(op, "short", {"short", 5});
}

TEST(LifeE2eTest, ATerminalTooSmallIsToldToGrowAndTheProgramsGoOnWhenItHas) {
  SessionOptions options;
  options.columns = 70;
  options.rows = 20;
  TmuxSession session(options);
  ASSERT_TRUE(session.Start("labels"));
  Operator op(session, 80, 25);
  ASSERT_TRUE(session.WaitFor(kTooSmall));
  EXPECT_EQ(session.Screen().find("PRESS 1 TO 8"), std::string::npos);
  session.Resize(80, 25);
  ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));
  // Shrunk again in the middle of labentry: the message, then the form as it was.
  LiveTheLife(op, "short", {"short", 5}, 2, [&] {
    session.Resize(70, 20);
    ASSERT_TRUE(session.WaitFor(kTooSmall));
    session.Resize(80, 25);
    ASSERT_TRUE(session.WaitForGone(kTooSmall));
    ASSERT_TRUE(op.WaitForRows(
        {{2, Blanks(71) + "B:LAB.003"}, {4, RequestRow(2, 2)}, {23, Blanks(61) + "HIGHEST RECORD    2"}}));
    EXPECT_EQ(session.Row(25), "F1 <SAME ADD1> F2 <SAME ADD2> F3 <SAME CITY STATE ZIP> F4 <CAPTURE PHONE#>");
  });
}

}  // namespace
}  // namespace labels::e2e
