// labpdf's letters, made of real lists and labprint jobs and read back with pdftotext: the
// address block inside the window of its envelope, the fields in their place, the pages of a
// long letter numbered, one file per letter, the template's faults before anything is written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>

#include "core/files/record_counter.h"
#include "core/jobs/label_job_format.h"
#include "labpdf/address_block.h"
#include "labprint/labprint_fixture.h"
#include "testing/faulty_drives.h"
#include "testing/label_list.h"
#include "testing/pdf_words.h"
#include "testing/test_platform.h"

namespace labels {
namespace {

using testing::MakeRecord;
using testing::PdfWord;
using testing::PdfWords;
using testing::Quoted;
using testing::ReadWhole;
using testing::RunLabpdf;
using testing::WriteWhole;

// Runs the labpdf program on lists and templates made in a temporary directory, then reads the
// PDFs back and checks their words and page counts. The fixture writes the list, its counter and
// the return address, and points LABELS_HOME at them; Letters runs the command and leaves its
// messages in the errors file. Most checks flatten a page to one line of text, or compare word
// positions in points from the page's top left, 72 to the inch. A list has to be written before a
// command names it, and page numbers and record numbers count from 1 while vectors count from 0.
constexpr double kInch = 72, kMm = 72 / 25.4;

struct Rect {
  double left, top, right, bottom;
};

// What shows through each window whatever the sheet's slide (the manual page's figures).
struct Window {
  const char* name;
  // In points; the #10 window comes to 63 to 315 across and 147 to 228 down.
  Rect window;
  // Zero means the window has no return line: no word is then skipped for lying above the zone,
  // and the return line is not looked for.
  double zone_top;  // the address zone's top, below the DIN return line
  double width, height;
} const kWindows[] = {
    {"10", {0.875 * kInch, 49.0 / 24 * kInch, 4.375 * kInch, 19.0 / 6 * kInch}, 0, 8.5 * kInch, 11 * kInch},
    {"dl-a", {20 * kMm, 27 * kMm, 100 * kMm, 72 * kMm}, 44.7 * kMm, 210 * kMm, 297 * kMm},
    {"dl-b", {20 * kMm, 45 * kMm, 100 * kMm, 90 * kMm}, 62.7 * kMm, 210 * kMm, 297 * kMm},
};

// Runs of blanks become one, because the page is read back as separate words and the number of
// blanks between them is lost.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : " ") + line;
  return std::regex_replace(text, std::regex(" +"), " ");
}

// Lines of the page are joined by one blank like words, so an expected text can run across line
// ends, and an empty page gives an empty string.
std::string PageText(const std::vector<PdfWord>& words, int page) {
  std::string text;
  for (const PdfWord& word : words) {
    if (word.page == page) text += (text.empty() ? "" : " ") + word.text;
  }
  return text;
}

// The constructor sets LABELS_HOME for the labpdf processes the tests start, which inherit this
// process's environment. The return address has two blanks before its zip, which the checks expect
// back as one.
struct LettersTest : ::testing::Test {
  LettersTest() {
    home = dir.path() + "/home";
    std::filesystem::create_directories(home + "/B");
    setenv("LABELS_HOME", home.c_str(), 1);
    testing::WriteWhole(from, "ACME CLUB\nPO BOX 7\nSALEM OR  97301\n");
  }
  // The variable belongs to the whole process, so a later test would otherwise still be pointed at
  // this test's directory.
  ~LettersTest() override { unsetenv("LABELS_HOME"); }

  // Keeps the records for the expectations as well as writing them, so both come from the same
  // data.
  void WriteList(const std::vector<LabelRecord>& list) {
    records = list;
    WriteWhole(home + "/B/LAB.000", testing::Bytes(records));
    // The counter holds one more than the number of records: 200 records give 201. It is a 16-bit
    // value, which bounds the size of a test list.
    WriteWhole(home + "/B/000", EncodeCounterRecord(static_cast<int16_t>(records.size() + 1)));
  }
  // The name matters: its ending tells Markdown from plain text, and labpdf's messages about the
  // template quote it. The same name given again reuses the path.
  std::string Template(const std::string& name, const std::string& text) {
    std::string path = dir.path() + "/" + name;
    WriteWhole(path, text);
    return path;
  }
  // Gives labpdf's exit status. The arguments go into the command as they are, so callers quote
  // their own paths. The list, the date and the return address are fixed, which keeps {date}
  // predictable; a test that must do without --list or -o calls RunLabpdf itself.
  int Letters(const std::string& arguments, const std::string& out) {
    return RunLabpdf("--list LAB.000 --date 2026-12-26 --from " + Quoted(from) + " " + arguments + " -o " + Quoted(out),
                     errors);
  }

