// labpdf run as a program on real jobs of labprint and labreport, its PDFs read back with
// pdftotext: every word where the printer would have put it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>

#include "core/files/record_counter.h"
#include "core/jobs/label_row.h"
#include "core/jobs/label_text.h"
#include "core/jobs/print_loop.h"
#include "core/jobs/report_lines.h"
#include "labprint/labprint_fixture.h"
#include "labreport/labreport.h"
#include "testing/label_list.h"
#include "testing/pdf_words.h"
#include "testing/test_platform.h"

namespace labels {
namespace {

using testing::FixtureRecords;
using testing::MakeRecord;
using testing::PdfWord;
using testing::PdfWords;
using testing::Quoted;
using testing::RunLabpdf;

constexpr double kPoint = 72;
constexpr double kLineHeight = kPoint / 6;
constexpr double kTolerance = 0.5;

// The top of a word that pdftotext gives for text on the line whose top is top.
double WordTop(double top) { return top + 9 - testing::kDejaVuAscent * 10; }

struct Expected {
  int page;
  std::string text;
  double x, top;  // points
};

// The words of text starting at column first of a line at pitch cpi.
void AddWords(std::vector<Expected>& expected, int page, std::string_view text, double first, double cpi, double top) {
  for (size_t at = 0; at < text.size();) {
    if (text[at] == ' ') {
      ++at;
      continue;
    }
    size_t end = std::min(text.find(' ', at), text.size());
    expected.push_back({page, std::string(text.substr(at, end - at)), (first + at) / cpi * kPoint, top});
    at = end;
  }
}

// Every expected word is on its page at its place.
void ExpectEachWordAt(const std::vector<PdfWord>& words, const std::vector<Expected>& expected) {
  for (const Expected& want : expected) {
    bool found = false;
    for (const PdfWord& word : words) {
      found =
          found || (word.page == want.page && word.text == want.text && std::abs(word.x_min - want.x) < kTolerance &&
                    std::abs(word.y_min - WordTop(want.top)) < kTolerance);
    }
    EXPECT_TRUE(found) << "\"" << want.text << "\" on page " << want.page << " at x " << want.x << ", top " << want.top;
  }
}

// ... and the PDF holds no other word.
void ExpectWordsAt(const std::vector<PdfWord>& words, const std::vector<Expected>& expected) {
  ExpectEachWordAt(words, expected);
  EXPECT_EQ(words.size(), expected.size());
}

struct LabelJobTest : ::testing::Test {
  // The fixture list and one more record whose every line is as long as a line can be.
  LabelJobTest() {
    records = FixtureRecords();
    records.push_back(MakeRecord({.last = std::string(13, 'L'),
                                  .first = std::string(27, 'F'),
                                  .address1 = std::string(41, '1'),
                                  .address2 = std::string(41, '2'),
                                  .city_state = std::string(31, 'C'),
                                  .zip = "99999"}));
    job = dir.path() + "/job.prn";
  }

  std::string PrintJob(const KeyList* key_list) {
    testing::TestPlatform fakes;
    fakes.printer.SetWidth(kLabelPrinterWidth);
    testing::RunPrintLoopOn(fakes, records, "ABC", key_list, 0,
                            static_cast<int64_t>(key_list ? key_list->size() : records.size()));
    return fakes.printer.bytes_;
  }

  // Each label's tag and lines (number 0: an empty side): the left label from column 5, the right from the tab stop at
  // column 55, both at 20 cpi; a row of six lines (one inch), eleven rows to a form.
  std::vector<Expected> ExpectedLabels(const std::vector<int>& numbers) {
    std::vector<Expected> expected;
    for (size_t i = 0; i < numbers.size(); ++i) {
      int row = static_cast<int>(i / 2) % 11, page = static_cast<int>(i / 22) + 1;
      bool right = i % 2 == 1;
      double row_top = row * kPoint;
      std::string number = std::to_string(numbers[i]);
      AddWords(expected, page, "ABC" + std::string(4 - number.size(), ' ') + number, right ? 89 : 41, 20,
               row_top + kLineHeight);
      if (numbers[i] == 0) continue;  // an empty right side shows its tag alone
      LabelText text = ComposeLabel(records[numbers[i] - 1]);
      for (int k = 0; k < 4; ++k)
        AddWords(expected, page, text[k], right ? 55 : 5, 20, row_top + (2 + k) * kLineHeight);
    }
    return expected;
  }

