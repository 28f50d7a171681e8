// The lines of the printed report, without their line ends.
//
//   listing line (178):  record number "####" and 2 blanks (6), last name (13), first name
//                        (27), address 1 (41), address 2 (41), city state (31), zip (5),
//                        2 blanks, area code (3), 1 blank, phone number as "NNN-NNNN" (8)
//   summary line (46):   zip (5), 3 blanks, city state (31), 3 blanks, count "####" (4)
//   alignment line:      "THIS IS THE FIRST LINE", before the report, as often as asked for
//   title line:          blanks that centre it about column 34, company, " MAILING LIST "
//   prepared-by line:    88 blanks, the preparer, 50 blanks, date, " / ", time,
//                        "   PAGE ", the page number as a plain number
//
// Fields are printed as stored: end markers and the blanks after them included; a control
// byte prints as a blank (printed_bytes.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/files/label_record.h"

namespace labels {

// The printer's select-print-mode command ESC ! n. Mode bits: 1 elite, 2 proportional,
// 4 condensed, 8 emphasized, 16 double-strike, 32 double-width.
std::string PrintMode(uint8_t mode);

constexpr uint8_t kTitleMode = 56;           // emphasized, double-strike, double-width
constexpr uint8_t kPreparedByMode = 20;      // condensed, double-strike
constexpr uint8_t kSummaryHeadingMode = 53;  // elite, condensed, double-strike, double-width
constexpr uint8_t kListingMode = 6;          // proportional, condensed
constexpr uint8_t kSummaryMode = 24;         // emphasized, double-strike

constexpr size_t kListingLineLength = 178;  // with a record number of at most 4 digits
constexpr size_t kSummaryLineLength = 46;   // with a count of at most 4 digits
// The line labreport prints first, for the operator to line up continuous forms.
constexpr std::string_view kAlignmentLine = "THIS IS THE FIRST LINE";
constexpr std::string_view kPreparer = "PREPARED BY ZELTRAMONIX COMPUTER SERVICES (555) 010-3344";

// Blanks before the company name; a name too long to centre gets none.
int TitleIndent(std::string_view company);
std::string TitleLine(std::string_view company);
std::string PreparedByLine(std::string_view date, std::string_view time, int page);
std::string ListingLine(int64_t record_number, const LabelRecord& record);
// A summary line of one zip: its 5 bytes and city state as stored, and its count.
std::string SummaryLine(std::string_view zip, std::string_view city_state, int count);
// The same lines written at `to`, which has room for kLongestLine bytes; each returns the
// line's end. `record` is a record's 169 bytes.
constexpr size_t kLongestLine = kListingLineLength + 16;
char* PutListingLine(char* to, int64_t record_number, std::string_view record);
char* PutSummaryLine(char* to, std::string_view zip, std::string_view city_state, int count);

}  // namespace labels