  // Has to stay the first member: from and errors are initialized from its path, and members are
  // initialized in the order they are declared.
  testing::TempDir dir;
  std::string home, from = dir.path() + "/from.txt", errors = dir.path() + "/errors.txt";
  // Record number n of the list is records[n - 1].
  std::vector<LabelRecord> records;
};

// 200 records of every shape an address block takes: second address lines or none, no city,
// long lines, names alone.
std::vector<LabelRecord> MailingList() {
  // The fields go empty at different periods (7, 3, 11, 13 and 17), so the gaps fall together in
  // many combinations while the list stays the same on each run.
  std::vector<LabelRecord> list;
  // The first name changes every five records and the last name every record, so all 25 pairs come
  // up, five of them with no first name.
  const char* firsts[] = {"MARY", "JOHN PAUL", "AL", "MARIA JOSE", ""};
  const char* lasts[] = {"SMITH", "MONTGOMERY-WARD", "LI", "O'NEIL", "VANDERBILT"};
  for (int i = 0; i < 200; ++i) {
    // Runs from 100 to 299 and so has three digits throughout; its last two complete the zip, as
    // 105 gives 62705.
    std::string number = std::to_string(100 + i);
    // For example i = 0 has no street and no city, but APT 100 and the short zip 627. At i = 33
    // both 3 and 11 divide, and the apartment wins over the 41 W's; i = 11 gets the W's.
    list.push_back(MakeRecord({.last = lasts[i % 5],
                               .first = firsts[(i / 5) % 5],
                               .address1 = i % 7 == 0 ? "" : number + " OAK STREET",
                               .address2 = i % 3 == 0    ? "APT " + number
                                           : i % 11 == 0 ? std::string(41, 'W')
                                                         : "",
                               .city_state = i % 13 == 0 ? "" : "SPRINGFIELD IL",
                               .zip = i % 17 == 0 ? "627" : "627" + number.substr(1)}));
  }
  return list;
}

TEST_F(LettersTest, EveryWordOfTheAddressBlockIsInsideTheWindowOfEveryLetter) {
  WriteList(MailingList());
  std::string letter = Template("letter.md", "{salutation},\n\nthank you for a *good* year.\n");
  // The records of the list itself, and of the labprint job of all of them.
  std::vector<int32_t> order(records.size());
  // Record numbers count from 1, so the order runs from 1 to 200 and the job has the records in
  // list order.
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int32_t>(i + 1);
  testing::TestPlatform fakes;
  fakes.printer.SetWidth(kLabelPrinterWidth);
  KeyList key_list(order);
  // Prints the labels to the fake printer; the bytes it collected are the job file written below.
  testing::RunPrintLoopOn(fakes, records, "ABC", &key_list, 0, static_cast<int64_t>(order.size()));
  std::string job = dir.path() + "/job.prn";
  WriteWhole(job, fakes.printer.bytes_);
  // Only the first element names std::pair, and the others take its type. The last one repeats the
  // #10 window with the job as the source.
  for (const auto& [source, w] :
       {std::pair{"", kWindows[0]}, {"", kWindows[1]}, {"", kWindows[2]}, {"job", kWindows[0]}}) {
    SCOPED_TRACE(std::string(w.name) + " " + source);
    std::string pdf = dir.path() + "/window-" + w.name + ".pdf";
    // Letters passes --list in any case, so an empty source makes the letters from the list alone,
    // and the job is read together with that same list.
    std::string from_job = std::string(source).empty() ? "" : Quoted(job) + " ";
    ASSERT_EQ(Letters(from_job + "--letter " + Quoted(letter) + " --window " + w.name, pdf), 0) << ReadWhole(errors);
    std::vector<PdfWord> words = PdfWords(pdf);
    ASSERT_EQ(testing::PdfPages(pdf), 200);
    for (int page = 1; page <= 200; ++page) {
      SCOPED_TRACE(page);
      // Taking the record by page number holds only while each record has exactly one page, which
      // the page count asserted above guards.
      const LabelRecord& record = records[static_cast<size_t>(page - 1)];
      std::vector<std::string> lines;
      std::map<double, int> rows;  // the block's lines by their tops
      std::string inside;
      for (const PdfWord& word : words) {
        // Drops the return line, which lies above the zone in the DIN windows. With a zone top of
        // 0 the limit is -0.5 and drops nothing.
        if (word.page != page || word.y_min < w.zone_top - 0.5) continue;
        bool in = word.x_min >= w.window.left - 0.5 && word.x_max <= w.window.right + 0.5 &&
                  word.y_min >= w.window.top - 0.5 && word.y_max <= w.window.bottom + 0.5;
        // A word outside is no failure by itself, since the letter's body lies there. A word of
        // the block that slid out is missed in the comparison below, and a body word that slid in
        // shows up there as extra.
        if (!in) continue;
        inside += (inside.empty() ? "" : " ") + word.text;
        // Keyed by the exact top, so words count as one line only if they report the same value.
        ++rows[word.y_min];
      }
      EXPECT_EQ(inside, Joined(AddressBlockOf(record).lines));
      // One line for each line of the block, evenly spaced: no gap for an empty field.
      ASSERT_EQ(rows.size(), AddressBlockOf(record).lines.size());
      std::vector<double> tops;
      for (const auto& [top, count] : rows) tops.push_back(top);
      // The map gives the tops in ascending order. Each step is compared with the first, so tops
      // of 150, 162 and 174 pass with 12 and 12, and a block of one or two lines has nothing to
      // compare.
      for (size_t i = 2; i < tops.size(); ++i) EXPECT_NEAR(tops[i] - tops[i - 1], tops[1] - tops[0], 0.2);
      if (w.zone_top > 0) {
        // The return line is above the address, in the window too.
        EXPECT_NE(PageText(words, page).find("ACME CLUB, PO BOX 7, SALEM OR 97301"), std::string::npos);
      }
    }
  }
}

// The first record's name has underscores, which Markdown would take for emphasis, so it shows
// whether fields are put in before or after the template is parsed.
TEST_F(LettersTest, FieldsAreReplacedInTheParsedTextAndEmptyLinesLeftOut) {
  WriteList({
      MakeRecord({.last = "SMITH",
                  .first = "_MARY_",
                  .address1 = "12 OAK ST",
                  .city_state = "SPRINGFIELD IL",
                  .zip = "62704",
                  .area_code = "217",
                  .phone = "5551234"}),
      MakeRecord({.address1 = "9 ELM AVE", .city_state = "DOVER DE", .zip = "19901"}),
      MakeRecord({.last = "GONE", .first = "AL", .address1 = "1 MAIN ST", .zip = "19901", .status = kDeleted}),
      MakeRecord({.last = "NOWHERE", .first = "NO"}),
  });
  // {phone} and {company} stand alone on their lines, so an empty value should take the whole line
  // away. The doubled brace stands for a literal one.
  std::string plain = Template("letter.txt",
                               "{date}\n"
                               "{salutation},\n"
                               "{phone}\n"
                               "{company}\n"
                               "Thanks, {first} {last} of {city_state} {zip}; {{not a field}\n");
  std::string pdf = dir.path() + "/fields.pdf";
  ASSERT_EQ(Letters("--letter " + Quoted(plain) + " --salutation-default 'Dear Member'", pdf), 0) << ReadWhole(errors);
  std::vector<PdfWord> words = PdfWords(pdf);
  // The deleted record and the one without an address have no letter.
  ASSERT_EQ(testing::PdfPages(pdf), 2);
  std::string first = PageText(words, 1), second = PageText(words, 2);
  // The area code and the seven digits are stored apart and printed as one number, 217 and 5551234
  // as (217) 555-1234.
  EXPECT_NE(first.find("December 26, 2026 Dear _MARY_ SMITH, (217) 555-1234 Thanks, _MARY_ SMITH of SPRINGFIELD IL "
                       "62704; {not a field}"),
            std::string::npos)
      << first;
  // This record has no name, so the salutation falls back to the default; the empty first and last
  // names leave only blanks, which the word list does not show.
  EXPECT_NE(second.find("December 26, 2026 Dear Member, Thanks, of DOVER DE 19901"), std::string::npos) << second;
  // No line for the empty phone and company: the thanks follow the salutation at once.
  auto top_of = [&](int page, const std::string& text) {
    for (const PdfWord& word : words) {
      if (word.page == page && word.text == text) return word.y_min;
    }
    return -1.0;
  };
  // The phone line comes right after the salutation, so this is the height of one line, by which
  // the next two checks measure.
  double line = top_of(1, "(217)") - top_of(1, "Dear");
  EXPECT_GT(line, 10);
  EXPECT_NEAR(top_of(2, "Thanks,") - top_of(2, "Dear"), line, 0.2);
  EXPECT_NEAR(top_of(1, "Thanks,") - top_of(1, "Dear"), 2 * line, 0.2);  // the empty company line is gone

  // Markdown: markup in the template styles the field; the record's own characters stay text.
  // {address} prints the block once more, where the template puts it.
  std::string markdown = Template("letter.md", "**{name}**, *thank you*.\n\nWe have: {address}\n");
  // Title case changes the fields in the text but not the address block, so the two spellings of
  // the name tell which is which.
  ASSERT_EQ(Letters("--letter " + Quoted(markdown) + " --title-case --records 1", pdf), 0) << ReadWhole(errors);
  std::string text = PageText(PdfWords(pdf), 1);
  EXPECT_NE(text.find("_Mary_ Smith, thank you. We have: _MARY_ SMITH 12 OAK ST SPRINGFIELD IL 62704"),
            std::string::npos)
      << text;
  // rfind from position 0 matches only at the very start, so the block has to come first in the
  // page's text.
  EXPECT_EQ(text.rfind("_MARY_ SMITH 12 OAK ST SPRINGFIELD IL 62704", 0), 0u) << text;  // the block itself
  std::string fonts = dir.path() + "/fonts.txt";
  ASSERT_EQ(std::system(("pdffonts " + Quoted(pdf) + " >" + Quoted(fonts)).c_str()), 0);
  // The bold and italic faces are in the PDF only if the template's own asterisks were taken as
  // markup around the field and the words.
  for (const char* face : {"DejaVuSerif-Bold", "DejaVuSerif-Italic"}) {
    EXPECT_NE(ReadWhole(fonts).find(face), std::string::npos) << ReadWhole(fonts);
  }
}

TEST_F(LettersTest, ALongLetterNumbersItsPagesFromTheSecondOn) {
  WriteList({MakeRecord({.last = "SMITH", .first = "MARY", .address1 = "12 OAK ST", .zip = "62704"}),
             MakeRecord({.last = "DOE", .first = "JO", .address1 = "1 MAIN ST", .zip = "19901"})});
  std::string body;
  // All one paragraph, long enough to wrap many times, so the margin checks below have full lines
  // to measure.
  for (int i = 0; i < 12; ++i) body += "A paragraph of a long letter that wraps inside the margins of the page. ";
  // Each *** starts a new page, so the letter has three pages however the text wraps on the first.
  std::string letter = Template("long.md", "# Report\n\n" + body + "\n\n***\n\nSecond page.\n\n***\n\nThird page.\n");
  std::string pdf = dir.path() + "/long.pdf";
  for (const char* paper : {"letter", "a4"}) {
    SCOPED_TRACE(paper);
    ASSERT_EQ(Letters("--letter " + Quoted(letter) + " --paper " + paper + " --duplex", pdf), 0) << ReadWhole(errors);
    std::vector<PdfWord> words = PdfWords(pdf);
    // Three pages each and a blank one, so the second letter starts on an odd page.
    ASSERT_EQ(testing::PdfPages(pdf), 8);
    // With the blank page each letter takes four pages: the first has 1 to 4, the second 5 to 8.
    for (int letter_start : {1, 5}) {
      // The search minds case: the body has the word "page" in small letters, so only a page
      // number could match.
      EXPECT_EQ(PageText(words, letter_start).find("Page"), std::string::npos);
      EXPECT_EQ(PageText(words, letter_start + 1).rfind("Page 2 of 3 Second page.", 0), 0u);
      EXPECT_EQ(PageText(words, letter_start + 2).rfind("Page 3 of 3 Third page.", 0), 0u);
      EXPECT_EQ(PageText(words, letter_start + 3), "");
    }
    // On A4 the margin is about 70.9 points and the page 595.3 wide, so words must end by 524.4;
    // on Letter the limits are 72 and 540.
    double margin = std::string(paper) == "a4" ? 25 * kMm : kInch;
    double width = std::string(paper) == "a4" ? 210 * kMm : 8.5 * kInch;
    for (const PdfWord& word : words) {
      EXPECT_GE(word.x_min, margin - 0.5) << word.text;
      EXPECT_LE(word.x_max, width - margin + 0.5) << word.text;
    }
  }
}

TEST_F(LettersTest, SplitWritesOneWholeFilePerLetterNamedByItsRecord) {
  WriteList({MakeRecord({.last = "SMITH", .first = "MARY", .address1 = "12 OAK ST", .zip = "62704"}),
             MakeRecord({.last = "GONE", .first = "AL", .address1 = "1 MAIN ST", .status = kDeleted}),
             MakeRecord({.last = "DOE", .first = "JO", .address1 = "1 MAIN ST", .zip = "19901"})});
  std::string letter = Template("letter.txt", "Dear {first},\n");
  std::string split = dir.path() + "/split";
  std::filesystem::create_directories(split);
  // Run without Letters, which would add -o; here the output is the directory made above.
  ASSERT_EQ(RunLabpdf("--list LAB.000 --letter " + Quoted(letter) + " --split " + Quoted(split), errors), 0)
      << ReadWhole(errors);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(split)) names.push_back(entry.path().filename());
  // A directory is listed in no set order, so the names are sorted before they are compared.
  std::sort(names.begin(), names.end());
  // The names are record numbers padded to five digits, so the deleted record 2 leaves a gap. The
  // comparison is with the whole directory, so a stray file left behind fails it too.
  EXPECT_EQ(names, (std::vector<std::string>{"00001.pdf", "00003.pdf"}));
  for (auto [name, first] : {std::pair{"00001.pdf", "MARY"}, {"00003.pdf", "JO"}}) {
    std::string pdf = split + "/" + name;
    EXPECT_EQ(testing::PdfPages(pdf), 1);
    EXPECT_EQ(std::system(("qpdf --check " + Quoted(pdf) + " >/dev/null").c_str()), 0);
    // Looked for in the raw bytes, so this relies on the entry being written uncompressed.
    EXPECT_NE(ReadWhole(pdf).find("/PrintScaling /None"), std::string::npos);
    EXPECT_NE(PageText(PdfWords(pdf), 1).find(std::string("Dear ") + first + ","), std::string::npos);
  }
}