  testing::TempDir dir;
  std::vector<LabelRecord> records;
  std::string job;
};

TEST_F(LabelJobTest, EveryLabelLineAtItsPlaceInRecordAndZipOrder) {
  KeyList zip_order(std::vector<int32_t>{7, 2, 4, 5, 3, 1, 6, 8});
  struct Case {
    const KeyList* key_list;
    std::vector<int> printed;  // records 4 and 5 are deleted
  } cases[] = {{nullptr, {1, 2, 3, 6, 7, 8}}, {&zip_order, {7, 2, 3, 1, 6, 8}}};
  for (const Case& c : cases) {
    testing::WriteWhole(job, PrintJob(c.key_list));
    ASSERT_EQ(RunLabpdf(Quoted(job) + " -o " + Quoted(dir.path() + "/labels.pdf")), 0);
    std::vector<PdfWord> words = PdfWords(dir.path() + "/labels.pdf");
    ExpectWordsAt(words, ExpectedLabels(c.printed));
    EXPECT_EQ(testing::PdfPageSizes(dir.path() + "/labels.pdf"), std::vector<std::string>{"612 x 792"});

    // As a print filter: the job on standard input, the PDF on standard output.
    ASSERT_EQ(RunLabpdf("<" + Quoted(job) + " >" + Quoted(dir.path() + "/filtered.pdf")), 0);
    ExpectWordsAt(PdfWords(dir.path() + "/filtered.pdf"), ExpectedLabels(c.printed));
  }
}

TEST_F(LabelJobTest, ALongRunGoesOnToTheNextForm) {
  std::vector<int> printed;
  std::vector<LabelRecord> many;
  for (int i = 0; i < 25; ++i) {
    many.push_back(records[i % 3]);
    printed.push_back(i + 1);
  }
  printed.push_back(0);
  records = many;
  testing::WriteWhole(job, PrintJob(nullptr));
  ASSERT_EQ(RunLabpdf(Quoted(job) + " -o " + Quoted(dir.path() + "/labels.pdf")), 0);
  EXPECT_EQ(testing::PdfPageSizes(dir.path() + "/labels.pdf"), (std::vector<std::string>{"612 x 792", "612 x 792"}));
  ExpectWordsAt(PdfWords(dir.path() + "/labels.pdf"), ExpectedLabels(printed));
}

// A full report made by labreport itself from a fixture list, as the printer gets it.
std::string ReportJob(const std::string& fixture, const std::string& company, std::vector<LabelRecord>& records) {
  std::string list = testing::ReadWhole(std::string(LABREPORT_TESTDATA) + "/" + fixture + ".lab");
  for (size_t at = 0; at + kRecordLength <= list.size(); at += kRecordLength) {
    records.emplace_back(std::string_view(list).substr(at, kRecordLength));
  }
  testing::TestPlatform t;
  t.drives.WriteAll("B:LAB.001", list);
  t.drives.WriteAll("B:001", EncodeCounterRecord(static_cast<int16_t>(records.size() + 1)));
  t.console.Keys("y<Enter>" + company + "<Enter>LAB.001<Enter>F<Enter>");
  EXPECT_EQ(RunLabreport(t.platform, {}), 0);
  return t.printer.bytes_;
}

// With --stock, each page of a report is one form of wide stock that starts with the heading: nothing is
// broken at the carriage, nothing runs over to a form of its own.
TEST(LabpdfReportTest, EveryPageOnWideStockStartsWithItsHeading) {
  constexpr double kCondensed = 120.0 / 7;
  struct Case {
    const char* fixture;
    const char* company;
    // What each page of the report holds below its heading: the listing's first and last
    // record (the last page of the listing also "END OF FILE"), or a summary's heading.
    struct Page {
      int first = 0, last = 0;
      const char* summary = nullptr;
    };
    std::vector<Page> pages;
  } cases[] = {
      // a listing of two pages; a company name that is centred
      {"records58", "ACME MAILING CO", {{1, 57}, {58, 58}, {0, 0, "CITY SUMMARY"}, {0, 0, "ZIP CODE SUMMARY"}}},
      // one full listing page; each summary runs over to a second page
      {"records57",
       "",
       {{1, 57},
        {0, 0, "CITY SUMMARY"},
        {0, 0, "CITY SUMMARY"},
        {0, 0, "ZIP CODE SUMMARY"},
        {0, 0, "ZIP CODE SUMMARY"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    testing::TempDir dir;
    std::vector<LabelRecord> records;
    std::string job = dir.path() + "/report.prn", pdf = dir.path() + "/report.pdf";
    testing::WriteWhole(job, ReportJob(c.fixture, c.company, records));
    ASSERT_EQ(RunLabpdf(Quoted(job) + " --stock -o " + Quoted(pdf)), 0);
    std::vector<PdfWord> words = PdfWords(pdf);

    // The test line alone on a letter-size form, then one wide form for each report page.
    std::vector<std::string> sizes = {"612 x 792"};
    std::vector<Expected> expected;
    AddWords(expected, 1, "THIS IS THE FIRST LINE", 0, 10, 0);
    for (size_t i = 0; i < c.pages.size(); ++i) {
      int page = static_cast<int>(i) + 2, number = static_cast<int>(i) + 1;
      sizes.push_back("1071 x 792");
      AddWords(expected, page, TitleLine(c.company), 0, 5, 0);
      AddWords(expected, page, PreparedByLine("12-23-2026", "10:30:00", number), 0, kCondensed, kLineHeight);
      const auto& content = c.pages[i];
      if (content.summary) {
        AddWords(expected, page, content.summary, 0, 10, 2 * kLineHeight);
        continue;
      }
      double top = 4 * kLineHeight;
      for (int record = content.first; record <= content.last; ++record, top += kLineHeight) {
        AddWords(expected, page, ListingLine(record, records[record - 1]), 0, kCondensed, top);
      }
      if (content.last == static_cast<int>(records.size()))
        AddWords(expected, page, "END OF FILE", 0, kCondensed, top + kLineHeight);
    }
    ExpectEachWordAt(words, expected);
    EXPECT_EQ(testing::PdfPageSizes(pdf), sizes);
    // The heading is at the top: no word of a page stands above its title.
    for (const PdfWord& word : words)
      EXPECT_GE(word.y_min, WordTop(0) - kTolerance) << word.text << " on page " << word.page;
    // The page numbers of the headings: 1 to n in order, on the pages after the test line.
    std::vector<std::pair<int, std::string>> page_numbers, want;
    for (size_t i = 0; i + 1 < words.size(); ++i) {
      if (words[i].text == "PAGE") page_numbers.emplace_back(words[i].page, words[i + 1].text);
    }
    for (size_t i = 0; i < c.pages.size(); ++i) want.emplace_back(static_cast<int>(i) + 2, std::to_string(i + 1));
    EXPECT_EQ(page_numbers, want);
  }
}

// The words of a PDF's text, without the blanks between them.
std::string Squeezed(const std::vector<PdfWord>& words) {
  std::string text;
  for (const PdfWord& word : words) text += word.text;
  return text;
}

size_t CountOf(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

std::string Shown(std::string_view field) {
  std::string text(TextOf(field));
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// A report on paper is a document: each page inside its margins, with its heading and its
// number of the document's pages; each record once, without end markers; type of 8 pt and up.
TEST(LabpdfReportTest, OnLetterAndA4PortraitAndLandscapeInsideTheMargins) {
  struct Paper {
    const char* option;
    double width, height;
  } papers[] = {{"--paper letter", 612, 792},
                {"--paper LETTER --landscape", 792, 612},
                {"--paper a4", 595.276, 841.89},
                {"--paper A4 --landscape", 841.89, 595.276}};
  constexpr double kMargin = 36;
  // The second company name is too long for one line of the title: it wraps.
  struct Fixture {
    const char* name;
    std::string company;
  } fixtures[] = {{"mixed", "ACME MAILING CO"},
                  {"records58", "THE VERY LONG NAME OF A COMPANY THAT DOES NOT FIT THE TITLE OF ANY PAGE"}};
  for (const Fixture& fixture : fixtures) {
    std::vector<LabelRecord> records;
    testing::TempDir dir;
    std::string job = dir.path() + "/report.prn", pdf = dir.path() + "/report.pdf";
    testing::WriteWhole(job, ReportJob(fixture.name, fixture.company, records));
    std::string title = fixture.company + "MAILINGLIST";
    std::erase(title, ' ');
    for (const Paper& paper : papers) {
      SCOPED_TRACE(std::string(fixture.name) + " " + paper.option);
      ASSERT_EQ(RunLabpdf(Quoted(job) + " " + paper.option + " -o " + Quoted(pdf)), 0);
      std::vector<std::string> sizes = testing::PdfPageSizes(pdf);
      ASSERT_FALSE(sizes.empty());
      char size[64];
      std::snprintf(size, sizeof size, "%g x %g", paper.width, paper.height);
      for (const std::string& page_size : sizes) EXPECT_EQ(page_size, size);
      int pages = static_cast<int>(sizes.size());

      std::vector<PdfWord> words = PdfWords(pdf);
      std::vector<PdfWord> listing;  // the words of the pages before the summaries
      int first_summary = pages + 1;
      for (const PdfWord& word : words) {
        EXPECT_GE(word.x_min, kMargin - kTolerance) << word.text;
        EXPECT_LE(word.x_max, paper.width - kMargin + kTolerance) << word.text;
        EXPECT_GE(word.y_min, kMargin - kTolerance) << word.text;
        EXPECT_LE(word.y_max, paper.height - kMargin + kTolerance) << word.text;
        EXPECT_GE(word.y_max - word.y_min, 8) << word.text;
        EXPECT_EQ(word.text.find('*'), std::string::npos) << word.text;
        if (word.text == "SUMMARY") first_summary = std::min(first_summary, word.page);
      }
      for (const PdfWord& word : words) {
        if (word.page < first_summary) listing.push_back(word);
      }
      EXPECT_EQ(first_summary, pages - 1) << "the city summary and the zip-code summary, a page each";
      // Each page: the title, and "PAGE n OF m" with the document's numbers.
      for (int page = 1; page <= pages; ++page) {
        std::vector<PdfWord> on_page;
        for (const PdfWord& word : words) {
          if (word.page == page) on_page.push_back(word);
        }
        std::string text = Squeezed(on_page);
        EXPECT_EQ(text.rfind(title, 0), 0u) << "page " << page << ": " << text.substr(0, 80);
        EXPECT_EQ(CountOf(text, "PAGE" + std::to_string(page) + "OF" + std::to_string(pages)), 1u) << "page " << page;
      }
      // Every record's name ("LAST, FIRST") and zip, once each in the listing.
      std::string listed = Squeezed(listing);
      for (const LabelRecord& record : records) {
        std::string last = Shown(record.Get(Field::kLastName)), first = Shown(record.Get(Field::kFirstName));
        std::string name = first.empty() ? last : last + "," + first;
        std::erase(name, ' ');
        EXPECT_EQ(CountOf(listed, name), 1u) << name;
        std::string zip = Shown(record.Get(Field::kZip));
        if (zip.empty()) continue;
        int want = 0, got = 0;
        for (const LabelRecord& other : records) want += Shown(other.Get(Field::kZip)) == zip;
        for (const PdfWord& word : listing) got += word.text == zip;
        EXPECT_EQ(got, want) << zip;
      }
      EXPECT_EQ(CountOf(Squeezed(words), std::string(kAlignmentLine).substr(0, 4) + "IS"), 0u)
          << "the alignment line is left out";
    }
  }
}

// A stream labpdf cannot read as a report is scaled as a whole to fit inside the margins.
TEST(LabpdfReportTest, AStreamThatIsNoReportIsScaledToFit) {
  std::vector<LabelRecord> records;
  testing::TempDir dir;
  std::string job = dir.path() + "/report.prn", pdf = dir.path() + "/report.pdf";
  // A report with a line no report has.
  testing::WriteWhole(job, ReportJob("mixed", "ACME", records) +
                               "\x1b"
                               "E" +
                               std::string(200, 'W') + "\r\n");
  ASSERT_EQ(RunLabpdf(Quoted(job) + " --paper letter -o " + Quoted(pdf)), 0);
  std::vector<PdfWord> words = PdfWords(pdf);
  ASSERT_FALSE(words.empty());
  bool long_line = false;
  for (const PdfWord& word : words) {
    EXPECT_GE(word.x_min, 36 - kTolerance) << word.text;
    EXPECT_LE(word.x_max, 612 - 36 + kTolerance) << word.text;
    EXPECT_GE(word.y_min, 36 - kTolerance) << word.text;
    EXPECT_LE(word.y_max, 792 - 36 + kTolerance) << word.text;
    long_line = long_line || word.text.find("WWWWWWWWWW") != std::string::npos;
  }
  EXPECT_TRUE(long_line);
  EXPECT_EQ(words[0].text, "THIS");  // the alignment line stays: this is the stream as printed
  for (const std::string& size : testing::PdfPageSizes(pdf)) EXPECT_EQ(size, "612 x 792");
}

TEST(LabpdfTest, FailuresGiveTheirCodesAndLeaveNoOutput) {
  testing::TempDir dir;
  std::string out = dir.path() + "/out.pdf";
  std::string empty = dir.path() + "/empty.prn";
  testing::WriteWhole(empty, "");
  std::string job = std::string(LABPRINT_TESTDATA) + "/record_order.prn";
  struct Case {
    std::string arguments;
    int status;
    std::string message;
  } cases[] = {
      {Quoted(dir.path() + "/missing.prn") + " -o " + Quoted(out), 53, "missing.prn: file not found"},
      {Quoted(empty) + " -o " + Quoted(out), 62, "empty print job"},
      {"</dev/null -o " + Quoted(out), 62, "standard input"},
      {Quoted(dir.path()) + " -o " + Quoted(out), 57, "cannot read the job"},
      {Quoted(job) + " -o " + Quoted(dir.path() + "/no/such/folder.pdf"), 53, "cannot create"},
      {Quoted(job) + " --bogus", 2, "unknown option --bogus"},
      {Quoted(job) + " " + Quoted(job), 2, "one job at a time"},
      {Quoted(job) + " --sheet 'avery 9999' -o " + Quoted(out), 2, "no sheet named"},
      {Quoted(job) + " --sheet 'avery 5160' --skip 30 -o " + Quoted(out), 2, "has 30 labels a sheet"},
      {Quoted(job) + " --sheet 5160 -o " + Quoted(out), 2, "no sheet named \"5160\" (did you mean: Avery 5160?)"},
      {Quoted(job) + " --sheet 'avery 5160' --used 31 -o " + Quoted(out), 2, "--used 31: Avery 5160 has 30"},
      {Quoted(job) + " --sheet 'avery 5160' --paper a4 -o " + Quoted(out), 2, "a sheet has its own paper"},
      {Quoted(job) + " --paper b5 -o " + Quoted(out), 2, "--paper takes letter, a4 or legal"},
      {Quoted(job) + " --pages 2-1 -o " + Quoted(out), 2, "--pages needs numbers and ranges"},
      {Quoted(job) + " --offset 1cm,0 -o " + Quoted(out), 2, "--offset takes X,Y"},
      {Quoted(job) + " --skip 1 -o " + Quoted(out), 2, "--skip goes with --sheet"},
      {Quoted(job) + " --sheet 'avery 5160' --skip x1", 2, "--skip needs a number"},
      {Quoted(job) + " -o", 2, "-o needs a value"},
  };
  for (const Case& c : cases) {
    std::string errors = dir.path() + "/errors";
    EXPECT_EQ(RunLabpdf(c.arguments, errors), c.status) << c.arguments;
    EXPECT_NE(testing::ReadWhole(errors).find(c.message), std::string::npos) << testing::ReadWhole(errors);
    struct stat info;
    EXPECT_NE(stat(out.c_str(), &info), 0) << c.arguments;
  }
  // A sheet nobody typed is named as the setting it came from.
  setenv("LABELS_SHEET", "avery 9999", 1);
  EXPECT_EQ(RunLabpdf(Quoted(job) + " -o " + Quoted(out), dir.path() + "/errors"), 2);
  unsetenv("LABELS_SHEET");
  EXPECT_NE(testing::ReadWhole(dir.path() + "/errors")
                .find("no sheet named \"avery 9999\" (the sheet setting: LABELS_SHEET or settings.conf)"),
            std::string::npos)
      << testing::ReadWhole(dir.path() + "/errors");
  EXPECT_EQ(RunLabpdf("--help >" + Quoted(dir.path() + "/help")), 0);
  EXPECT_NE(testing::ReadWhole(dir.path() + "/help").find("Usage: labpdf [JOB] [-o OUT]"), std::string::npos);
  EXPECT_EQ(RunLabpdf("--version >" + Quoted(dir.path() + "/version")), 0);
  EXPECT_EQ(testing::ReadWhole(dir.path() + "/version").rfind("labpdf (label suite) ", 0), 0u);
}

TEST(LabpdfTest, PngImagesOnePerPage) {
  testing::TempDir dir;
  std::string job = dir.path() + "/job.prn";
  testing::WriteWhole(job, "PAGE ONE\x0cPAGE TWO\r\n");
  // The pages of an earlier, longer run do not stay beside this run's.
  for (const char* earlier : {"/look-2.png", "/look-3.png", "/look-4.png"})
    testing::WriteWhole(dir.path() + earlier, "OLD");
  ASSERT_EQ(RunLabpdf(Quoted(job) + " --stock -o " + Quoted(dir.path() + "/look.png")), 0);
  EXPECT_EQ(testing::FilesIn(dir.path()), (std::vector<std::string>{"job.prn", "look-1.png", "look-2.png"}));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 3) << "a temporary is left";
  for (const char* name : {"/look-1.png", "/look-2.png"}) {
    std::string png = testing::ReadWhole(dir.path() + name);
    ASSERT_GE(png.size(), 24u) << name;
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    auto big_endian = [&](size_t at) {
      return (uint8_t(png[at]) << 24) | (uint8_t(png[at + 1]) << 16) | (uint8_t(png[at + 2]) << 8) |
             uint8_t(png[at + 3]);
    };
    EXPECT_EQ(big_endian(16), 816);   // 8.5 in at 96 dots per inch
    EXPECT_EQ(big_endian(20), 1056);  // 11 in
  }
  struct stat info;
  EXPECT_NE(stat((dir.path() + "/look-3.png").c_str(), &info), 0);
}

}  // namespace
}  // namespace labels
