// The report read back from the lines the report's own writers make, and streams that are no
// report.
#include "labpdf/report_reader.h"

#include <gtest/gtest.h>

#include "core/jobs/report_lines.h"

namespace labels {
namespace {

// Each call becomes one line of text, in the order the calls came, so a whole run can be compared
// with a single string. A section is written as its enum's number: the listing page shows as 0,
// the city summary as 1 and the zip code summary as 2.
struct Log : ReportSink {
  void Heading(const ReportHeading& heading, ReportSection section) override {
    events += "heading " + heading.company + "|" + heading.date + "|" + heading.time + "|" +
              std::to_string(heading.page) + "|" + std::to_string(static_cast<int>(section)) + "\n";
  }
  void ListingRow(int64_t number, const LabelRecord& record) override {
    // The event holds the number alone; the record's fields are kept apart, to be compared whole
    // with ==.
    events += "row " + std::to_string(number) + "\n";
    records.push_back(record);
  }
  void EndOfFile() override { events += "end\n"; }
  void SummaryRow(ReportSection section, std::string_view zip, std::string_view city_state, int64_t count) override {
    events += "summary " + std::to_string(static_cast<int>(section)) + " " + std::string(zip) + "|" +
              std::string(city_state) + "|" + std::to_string(count) + "\n";
  }
  std::string events;
  std::vector<LabelRecord> records;
};

std::string Line(std::string_view text) { return std::string(text) + "\r\n"; }

// The top of a page, from its form feed to the print mode of listing lines. section_line must come
// already ended by Line, because a summary page puts a print mode before the text. Summary pages
// then switch to kSummaryMode themselves, as this ends in kListingMode.
std::string Heading(int page, std::string_view section_line) {
  return "\f" + PrintMode(kTitleMode) + Line(TitleLine("ACME CO")) + PrintMode(kPreparedByMode) +
         Line(PreparedByLine("12-23-2026", "10:30:00", page)) + std::string(section_line) + Line(" ") +
         PrintMode(kListingMode);
}

LabelRecord Record(std::string_view last, std::string_view zip) {
  LabelRecord record;
  record.SetText(Field::kLastName, last);
  record.SetText(Field::kFirstName, "JO");
  record.SetText(Field::kAddress1, "1 MAIN ST");
  record.SetText(Field::kAddress2, "");
  record.SetText(Field::kCityState, "TROY NY");
  record.Set(Field::kAreaCode, "518");
  record.Set(Field::kPhoneNumber, "5551234");
  record.Set(Field::kZip, zip);
  return record;
}

TEST(ReportReaderTest, AReportAsItsWritersPrintIt) {
  // The second record carries the harder values: a name with a byte above ASCII, a five-digit
  // record number and, in its summary, a count of 10000.
  LabelRecord one = Record("SMITH", "12180"), many = Record("JONES\xe9", "12181");
  // The two alignment lines before the first heading and the blank lines between parts are
  // accepted but have no event in want.
  std::string stream = Line(kAlignmentLine) + Line(kAlignmentLine) + Heading(1, Line(" ")) + Line(ListingLine(1, one)) +
                       Line(ListingLine(12345, many)) + Line(" ") + Line("END OF FILE") +
                       Heading(2, PrintMode(kSummaryHeadingMode) + Line("CITY SUMMARY")) + PrintMode(kSummaryMode) +
                       Line(SummaryLine("12180", one.Get(Field::kCityState), 1)) +
                       Heading(3, PrintMode(kSummaryHeadingMode) + Line("ZIP CODE SUMMARY")) + PrintMode(kSummaryMode) +
                       Line(SummaryLine("12181", many.Get(Field::kCityState), 10000));
  // The city reaches the sink at its full width of 31 characters: the 8 of "TROY NY*" and 23
  // blanks.
  std::string city(31, ' ');
  city.replace(0, 8, "TROY NY*");
  const std::string want =
      "heading ACME CO|12-23-2026|10:30:00|1|0\nrow 1\nrow 12345\nend\n"
      "heading ACME CO|12-23-2026|10:30:00|2|1\nsummary 1 12180|" +
      city +
      "|1\n"
      "heading ACME CO|12-23-2026|10:30:00|3|2\nsummary 2 12181|" +
      city + "|10000\n";
  // Fed a byte at a time, every line end and printer command is split between calls; pieces of 7
  // break lines at shifting places; the last size feeds it all at once. The events must not depend
  // on the cuts.
  for (size_t chunk : {size_t{1}, size_t{7}, stream.size()}) {
    Log log;
    ReportReader reader(log);
    for (size_t at = 0; at < stream.size(); at += chunk) reader.Feed(std::string_view(stream).substr(at, chunk));
    EXPECT_TRUE(reader.Finish()) << chunk;
    EXPECT_EQ(log.events, want) << chunk;
    // ASSERT rather than EXPECT, since the lines below index both records.
    ASSERT_EQ(log.records.size(), 2u);
    EXPECT_EQ(log.records[0], one);
    EXPECT_EQ(log.records[1], many);
  }
}

TEST(ReportReaderTest, StreamsThatAreNoReport) {
  LabelRecord record = Record("SMITH", "12180");
  std::string heading = Heading(1, Line(" "));
  std::string listing = Line(ListingLine(1, record));
  // Most cases spoil one thing in an otherwise well-formed stream; the shortened lines still get
  // their line end, so only their length is wrong. "\x1b" and "E" are separate literals because E
  // is a hex digit and would be read into the escape.
  struct Case {
    const char* what;
    std::string stream;
  } cases[] = {
      {"a listing line before any heading", Line(kAlignmentLine) + listing},
      {"a line feed without its carriage return", heading + ListingLine(1, record) + "\n"},
      {"a listing line cut short", heading + Line(ListingLine(1, record).substr(0, 170))},
      {"another printer command", heading +
                                      "\x1b"
                                      "E" +
                                      listing},
      {"another print mode", heading + "\x1b!\x01" + listing},
      {"a title without its prepared-by line", "\f" + Line(TitleLine("ACME"))},
      {"a prepared-by line without a page number",
       "\f" + Line(TitleLine("ACME")) + Line(PreparedByLine("D", "T", 1).substr(0, 190))},
      {"a summary line in the listing", heading + Line(SummaryLine("12180", "TROY NY*", 1))},
      {"a form feed before a line that is no title", heading + "\f" + listing},
      {"plain text", "HELLO\r\n"},
      {"nothing but the alignment line", Line(kAlignmentLine)},
      {"a stream that stops in a line", heading + listing.substr(0, 20)},
  };
  for (const Case& c : cases) {
    Log log;
    ReportReader reader(log);
    reader.Feed(c.stream);
    // Only the final answer is checked, not which events came before the stream was refused.
    EXPECT_FALSE(reader.Finish()) << c.what;
  }
}

}  // namespace
}  // namespace labels