TEST_F(LettersTest, RecordsComeInZipOrderByNumberAndByHousehold) {
  WriteList({MakeRecord({.last = "SMITH", .first = "JOHN", .address1 = "200 PINE ST", .zip = "97301"}),
             MakeRecord({.last = "DOE", .first = "JO", .address1 = "1 MAIN ST", .zip = "19901"}),
             MakeRecord({.last = "SMITH", .first = "MARY", .address1 = "200 PINE ST", .zip = "97301"}),
             MakeRecord({.last = "LI", .first = "AL", .address1 = "5 ELM ST", .zip = "00501"})});
  // The sort order as record numbers, by zip: 4 (00501), 2 (19901), then 1 and 3, which share
  // 97301.
  WriteWhole(home + "/B/SRTLAB.KEY", " 4 \r\n 2 \r\n 1 \r\n 3 \r\n");
  std::string letter = Template("letter.txt", "{salutation}\n");
  std::string pdf = dir.path() + "/order.pdf";
  struct Case {
    const char* options;
    // One for each expected page, in order.
    std::vector<std::string> salutations;
  } cases[] = {
      {"", {"Dear JOHN SMITH", "Dear JO DOE", "Dear MARY SMITH", "Dear AL LI"}},
      {"--zip-order B", {"Dear AL LI", "Dear JO DOE", "Dear JOHN SMITH", "Dear MARY SMITH"}},
      {"--zip-order B --records 2-3", {"Dear JO DOE", "Dear MARY SMITH"}},
      {"--households --title-case", {"Dear The Smith Family", "Dear Jo Doe", "Dear Al Li"}},
  };
  // --records picks by record number, not by place in the order: from 4, 2, 1, 3 the range 2-3
  // leaves 2 and 3, Jo Doe and Mary Smith. With --households records 1 and 3 become one letter,
  // which keeps the place of the first.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    ASSERT_EQ(Letters("--letter " + Quoted(letter) + " " + c.options, pdf), 0) << ReadWhole(errors);
    std::vector<PdfWord> words = PdfWords(pdf);
    ASSERT_EQ(testing::PdfPages(pdf), static_cast<int>(c.salutations.size()));
    for (size_t i = 0; i < c.salutations.size(); ++i) {
      EXPECT_NE(PageText(words, static_cast<int>(i + 1)).find(c.salutations[i]), std::string::npos)
          << PageText(words, static_cast<int>(i + 1));
    }
  }
}

