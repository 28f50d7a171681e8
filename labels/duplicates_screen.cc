/*
 * Runs lablist to find the groups, reads their records from the list itself and steps the operator
 * through them. ShowDuplicatesScreen drives the work: DuplicateGroupsOf takes the record numbers
 * out of the report, ReviewGroup turns keys into marks, and ShowGroupPage redraws the page from
 * those marks. The marks live only in the Group objects, so Escape during the review drops them.
 * Households go the same way with marks off and stop before the question.
 */
#include "labels/duplicates_screen.h"

#include <algorithm>
#include <set>

#include "core/files/label_file_reader.h"
#include "core/files/label_record.h"
#include "core/text/upper_case.h"
#include "labels/file_choice.h"
#include "labels/menu_key_wait.h"
#include "labels/menu_screen.h"

namespace labels {
namespace {

constexpr std::string_view kWords = "DUPLICATES";
constexpr size_t kColumnsPerPage = 3;
constexpr size_t kColumnWidth = 26;
constexpr int kFirstRecordRow = 5;

// The three vectors run side by side, one entry to a record, with numbers giving the length; a
// false in kept means the record is to be deleted.
struct Group {
  std::vector<int64_t> numbers;
  std::vector<LabelRecord> records;
  std::vector<bool> kept;
};

std::string Trimmed(std::string_view bytes) {
  size_t end = bytes.find_last_not_of(' ');
  return std::string(end == std::string_view::npos ? std::string_view() : bytes.substr(0, end + 1));
}

// The rows of one record's column, its bytes as stored.
std::vector<std::string> ColumnOf(const LabelRecord& record) {
  std::string phone = Trimmed(record.Get(Field::kAreaCode)) + " " + Trimmed(record.Get(Field::kPhoneNumber));
  return {Trimmed(TextOf(record.Get(Field::kLastName))),
          Trimmed(TextOf(record.Get(Field::kFirstName))),
          Trimmed(TextOf(record.Get(Field::kAddress1))),
          Trimmed(TextOf(record.Get(Field::kAddress2))),
          Trimmed(TextOf(record.Get(Field::kCityState))),
          Trimmed(record.Get(Field::kZip)),
          Trimmed(phone)};
}

// A page of the group, with the command that found the groups on the last row.
void ShowGroupPage(Platform& platform, const std::string& heading, const Group& group, size_t first, bool marks,
                   const std::string& command) {
  Console& console = platform.console;
  StartMenuScreen(platform, kWords);
  WriteRow(console, kFirstScreenRow, heading);
  size_t count = std::min(kColumnsPerPage, group.numbers.size() - first);
  for (size_t c = 0; c < count; ++c) {
    size_t i = first + c;
    // Columns begin at 1, 27 and 53, and the cut to 25 characters further down keeps a blank
    // between them.
    auto column = static_cast<int>(1 + c * kColumnWidth);
    std::vector<std::string> rows = ColumnOf(group.records[i]);
    rows.insert(rows.begin(),
                std::string(1, static_cast<char>('A' + c)) + "  RECORD " + std::to_string(group.numbers[i]));
    if (marks) rows.push_back(group.kept[i] ? "KEEP" : "DELETE");
    for (size_t r = 0; r < rows.size(); ++r) {
      // The heading stands on row 5 and a blank row follows; the seven fields take rows 7 to 13,
      // and the mark, with r at 8, row 14.
      console.Locate(kFirstRecordRow + static_cast<int>(r) + (r == 0 ? 0 : 1), column);
      if (r == 0 || (marks && r + 1 == rows.size())) console.SetColours(kBrightWhite, kBlue);
      console.Write(rows[r].substr(0, kColumnWidth - 1));
      console.SetColours(kYellow, kBlue);
    }
  }
  std::string more = first + count < group.numbers.size() ? "ENTER: ITS OTHER RECORDS" : "ENTER: THE NEXT";
  ShowMessage(console, (marks ? "A LETTER: KEEP OR DELETE ITS RECORD. " : "") + more + ". ESC: BACK");
  ShowCommand(console, command);
}

// Shows the group a page at a time, letting the operator change the marks; false for Escape.
bool ReviewGroup(Platform& platform, const std::string& heading, Group& group, bool marks, const std::string& command) {
  // The loop has no step of its own: Enter adds three, and any other key that does not leave shows
  // the same page again, with its marks as they now are.
  for (size_t first = 0; first < group.numbers.size();) {
    ShowGroupPage(platform, heading, group, first, marks, command);
    Key key = WaitMenuKey(platform.console, platform.clock);
    if (key.extended) continue;
    if (key.code == kKeyEscape) return false;
    if (key.code == kKeyEnter) {
      first += kColumnsPerPage;
      continue;
    }
    // A key below A, such as a digit, gives a negative difference that wraps to a huge number, so
    // the one comparison with kColumnsPerPage turns it away too.
    auto column = static_cast<size_t>(Upper(static_cast<char>(key.code)) - 'A');
    size_t i = first + column;
    // Must come before the look at kept[i], which is then made only for an i inside the group. On
    // a second page, with first at 3, the letter B means i = 4.
    bool markable = marks && column < kColumnsPerPage && i < group.numbers.size();
    // The one record a group still keeps stays kept.
    if (!markable || (group.kept[i] && std::count(group.kept.begin(), group.kept.end(), true) == 1)) {
      platform.console.Beep();
      continue;
    }
    group.kept[i] = !group.kept[i];
  }
  return true;
}

std::string Joined(const std::vector<int64_t>& numbers, std::string_view between) {
  std::string text;
  for (int64_t n : numbers) text += (text.empty() ? "" : std::string(between)) + std::to_string(n);
  return text;
}

}  // namespace

std::vector<std::vector<int64_t>> DuplicateGroupsOf(std::string_view report) {
  std::vector<std::vector<int64_t>> groups;
  bool in_group = false;
  while (!report.empty()) {
    size_t end = report.find('\n');
    std::string_view line = report.substr(0, end);
    report.remove_prefix(end == std::string_view::npos ? report.size() : end + 1);
    // Five digits, two blanks and at least one character more make a record line. The length is
    // tested first because substr throws when its start lies past the end.
    bool record_line = line.size() > 7 && line.substr(5, 2) == "  " &&
                       line.substr(0, 5).find_first_not_of("0123456789") == std::string_view::npos;
    if (!record_line) {
      in_group = false;
      continue;
    }
    if (!in_group) groups.emplace_back();
    groups.back().push_back(std::stoll(std::string(line.substr(0, 5))));
    in_group = true;
  }
  return groups;
}

void ShowDuplicatesScreen(Platform& platform, MenuHost& host) {
  std::optional<std::string> list = ChooseList(platform, kWords, "THE LIST TO LOOK FOR DUPLICATES IN", false);
  if (!list) return;
  StartMenuScreen(platform, kWords);
  WriteRow(platform.console, kFirstScreenRow, "DUPLICATES IN " + *list);
  std::optional<std::string> kind =
      AskOrBack(platform.console, "D THE SAME PERSON TWICE, H EVERY HOUSEHOLD (ENTER ALONE FOR D)? ");
  if (!kind) return;
  bool households = Upper(*kind) == "H";
  std::vector<std::string> argv = {"lablist", "duplicates", *list};
  if (households) argv.emplace_back("--households");
  ProgramRun run = RunShown(platform, host, argv);
  // The report is parsed whatever the status is. The status counts only when there are no groups:
  // 0 then means there is nothing to show, and any other status puts the program's own output on
  // the screen.
  std::vector<std::vector<int64_t>> numbers = DuplicateGroupsOf(run.output);
  if (numbers.empty()) {
    ShowPaged(platform, kWords, run.status == 0 ? "NO DUPLICATES IN " + *list + "\n" : run.output, CommandText(argv));
    return;
  }
  std::vector<Group> groups;
  LabelFileReader reader = LabelFileReader::OpenForUse(platform.drives, *list);
  for (const std::vector<int64_t>& group : numbers) {
    // Duplicates begin with all marks false and the next line keeps the first record; households
    // begin with all true. A group from DuplicateGroupsOf has one number at least, so kept[0]
    // exists.
    Group shown{group, {}, std::vector<bool>(group.size(), households)};
    shown.kept[0] = true;
    for (int64_t n : group) shown.records.push_back(reader.Read(n));
    groups.push_back(std::move(shown));
  }
  // The list is closed before lablist is run on it again to mark records.
  reader.Close();
  for (size_t g = 0; g < groups.size(); ++g) {
    std::string heading = std::string(households ? "HOUSEHOLD " : "GROUP ") + std::to_string(g + 1) + " OF " +
                          std::to_string(groups.size()) + " IN " + *list;
    if (!ReviewGroup(platform, heading, groups[g], !households, CommandText(argv))) return;
  }
  if (households) return;
  std::vector<int64_t> kept, deleted;
  for (const Group& group : groups) {
    for (size_t i = 0; i < group.numbers.size(); ++i) (group.kept[i] ? kept : deleted).push_back(group.numbers[i]);
  }
  StartMenuScreen(platform, kWords);
  if (deleted.empty()) {
    ShowPaged(platform, kWords, "EVERY RECORD OF THE GROUPS IS KEPT: NOTHING IS DELETED\n", CommandText(argv));
    return;
  }
  // lablist gets the records to keep, not those to delete, joined without blanks: groups 1, 3 and
  // 2, 4, 5 with 1 and 5 marked DELETE give "3,2,4", in the order of the groups.
  std::vector<std::string> remove = {"lablist", "duplicates", *list, "--delete", "--keep-records", Joined(kept, ",")};
  WriteRows(platform.console, kFirstScreenRow, kQuestionRow - 2,
            "RECORDS TO MARK DELETED, AFTER A BACKUP OF THE LIST: " + Joined(deleted, ", ") + "\n");
  ShowCommand(platform.console, CommandText(remove));
  std::string count = std::to_string(deleted.size()) + (deleted.size() == 1 ? " RECORD" : " RECORDS");
  std::optional<bool> yes = AskYesOrBack(platform.console, "DELETE " + count + " Y OR N? ");
  if (!yes || !*yes) return;
  run = RunShown(platform, host, remove);
  ShowPaged(platform, kWords, run.output, CommandText(remove));
}

}  // namespace labels
