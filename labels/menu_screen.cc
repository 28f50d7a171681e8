/*
 * Draws the menu's screens and asks its questions, in rows of 79 characters. ScreenText turns
 * UTF-8 text into the console's code page, RowsOf cuts long text into rows, and WriteRow puts a
 * row on the screen. Yellow on blue is the standing colour: the functions that write messages,
 * commands and failures change it and set it back before they return. StartMenuScreen comes first
 * on a new screen, since the row writers replace just the rows they are given.
 */
#include "labels/menu_screen.h"

#include <algorithm>

#include "core/text/cp437.h"
#include "core/text/transliteration.h"
#include "core/text/upper_case.h"
#include "core/text/utf8.h"
#include "core/ui/dialogue.h"
#include "labels/menu_key_wait.h"

namespace labels {
namespace {

constexpr size_t kRowWidth = Screen::kColumns - 1;  // the last cell would move the cursor on
// Keeps paged text off row 22, where ShowMessage writes.
constexpr int kLastPagedRow = 21;

// An empty word needs quotes too, or the shell would lose it from the command. The cast matters
// because isalnum is undefined for a negative char.
bool NeedsQuotes(std::string_view word) {
  if (word.empty()) return true;
  return std::any_of(word.begin(), word.end(), [](char c) {
    return !(std::isalnum(static_cast<unsigned char>(c)) ||
             std::string_view("-_./:=,+@%").find(c) != std::string_view::npos);
  });
}

// The rows text takes on the screen: its lines, each cut into rows of 79.
std::vector<std::string> RowsOf(std::string_view text) {
  std::vector<std::string> rows;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string line(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The test comes last so that an empty line still gives a row: "A\n\nB" takes three.
    do {
      // A line longer than the row breaks at its last blank that fits, so words stay whole.
      size_t cut = std::min(line.size(), kRowWidth);
      // The search starts at index 79, one past the row, so a word that ends exactly at the edge
      // still fits whole.
      size_t blank = cut < line.size() ? line.rfind(' ', kRowWidth) : std::string::npos;
      // The blank must follow a non-blank character; breaking inside the indentation would give an
      // empty row.
      bool at_blank = blank != std::string::npos && blank > line.find_first_not_of(' ');
      if (at_blank) cut = blank;
      rows.push_back(line.substr(0, cut));
      // The blank at the break is dropped, while a cut inside a long word loses no character.
      line.erase(0, at_blank ? cut + 1 : cut);
    } while (!line.empty());
  }
  return rows;
}

}  // namespace

// Spaces the letters out and centres them in 36 columns. MAILING becomes 13 characters, so 11
// blanks go before it and the rest is padded. A blank in words leaves two between the letters
// around it.
std::string ScreenTitle(std::string_view words) {
  std::string spaced;
  for (char c : words) {
    if (!spaced.empty()) spaced += ' ';
    if (c != ' ') spaced += c;
  }
  // The min keeps the unsigned subtraction from wrapping when the spaced title is longer than 36;
  // the resize then cuts it.
  size_t left = (36 - std::min<size_t>(36, spaced.size())) / 2;
  std::string title = std::string(left, ' ') + spaced;
  title.resize(36, ' ');
  return title;
}

void StartMenuScreen(Platform& platform, std::string_view words) {
  StartScreen(platform.console);
  ShowBanner(platform.console, platform.clock, ScreenTitle(words));
  platform.console.SetColours(kYellow, kBlue);
}

// Blanks the row first, so that a shorter text leaves nothing of the old one behind. The text is
// written as it is, so UTF-8 must go through ScreenText before.
void WriteRow(Console& console, int row, std::string_view text) {
  console.Locate(row, 1);
  console.Write(std::string(kRowWidth, ' '));
  console.Locate(row, 1);
  console.Write(text.substr(0, kRowWidth));
}

void WriteRows(Console& console, int first_row, int last_row, std::string_view text) {
  std::vector<std::string> rows = RowsOf(ScreenText(text));
  size_t room = static_cast<size_t>(std::max(0, last_row - first_row + 1));
  // When there are too many rows the last ones are kept: of 5 rows with room for 2, the fourth and
  // fifth show.
  size_t first = rows.size() > room ? rows.size() - room : 0;
  for (size_t i = first; i < rows.size(); ++i) WriteRow(console, first_row + static_cast<int>(i - first), rows[i]);
}

// Escape gives nothing, and an answer of blanks gives an empty string, which callers treat in
// their own ways. Outer blanks are trimmed and inner ones stay.
std::optional<std::string> AskOrBack(Console& console, std::string_view prompt) {
  WriteRow(console, kQuestionRow, prompt);
  console.ShowCursor(true);
  // The answer shares the row with the prompt: "REPLACE IT Y OR N? " takes 19 characters and
  // leaves 60.
  size_t room = kRowWidth - std::min(kRowWidth, prompt.size());
  std::optional<std::string> answer = EnterLineOrEscape(console, room);
  if (!answer) return std::nullopt;
  size_t first = answer->find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return answer->substr(first, answer->find_last_not_of(' ') - first + 1);
}

// Nothing means back, and false means an answer that IsYes does not take, so callers must test the
// optional before its value.
std::optional<bool> AskYesOrBack(Console& console, std::string_view prompt) {
  std::optional<std::string> answer = AskOrBack(console, prompt);
  if (!answer) return std::nullopt;
  return IsYes(*answer);
}

// Builds the text for showing and pasting; the host runs argv itself, not this string.
std::string CommandText(const std::vector<std::string>& argv) {
  std::string text;
  for (const std::string& word : argv) {
    if (!text.empty()) text += ' ';
    if (!NeedsQuotes(word)) {
      text += word;
      continue;
    }
    text += '\'';
    // A quote cannot stand inside single quotes, so the word is closed, given an escaped quote and
    // opened again: it's becomes 'it'\''s'.
    for (char c : word) text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    text += '\'';
  }
  return text;
}

namespace {

void ShowLastRows(Console& console, std::string_view above, std::string last) {
  if (last.size() > kRowWidth) last = last.substr(0, kRowWidth - 3) + "...";
  console.SetColours(kBrightWhite, kBlue);
  WriteRow(console, kCommandRow - 1, above);
  WriteRow(console, kCommandRow, last);
  console.SetColours(kYellow, kBlue);
}

// The last blank outside quotes that leaves room for " \" on a row before it; npos when
// there is none.
size_t CommandBreak(std::string_view command) {
  size_t at = std::string_view::npos;
  bool quoted = false;
  // The bound puts the break at index 77 at the latest, so the row and its " \" come to 79 at
  // most.
  for (size_t i = 0; i < command.size() && i + 2 <= kRowWidth; ++i) {
    if (command[i] == '\'') {
      quoted = !quoted;
    } else if (command[i] == '\\' && !quoted) {
      // Steps over the escaped character, so the \' that CommandText writes between quoted parts
      // does not count as opening or closing quotes.
      ++i;
    } else if (command[i] == ' ' && !quoted) {
      at = i;
    }
  }
  return at;
}

}  // namespace

void ShowCommand(Console& console, std::string_view command) {
  std::string shown = ScreenText(command);
  size_t at = shown.size() > kRowWidth ? CommandBreak(shown) : std::string::npos;
  // Either the command fits in one row or it has no usable blank; ShowLine then shows it without a
  // joining backslash.
  if (at == std::string::npos) {
    ShowLine(console, shown);
    return;
  }
  // The shell joins a row ending in a backslash to the next, so both rows paste as one line.
  ShowLastRows(console, shown.substr(0, at) + " \\", shown.substr(at + 1));
}

void ShowLine(Console& console, std::string_view line) {
  std::string shown = ScreenText(line);
  if (shown.size() <= kRowWidth) {
    ShowLastRows(console, "", shown);
    return;
  }
  // The first 79 characters go on the upper row and the rest on the lower, where ShowLastRows ends
  // it with "..." if it is still too long.
  ShowLastRows(console, std::string_view(shown).substr(0, kRowWidth), shown.substr(kRowWidth));
}

void ShowFailureRow(Console& console, const Failure& failure) {
  std::string kind = Upper(DescriptionOf(failure.kind())) + ": ";
  std::string rest = failure.detail().empty() ? "" : ": " + failure.detail();
  rest += " (ERROR " + std::to_string(failure.code()) + ")";
  // A subject too long loses its start (a path keeps its file's name), so the reason stays.
  std::string subject = failure.subject();
  // With 59 characters taken by kind and rest, room is 20, and a longer subject becomes "..." and
  // its last 17. A room of 3 or less would wrap in room - 3, so the subject is then left to the
  // cut of the whole line below.
  if (size_t room = kRowWidth - std::min(kRowWidth, kind.size() + rest.size()); subject.size() > room && room > 3)
    subject = "..." + subject.substr(subject.size() - (room - 3));
  std::string line = kind + subject + rest;
  if (line.size() > kRowWidth) line = "..." + line.substr(line.size() - (kRowWidth - 3));
  // Padding carries the red across the row and covers what stood there.
  line.resize(kRowWidth, ' ');
  console.SetColours(kBrightWhite, kRed);
  console.Locate(kCommandRow, 1);
  console.Write(ScreenText(line));
  console.SetColours(kYellow, kBlue);
}

void ShowMessage(Console& console, std::string_view message) {
  console.SetColours(kBrightWhite, kBlue);
  WriteRow(console, kScreenMessageRow, message);
  console.SetColours(kYellow, kBlue);
}

// Gives false only when Escape is pressed before the last page; on the last page any key, Escape
// too, gives true.
bool ShowPaged(Platform& platform, std::string_view words, std::string_view text, std::string_view command) {
  std::vector<std::string> rows = RowsOf(ScreenText(text));
  constexpr size_t kPageRows = kLastPagedRow - kFirstScreenRow + 1;
  // Rounds up, so 20 rows at 19 a page make 2 pages. Empty text still gets one page, so the
  // command and the prompt are shown.
  size_t pages = std::max<size_t>(1, (rows.size() + kPageRows - 1) / kPageRows);
  for (size_t page = 0; page < pages; ++page) {
    StartMenuScreen(platform, words);
    for (size_t i = 0; i < kPageRows && page * kPageRows + i < rows.size(); ++i)
      WriteRow(platform.console, kFirstScreenRow + static_cast<int>(i), rows[page * kPageRows + i]);
    bool last = page + 1 == pages;
    std::string where = pages > 1 ? "PAGE " + std::to_string(page + 1) + " OF " + std::to_string(pages) + ". " : "";
    ShowMessage(platform.console, where + (last ? "PRESS ANY KEY TO GO ON" : "PRESS ANY KEY FOR MORE, ESC TO GO BACK"));
    ShowCommand(platform.console, command);
    Key key = WaitMenuKey(platform.console, platform.clock);
    if (!last && !key.extended && key.code == kKeyEscape) return false;
  }
  return true;
}

std::string ScreenText(std::string_view utf8) {
  std::string bytes;
  for (size_t at = 0; at < utf8.size();) {
    // NextCodePoint moves at forward, which is why the loop has no step of its own.
    std::optional<char32_t> code_point = NextCodePoint(utf8, at);
    if (!code_point) {
      bytes += '?';
      continue;
    }
    // Newlines stay because RowsOf splits on them. Other control characters except the tab are
    // dropped, so they never reach the console.
    if (*code_point == '\n' || (*code_point >= 32 && *code_point < 127)) {
      bytes += static_cast<char>(*code_point);
    } else if (*code_point == '\t') {
      bytes += "  ";
    } else if (Cp437Form form = Cp437FormOf(*code_point); !form.bytes.empty() && *code_point >= 128) {
      bytes += form.bytes;
    } else if (*code_point >= 32) {
      bytes += '?';
    }
  }
  return bytes;
}

}  // namespace labels