TEST_F(LettersTest, LettersOfALabprintJobAndTheirBarcodes) {
  WriteList({MakeRecord({.last = "SMITH", .first = "MARY", .address1 = "12 OAK ST", .zip = "62704"}),
             MakeRecord({.last = "DOE", .first = "JO", .address1 = "1 MAIN ST", .zip = "19901"})});
  testing::TestPlatform fakes;
  fakes.printer.SetWidth(kLabelPrinterWidth);
  // Printed in reverse, so the first page shows whether the letters follow the job or the list.
  KeyList key_list({2, 1});
  testing::RunPrintLoopOn(fakes, records, "ABC", &key_list, 0, 2);
  std::string job = dir.path() + "/job.prn", pdf = dir.path() + "/job.pdf";
  WriteWhole(job, fakes.printer.bytes_);
  std::string letter = Template("letter.txt", "Dear {first} of {last},\n");
  std::string state = dir.path() + "/state";
  // Keeps the serials in the test's own directory, so the count starts afresh and leaves the
  // user's state alone.
  setenv("XDG_STATE_HOME", state.c_str(), 1);
  // Alone: the name line parted at its last blank. With the list: the records' own fields.
  for (const char* list : {"", "--list LAB.000"}) {
    // Called directly because Letters would add --list to the run that has to do without it.
    ASSERT_EQ(RunLabpdf(Quoted(job) + " " + list + " --letter " + Quoted(letter) +
                            " --window 10 --imb 300,123456 --imb-serial next -o " + Quoted(pdf),
                        errors),
              0)
        << ReadWhole(errors);
    std::vector<PdfWord> words = PdfWords(pdf);
    EXPECT_NE(PageText(words, 1).find("Dear JO of DOE,"), std::string::npos);
    EXPECT_NE(PageText(words, 2).find("Dear MARY of SMITH,"), std::string::npos);
  }
  // Two letters a run, each with its barcode: the serials go on.
  EXPECT_NE(ReadWhole(state + "/labels/imb-serials").find("123456 000000004"), std::string::npos)
      << ReadWhole(state + "/labels/imb-serials");
  unsetenv("XDG_STATE_HOME");
}

