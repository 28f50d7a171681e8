// The conventions every program follows on the screen: start colours, the banner line,
// prompts and their answers, yes or no, the any-key wait, the time refresh and the drive
// listing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/ports/clock.h"
#include "core/ports/console.h"
#include "core/ports/drives.h"

namespace labels {

enum class PromptForm {
  kQuestion,  // the prompt text followed by "? "
  kPlain,     // the prompt text exactly as given
};

enum class AfterAnswer {
  kNextLine,    // the cursor moves to the start of the next line
  kStayOnLine,  // the cursor stays just after the typed answer
};

// The longest answer a line entry takes; further keys beep.
constexpr size_t kMaxAnswerLength = 255;

// Line entry at the cursor: typed bytes echo, Backspace takes back the last one, Escape
// takes back all of them, Enter ends. Other control and extended keys are ignored. A letter
// the code page lacks is typed as its transliteration (ø as o, œ as oe, each byte one
// character of the answer); one with none beeps. most caps the answer's length: a key whose
// bytes would go past it beeps and adds none.
std::string EnterLine(Console& console, AfterAnswer after = AfterAnswer::kNextLine, size_t most = kMaxAnswerLength);

// As EnterLine, but Escape ends the entry with nothing (the operator goes back), and the
// cursor stays after the answer.
std::optional<std::string> EnterLineOrEscape(Console& console, size_t most = kMaxAnswerLength);

// The three answer kinds.
std::string AskLine(Console& console, std::string_view prompt, PromptForm form,
                    AfterAnswer after = AfterAnswer::kNextLine);
// A text item: the typed text without leading and trailing blanks.
std::string AskText(Console& console, std::string_view prompt, PromptForm form,
                    AfterAnswer after = AfterAnswer::kNextLine);
// A text item no longer than the rest of the prompt's row, so that the answer never wraps
// onto the next row nor scrolls the screen.
std::string AskTextOnRow(Console& console, std::string_view prompt, PromptForm form);
// A number: an empty answer gives 0; an answer that is not a number is refused with a short
// message and the prompt is shown again on the next line.
double AskNumber(Console& console, std::string_view prompt, PromptForm form,
                 AfterAnswer after = AfterAnswer::kNextLine);

// Exactly "Y" or "y".
bool IsYes(std::string_view answer);

// Waits until a key is there and returns it.
Key WaitForKey(Console& console);

// Writes text as a line of its own, then waits for any key and discards it.
void WaitAnyKey(Console& console, std::string_view text = "ENTER ANY KEY TO CONTINUE");

// Colours 14 on 1 with border 4, screen cleared: the first visible action of every program.
void StartScreen(Console& console);

// The 80-character banner line: maker word, date, title (36 characters), time, maker word.
std::string BannerLine(Clock& clock, std::string_view title);
// Colours 14 on 0, the banner at row 1 column 1 and a line end (the cursor is then at row 2,
// column 1). The colours stay 14 on 0.
void ShowBanner(Console& console, Clock& clock, std::string_view title);
// Where the banner shows the time.
constexpr int kBannerTimeColumn = 60;
// Writes time at row 1, column 60 in 14 on 0 with the cursor hidden, then puts the colours
// back; the cursor is left hidden after the time.
void WriteBannerTime(Console& console, std::string_view time);
// Rewrites the time as WriteBannerTime does, then puts the cursor and its visibility back.
void RefreshTime(Console& console, Clock& clock);
void RefreshTime(Console& console, std::string_view time);
// Whether row 1 shows time from column 60 (kBannerTimeColumn).
bool ShowsTime(const Screen& screen, std::string_view time);

// Lists the files of a drive at the cursor: four names with sizes to a line, then the free
// space.
void ShowDriveListing(Console& console, Drives& drives, char drive);

constexpr std::string_view kMakerWord = "ZELTRAMONIX";

}  // namespace labels