namespace labels {

// Gives the index in items, not on the page: B on the second page is 15 + 1, or 16. An empty list
// returns at once, which also keeps pages from being 0 in the remainder below.
std::optional<size_t> PickOne(Platform& platform, std::string_view words, std::string_view heading,
                              const std::vector<std::string>& items, std::string_view command) {
  constexpr size_t kPerPage = 15;
  constexpr int kFirstItemRow = 5;
  if (items.empty()) return std::nullopt;
  size_t pages = (items.size() + kPerPage - 1) / kPerPage;
  for (size_t page = 0;; page = (page + 1) % pages) {
    StartMenuScreen(platform, words);
    WriteRow(platform.console, kFirstScreenRow, heading);
    size_t first = page * kPerPage;
    size_t count = std::min(kPerPage, items.size() - first);
    for (size_t i = 0; i < count; ++i) {
      std::string row = std::string(1, static_cast<char>('A' + i)) + "   " + ScreenText(items[first + i]);
      WriteRow(platform.console, kFirstItemRow + static_cast<int>(i), row);
    }
    std::string where =
        pages > 1 ? "PAGE " + std::to_string(page + 1) + " OF " + std::to_string(pages) + ": ENTER FOR THE NEXT. " : "";
    ShowMessage(platform.console, where + "PRESS THE LETTER OF YOUR CHOICE, OR ESC TO GO BACK");
    if (!command.empty()) ShowCommand(platform.console, command);
    // Keys are read without redrawing the page until a choice, Escape, or Enter or a blank, which
    // goes to the next page and from the last back to the first.
    for (;;) {
      Key key = WaitMenuKey(platform.console, platform.clock);
      if (key.extended) continue;
      if (key.code == kKeyEscape) return std::nullopt;
      if (key.code == kKeyEnter || key.code == ' ') break;
      // A character before A wraps to a huge unsigned number, so the one test below refuses keys
      // on both sides of the letters shown.
      auto index = static_cast<size_t>(Upper(static_cast<char>(key.code)) - 'A');
      if (index < count) return first + index;
      platform.console.Beep();
    }
  }
}

// The message and command go up first because Run returns only when the program has ended.
ProgramRun RunShown(Platform& platform, MenuHost& host, const std::vector<std::string>& argv) {
  ShowMessage(platform.console, "WORKING ...");
  ShowCommand(platform.console, CommandText(argv));
  return host.Run(argv);
}

// Bytes from 128 up are code page characters and become UTF-8, so a typed path can go on a command
// line. The casts keep a signed char from passing as below 128.
std::string TypedAsUtf8(std::string_view typed) {
  std::string text;
  for (char c : typed)
    text += static_cast<unsigned char>(c) < 128 ? std::string(1, c) : Utf8Of(static_cast<uint8_t>(c));
  return text;
}

}  // namespace labels