TEST_F(LettersTest, FaultsAreToldBeforeAnythingIsWritten) {
  WriteList({MakeRecord({.last = "SMITH", .first = "MARY", .address1 = "12 OAK ST", .zip = "62704"})});
  std::string pdf = dir.path() + "/never.pdf";
  struct Case {
    // The message gives the template's line and column, counted from 1: in "your {membr}" on the
    // third line the brace is the sixth character, hence 3:6.
    std::string template_name, text, options, message;
  } cases[] = {
      {"bad.md", "Dear {first},\n\nyour {membr} runs out.\n", "", "bad.md:3:6: unknown field {membr}"},
      {"bad.txt", "Dear {first,\n", "", "bad.txt:1:6: unclosed brace"},
      {"ok.md", "Dear {first}\n", "--window 10 --paper a4", "--window 10 is for US Letter paper"},
      {"ok.md", "Dear {first}\n", "--window dl-a --paper letter", "--window dl-a is for A4 paper"},
      {"ok.md", "Dear {first}\n", "--window dl --imb 300,123456", "--imb goes with --window 10"},
      {"ok.md", "Dear {first}\n", "--date 2026-02-30", "--date takes a date as YYYY-MM-DD"},
      {"ok.md", "Dear {first}\n", "--sheet 'avery 5160'", "--letter goes without --sheet"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    std::string letter = Template(c.template_name, c.text);
    // A case's options come after the fixed ones of Letters, so the bad --date follows a good one
    // and still has to be refused.
    EXPECT_EQ(Letters("--letter " + Quoted(letter) + " " + c.options, pdf), 2);
    EXPECT_NE(ReadWhole(errors).find(c.message), std::string::npos) << ReadWhole(errors);
    // All cases share this path, so a file written by one of them would fail the later checks as
    // well.
    EXPECT_FALSE(std::filesystem::exists(pdf));
  }
  // A template that is not there is named as the template, not as a job.
  EXPECT_EQ(Letters("--letter " + Quoted(dir.path() + "/missing.md"), pdf), 53);
  EXPECT_NE(ReadWhole(errors).find("missing.md: file not found (cannot open the template)"), std::string::npos)
      << ReadWhole(errors);
  EXPECT_FALSE(std::filesystem::exists(pdf));
  EXPECT_EQ(RunLabpdf("--window 10 --list LAB.000", errors), 2);
  EXPECT_NE(ReadWhole(errors).find("--window goes with --letter"), std::string::npos) << ReadWhole(errors);
}

}  // namespace
}  // namespace labels
