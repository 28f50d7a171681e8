/*
 * Reads typed answers from the console and draws the parts of the screen that the programs share.
 * The entry functions and the prompts built on them go through EnterLineWith, which takes keys
 * from WaitForKey and keeps two lists in step: the answer's bytes and the screen position of each.
 * TypeInto lengthens both and TakeBack shortens both, so a byte can be blanked where it stands
 * even after the line has wrapped or scrolled. The banner functions rely on the time starting at a
 * fixed column, so that it can be rewritten without redrawing the line.
 */
#include "core/ui/dialogue.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/text/number_format.h"
#include "core/text/transliteration.h"

namespace labels {
namespace {

// A place on the screen, with rows and columns counted from 1.
struct Position {
  int row;
  int column;
};

std::string Trim(std::string_view text) {
  size_t first = text.find_first_not_of(' ');
  // Without this return an all-blank text would pass npos to substr, which throws. For "  y  " the
  // first and last non-blank are both at 2, so one character is kept.
  if (first == std::string_view::npos) return "";
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

void ShowPrompt(Console& console, std::string_view prompt, PromptForm form) {
  console.Write(prompt);
  if (form == PromptForm::kQuestion) console.Write("? ");
}

// Adds the bytes of one typed key to the answer and echoes them, each where it lands; a key
// that brings no byte, or more than the answer has room for, beeps and adds none.
void TypeInto(Console& console, std::string& answer, std::vector<Position>& echoed, std::string_view bytes,
              size_t most) {
  // The key is taken whole or not at all: with 3 bytes typed and room for 4, a two-byte key is
  // refused. A larger most cannot raise the limit above kMaxAnswerLength.
  if (bytes.empty() || answer.size() + bytes.size() > std::min(most, kMaxAnswerLength)) {
    console.Beep();
    return;
  }
  const Screen& screen = console.screen();
  for (char byte : bytes) {
    // Must be tested before the write, which uses up the pending wrap. On the last text row that
    // wrap moves the whole text up one row, so the positions already noted have to move with it.
    if (screen.WrapPending() && screen.CursorRow() == Screen::kTextRows) {
      for (Position& at : echoed) --at.row;  // this byte scrolls the screen
    }
    console.Write(std::string(1, byte));
    // After a byte in the last column the cursor waits there with the wrap pending, so the byte is
    // at column 80 itself. Otherwise the cursor has moved one past it: cursor at 9, byte at 8.
    echoed.push_back({screen.CursorRow(), screen.WrapPending() ? Screen::kColumns : screen.CursorColumn() - 1});
    answer += byte;
  }
}

// The bytes a typed key adds to an answer.
std::string TypedBytes(Key key) {
  return key.lacking ? TypedFormOf(key.lacking) : std::string(1, static_cast<char>(key.code));
}

// What Escape does during an entry: empty the answer and carry on, or end the entry without one.
enum class EscapeKey { kTakesBackTheAnswer, kGoesBack };

// Blanks the typed bytes after the first keep, and forgets them.
void TakeBack(Console& console, size_t keep, std::string& answer, std::vector<Position>& echoed) {
  // Works from the last byte backwards. Writing the blank moves the cursor on, so it is put back
  // for the next byte typed to land there.
  while (answer.size() > keep) {
    Position at = echoed.back();
    console.Locate(at.row, at.column);
    console.Write(" ");
    console.Locate(at.row, at.column);
    echoed.pop_back();
    answer.pop_back();
  }
}

std::optional<std::string> EnterLineWith(Console& console, AfterAnswer after, size_t most, EscapeKey escape) {
  std::string answer;
  std::vector<Position> echoed;  // where each typed byte stands on the screen
  for (;;) {
    Key key = WaitForKey(console);
    // Dropped before the code is looked at, so that an extended key is not taken for a character
    // or a control key.
    if (key.extended) continue;
    // Comes before the tests on the code, because a lacking key with code 0 would otherwise be
    // dropped as a control key.
    if (key.lacking) {
      TypeInto(console, answer, echoed, TypedBytes(key), most);
      continue;
    }
    if (key.code == kKeyEnter) break;
    if (key.code == kKeyEscape && escape == EscapeKey::kGoesBack) return std::nullopt;
    if (key.code == kKeyBackspace || key.code == kKeyEscape) {
      // Backspace keeps all but the last byte and Escape keeps none. The check for an empty answer
      // stops size() - 1 from wrapping round to a huge number. A letter typed as "oe" takes two
      // Backspaces.
      TakeBack(console, key.code == kKeyBackspace && !answer.empty() ? answer.size() - 1 : 0, answer, echoed);
      continue;
    }
    if (key.code < 32) continue;
    TypeInto(console, answer, echoed, TypedBytes(key), most);
  }
  if (after == AfterAnswer::kNextLine) console.NewLine();
  return answer;
}

}  // namespace

std::string EnterLine(Console& console, AfterAnswer after, size_t most) {
  // Dereferencing is sound because, with this escape mode, Enter is the one way out of the loop
  // and it returns an answer.
  return *EnterLineWith(console, after, most, EscapeKey::kTakesBackTheAnswer);
}

std::optional<std::string> EnterLineOrEscape(Console& console, size_t most) {
  return EnterLineWith(console, AfterAnswer::kStayOnLine, most, EscapeKey::kGoesBack);
}

std::string AskLine(Console& console, std::string_view prompt, PromptForm form, AfterAnswer after) {
  ShowPrompt(console, prompt, form);
  return EnterLine(console, after);
}

std::string AskText(Console& console, std::string_view prompt, PromptForm form, AfterAnswer after) {
  return Trim(AskLine(console, prompt, form, after));
}

std::string AskTextOnRow(Console& console, std::string_view prompt, PromptForm form) {
  ShowPrompt(console, prompt, form);
  // Counts the cursor's own column: after a prompt that leaves the cursor at column 77 there is
  // room for 80 - 77 + 1 = 4.
  int room = Screen::kColumns - console.CursorColumn() + 1;
  return Trim(EnterLine(console, AfterAnswer::kNextLine, static_cast<size_t>(std::max(room, 0))));
}

double AskNumber(Console& console, std::string_view prompt, PromptForm form, AfterAnswer after) {
  for (;;) {
    std::string answer = AskLine(console, prompt, form, after);
    if (std::optional<double> value = ParseNumberAnswer(answer)) return *value;
    // When the cursor stays on the line, the message would otherwise run on straight after the
    // refused answer.
    if (after == AfterAnswer::kStayOnLine) console.NewLine();
    console.WriteLine("NOT A NUMBER, TYPE IT AGAIN");
  }
}

Key WaitForKey(Console& console) {
  for (;;) {
    // A read can come back without a key, so it is repeated until there is one.
    if (std::optional<Key> key = console.ReadKeyNoTimeout()) return *key;
  }
}

bool IsYes(std::string_view answer) { return answer == "Y" || answer == "y"; }

void WaitAnyKey(Console& console, std::string_view text) {
  console.WriteLine(text);
  WaitForKey(console);
}

void StartScreen(Console& console) {
  // The colours are set before the clear because the cleared cells take them.
  console.SetColours(kYellow, kBlue);
  console.SetBorder(kRed);
  console.Clear();
}

std::string BannerLine(Clock& clock, std::string_view title) {
  // 11 + 2 + 10 for the date + 36 for the title puts the time at offset 59, which is
  // kBannerTimeColumn. A title of another length would shift it away from where RefreshTime
  // writes.
  std::string line = std::string(kMakerWord) + "  " + clock.Date() + std::string(title) + clock.Time() + "  " +
                     std::string(kMakerWord);
  line.resize(Screen::kColumns, ' ');
  return line;
}

void ShowBanner(Console& console, Clock& clock, std::string_view title) {
  console.SetColours(kYellow, kBlack);
  console.Locate(1, 1);
  console.WriteLine(BannerLine(clock, title));
}

void RefreshTime(Console& console, Clock& clock) { RefreshTime(console, clock.Time()); }

bool ShowsTime(const Screen& screen, std::string_view time) {
  for (size_t i = 0; i < time.size(); ++i) {
    // The cell holds an unsigned byte, so the character is cast before comparing; a signed char
    // above 127 would not match.
    if (screen.At(1, kBannerTimeColumn + static_cast<int>(i)).ch != static_cast<uint8_t>(time[i])) return false;
  }
  return true;
}

void WriteBannerTime(Console& console, std::string_view time) {
  const Screen& screen = console.screen();
  // Copied out before SetColours, since screen is a reference to the live screen and would then
  // give the banner's colours.
  uint8_t fg = screen.Foreground();
  uint8_t bg = screen.Background();
  console.ShowCursor(false);
  console.SetColours(kYellow, kBlack);
  console.Locate(1, kBannerTimeColumn);
  console.Write(time);
  console.SetColours(fg, bg);
}

void RefreshTime(Console& console, std::string_view time) {
  const Screen& screen = console.screen();
  // Position and visibility are read first, because WriteBannerTime moves the cursor and hides it.
  int row = screen.CursorRow();
  int column = screen.CursorColumn();
  bool visible = screen.CursorVisible();
  WriteBannerTime(console, time);
  console.Locate(row, column);
  console.ShowCursor(visible);
}

void ShowDriveListing(Console& console, Drives& drives, char drive) {
  DriveListing listing = drives.List(drive);
  size_t in_line = 0;
  for (const DirectoryEntry& entry : listing.entries) {
    char text[32];
    // 12 for the name, 7 for the size and a blank make 20 columns, so four entries fill the
    // 80-column row.
    std::snprintf(text, sizeof text, "%-12s%7llu ", entry.name.c_str(), static_cast<unsigned long long>(entry.size));
    console.Write(text);
    if (++in_line == 4) {
      console.NewLine();
      in_line = 0;
    }
  }
  // Ends a part-filled line. After exactly four files the loop has already ended it, and a second
  // line end would leave an empty row.
  if (in_line != 0) console.NewLine();
  if (listing.entries.empty()) console.WriteLine(" NO FILES");
  // The number's text brings its own trailing blank, so none is added before BYTES.
  console.WriteLine(PlainNumber(static_cast<double>(listing.free_bytes)) + "BYTES FREE");
}

}  // namespace labels
