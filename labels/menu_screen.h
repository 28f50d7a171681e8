// The parts every screen of the menu is made of: the banner with the screen's title, a
// question that Escape leaves, the line of a screen's command on the last row, a failure on
// that row, and text paged when it is longer than the screen.
//
//   row 1       the banner
//   rows 3-21   the screen's own rows, or the paged text
//   row 22      a message, or the paged text's prompt
//   row 23      the question
//   row 25      the command the screen runs (from row 24 when it needs two rows), or a
//               failure (bright white on red)
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ports/failure.h"
#include "core/ports/platform.h"
#include "labels/menu_host.h"

namespace labels {

constexpr int kFirstScreenRow = 3;
constexpr int kQuestionRow = 23;
constexpr int kScreenMessageRow = 22;
constexpr int kCommandRow = 25;

// "S E T  U P" in 36 columns, centred as the suite's titles are.
std::string ScreenTitle(std::string_view words);

// A fresh screen: colours, the banner with the title, colours 14 on 1.
void StartMenuScreen(Platform& platform, std::string_view words);

// Clears the row and writes text there (cut at column 79).
void WriteRow(Console& console, int row, std::string_view text);

// The rows of UTF-8 text (each line cut into rows of 79) from first_row to last_row; its last
// rows when it has more.
void WriteRows(Console& console, int first_row, int last_row, std::string_view text);

// The prompt on the question row and the answer typed after it, without blanks at either
// end; nothing when Escape is pressed.
std::optional<std::string> AskOrBack(Console& console, std::string_view prompt);
// A question ending in Y OR N: yes only for Y; nothing for Escape.
std::optional<bool> AskYesOrBack(Console& console, std::string_view prompt);

// The command line argv as a shell takes it, words quoted where they need to be.
std::string CommandText(const std::vector<std::string>& argv);
// The command on the last row. One too long for it starts on the row above, broken at a blank
// outside quotes with " \" ending that row, so that the two rows pasted into a shell are the
// command; one too long for both has its end cut off with "...".
void ShowCommand(Console& console, std::string_view command);
// A line that is no command (a setting as settings.conf holds it) the same way, broken where
// the row ends.
void ShowLine(Console& console, std::string_view line);
// The failure on the last row, bright white on red: its kind, subject, reason and code; a
// subject too long for the row loses its start.
void ShowFailureRow(Console& console, const Failure& failure);
void ShowMessage(Console& console, std::string_view message);

// Shows text (UTF-8 lines; a line too long for a row goes on in the next) a screen at a time
// from row 3, under the title, with the command on the last row. Returns false when the
// operator pressed Escape before the last page, true after a key at the last.
bool ShowPaged(Platform& platform, std::string_view words, std::string_view text, std::string_view command);

// A program's output as the screen shows it: each character as its code page 437 byte,
// its transliteration, or "?".
std::string ScreenText(std::string_view utf8);

}  // namespace labels

namespace labels {

// Lets the operator pick one of items (each shown on a row of its own, cut to fit) by its
// letter, 15 a page: Enter or the blank shows the next page (the first after the last),
// Escape goes back with nothing. command, when there is one, stays on the last row.
std::optional<size_t> PickOne(Platform& platform, std::string_view words, std::string_view heading,
                              const std::vector<std::string>& items, std::string_view command = {});

// Shows the command line of argv on the last row and "WORKING" on the message row, then runs
// it.
ProgramRun RunShown(Platform& platform, MenuHost& host, const std::vector<std::string>& argv);

// Typed text (code page 437 bytes) as UTF-8, as the settings file and the programs' command
// lines hold it.
std::string TypedAsUtf8(std::string_view typed);

}  // namespace labels
