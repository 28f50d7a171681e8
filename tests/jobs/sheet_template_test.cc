// Sheet templates (built in and from gLabels XML) and labels placed on them by labpdf.
#include "labpdf/sheet_template.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/jobs/label_row.h"
#include "core/jobs/label_text.h"
#include "core/jobs/print_loop.h"
#include "labpdf/address_block.h"
#include "labpdf/glabels_templates.h"
#include "labpdf/host_job_files.h"
#include "labpdf/mailing_labels.h"
#include "labpdf/paper.h"
#include "labprint/labprint_fixture.h"
#include "testing/label_list.h"
#include "testing/pdf_words.h"
#include "testing/test_platform.h"

namespace labels {
namespace {

using testing::MakeRecord;
using testing::PdfWord;
using testing::Quoted;
using testing::RunLabpdf;

constexpr double kMm = kPointsPerMillimetre;

TEST(SheetTemplateTest, BuiltInSheetsHaveTheirPublishedGeometry) {
  struct Case {
    const char* name;
    double page_width, page_height, label_width, label_height;
    size_t cells;
    CellRect first, last;
  } cases[] = {
      {"avery 5160", 612, 792, 189, 72, 30, {13.5, 36, 189, 72}, {409.5, 684, 189, 72}},
      {"AVERY 5161", 612, 792, 288, 72, 20, {11.25, 36, 288, 72}, {312.75, 684, 288, 72}},
      {"Avery 5162", 612, 792, 288, 96, 14, {11.25, 60, 288, 96}, {312.75, 636, 288, 96}},
      {"Avery 5163", 612, 792, 288, 144, 10, {11.25, 36, 288, 144}, {312.75, 612, 288, 144}},
      {"avery l7160",
       210 * kMm,
       297 * kMm,
       63.5 * kMm,
       38.1 * kMm,
       21,
       {7.21 * kMm, 15.15 * kMm, 63.5 * kMm, 38.1 * kMm},
       {(7.21 + 2 * 66.04) * kMm, (15.15 + 6 * 38.1) * kMm, 63.5 * kMm, 38.1 * kMm}},
      {"avery L7163",
       210 * kMm,
       297 * kMm,
       99.1 * kMm,
       38.1 * kMm,
       14,
       {4.65 * kMm, 15.15 * kMm, 99.1 * kMm, 38.1 * kMm},
       {(4.65 + 101.6) * kMm, (15.15 + 6 * 38.1) * kMm, 99.1 * kMm, 38.1 * kMm}},
  };
  std::vector<SheetTemplate> sheets = BuiltInTemplates();
  for (const Case& c : cases) {
    const SheetTemplate* sheet = FindTemplate(sheets, c.name);
    ASSERT_NE(sheet, nullptr) << c.name;
    EXPECT_NEAR(sheet->page_width, c.page_width, 0.01);
    EXPECT_NEAR(sheet->page_height, c.page_height, 0.01);
    std::vector<CellRect> cells = sheet->Cells();
    ASSERT_EQ(cells.size(), c.cells) << c.name;
    for (auto [got, want] : {std::pair{cells.front(), c.first}, {cells.back(), c.last}}) {
      EXPECT_NEAR(got.x, want.x, 0.01) << c.name;
      EXPECT_NEAR(got.y, want.y, 0.01) << c.name;
      EXPECT_NEAR(got.width, want.width, 0.01) << c.name;
      EXPECT_NEAR(got.height, want.height, 0.01) << c.name;
    }
    // Every label on the sheet, and none over its neighbour.
    for (size_t i = 0; i < cells.size(); ++i) {
      const CellRect& cell = cells[i];
      EXPECT_TRUE(cell.x >= 0 && cell.y >= 0 && cell.x + cell.width <= sheet->page_width + 0.01 &&
                  cell.y + cell.height <= sheet->page_height + 0.01)
          << c.name << " cell " << i;
      if (i > 0) {
        EXPECT_TRUE(cells[i - 1].x + cell.width <= cell.x + 0.01 || cells[i - 1].y + cell.height <= cell.y + 0.01);
      }
    }
  }
  EXPECT_EQ(FindTemplate(sheets, "avery 9999"), nullptr);
  EXPECT_EQ(FindTemplate(sheets, "avery5160"), nullptr);
}

TEST(SheetTemplateTest, Lengths) {
  struct Case {
    const char* text;
    bool read;
    double points;
  } cases[] = {{"72", true, 72},         {"1in", true, 72},  {"25.4mm", true, 72}, {"2.54cm", true, 72},
               {"6pc", true, 72},        {" 9pt ", true, 9}, {"-1in", true, -72},  {"in", false, 0},
               {"3 furlongs", false, 0}, {"", false, 0}};
  for (const Case& c : cases) {
    double points = 0;
    EXPECT_EQ(ParseLength(c.text, points), c.read) << c.text;
    if (c.read) {
      EXPECT_NEAR(points, c.points, 1e-9) << c.text;
    }
  }
}

TEST(SheetTemplateTest, TheInstalledGlabelsDatabaseIsRead) {
  const char* folder = "/usr/share/libglabels-3.0/templates";
  if (!std::filesystem::exists(folder)) GTEST_SKIP() << "glabels-data is not installed";
  unsetenv("LABELS_TEMPLATES");
  HostJobFiles files(0, 1);
  std::vector<SheetTemplate> sheets = AvailableTemplates(files);
  EXPECT_GT(sheets.size(), 1000u);
  // gLabels' own geometry comes first: its Avery 5160 is 0.15625 in from the left, 2.78125 in apart.
  const SheetTemplate* avery = FindTemplate(sheets, "avery 5160");
  ASSERT_NE(avery, nullptr);
  ASSERT_EQ(avery->Cells().size(), 30u);
  EXPECT_NEAR(avery->Cells()[1].x, (0.15625 + 2.78125) * 72, 0.01);
  EXPECT_EQ(avery->description, "Address Labels");
  for (const char* name : {"avery 5161", "avery 5162", "avery 5163", "avery l7160", "avery l7163"}) {
    EXPECT_NE(FindTemplate(sheets, name), nullptr) << name;
  }
}

struct SheetLabelsTest : ::testing::Test {
  SheetLabelsTest() {
    // Only the built-in sheets, whatever this machine has installed.
    std::string no_templates = dir.path() + "/no-templates";
    mkdir(no_templates.c_str(), 0777);
    setenv("LABELS_TEMPLATES", no_templates.c_str(), 1);
    // Forty labels, every fifth one deleted, one with every line as long as a line can be.
    for (int i = 1; i <= 40; ++i) {
      std::string n = std::to_string(i);
      // Record 13's address is too long for a line of a label: it wraps at a blank.
      records.push_back(
          i == 7 ? MakeRecord({.last = std::string(13, 'L'),
                               .first = std::string(27, 'F'),
                               .address1 = std::string(41, 'A'),
                               .address2 = std::string(41, 'B'),
                               .city_state = std::string(31, 'C'),
                               .zip = "99999"})
                 : MakeRecord({.last = "LAST" + n,
                               .first = "FIRST" + n,
                               .address1 = i == 13 ? n + " SOMEWHERE VERY LONG BOULEVARD NORTH" : n + " MAIN ST",
                               .address2 = i % 3 ? "" : "APT " + n,
                               .city_state = "TOWN" + n + " ST",
                               .zip = "1000" + n.substr(0, 1),
                               .status = i % 5 ? ' ' : 'D'}));
    }
    job = dir.path() + "/job.prn";
    testing::WriteWhole(job, LabelJob());
    for (int i = 1; i <= 40; ++i) {
      if (i % 5 == 0) continue;
      std::vector<std::string> words = {"TAG", std::to_string(i)};
      for (const std::string& line : ComposeLabel(records[i - 1])) {
        for (size_t at = 0; at < line.size();) {
          size_t end = std::min(line.find(' ', at), line.size());
          if (end > at) words.push_back(line.substr(at, end - at));
          at = end + 1;
        }
      }
      labels.push_back(words);
    }
  }

  // The job labprint prints for the records; with alignment, the two rows of alignment
  // marks it prints first.
  std::string LabelJob(bool alignment = false) {
    testing::TestPlatform fakes;
    fakes.printer.SetWidth(kLabelPrinterWidth);
    for (int row = 0; alignment && row < 2; ++row) {
      SendPrinterSetup(fakes.printer, fakes.console, fakes.clock);
      PrintAlignmentRow(fakes.printer, "TAG");
    }
    testing::RunPrintLoopOn(fakes, records, "TAG", nullptr, 0, static_cast<int64_t>(records.size()));
    return fakes.printer.bytes_;
  }

  // Runs labpdf --sheet --style listing and checks that every word lies inside a cell and
  // that the cells, from the first after the skipped ones, hold the words of the labels in
  // order: the tag, then the four lines. With a margin, every word must lie that far inside.
  void ExpectLabelsInCells(const std::string& name, int skip, const SheetTemplate& sheet,
                           const std::string& style = "--style listing", double margin = 0) {
    ASSERT_EQ(RunLabpdf(Quoted(job) + " --sheet " + Quoted(name) + " --skip " + std::to_string(skip) + " " + style +
                        " -o " + Quoted(pdf)),
              0);
    std::vector<CellRect> cells = sheet.Cells();
    std::map<std::pair<int, size_t>, std::vector<PdfWord>> in_cell;
    for (const PdfWord& word : testing::PdfWords(pdf)) {
      auto cell = std::find_if(cells.begin(), cells.end(), [&](const CellRect& c) {
        return word.x_min >= c.x + margin - 0.01 && word.x_max <= c.x + c.width - margin + 0.01 &&
               word.y_min >= c.y + margin - 0.01 && word.y_max <= c.y + c.height - margin + 0.01;
      });
      ASSERT_NE(cell, cells.end()) << "\"" << word.text << "\" on page " << word.page << " lies in no cell";
      in_cell[{word.page, cell - cells.begin()}].push_back(word);
    }
    ASSERT_EQ(in_cell.size(), labels.size());
    size_t position = skip;
    for (const std::vector<std::string>& want : labels) {
      while (position < cells.size() &&
             std::count(first_sheet_used.begin(), first_sheet_used.end(), static_cast<int>(position) + 1))
        ++position;
      std::pair<int, size_t> cell{static_cast<int>(position / cells.size()) + 1, position % cells.size()};
      ++position;
      std::vector<PdfWord>& words = in_cell[cell];
      // Reading order: lines from the top (words less than a point apart in height share a
      // line), each from the left.
      std::sort(words.begin(), words.end(), [](const PdfWord& a, const PdfWord& b) { return a.y_min < b.y_min; });
      double line_top = -1;
      for (PdfWord& word : words) {
        if (word.y_min - line_top > 1) line_top = word.y_min;
        word.y_min = line_top;
      }
      std::sort(words.begin(), words.end(), [](const PdfWord& a, const PdfWord& b) {
        return a.y_min != b.y_min ? a.y_min < b.y_min : a.x_min < b.x_min;
      });
      std::vector<std::string> got;
      for (const PdfWord& word : words) got.push_back(word.text);
      EXPECT_EQ(got, want) << name << ": cell " << cell.second << " of page " << cell.first;
      cell_words.push_back(words);
    }
    EXPECT_EQ(testing::PdfPages(pdf), static_cast<int>((position + cells.size() - 1) / cells.size()));
  }

  ~SheetLabelsTest() override { unsetenv("LABELS_TEMPLATES"); }

  // The words of each label's address block, from its record: name first, no empty line.
  std::vector<std::vector<std::string>> BlockWords() const {
    std::vector<std::vector<std::string>> blocks;
    for (size_t i = 0; i < records.size(); ++i) {
      if (records[i].status() == 'D') continue;
      std::vector<std::string> words;
      for (const std::string& line : AddressBlockOf(records[i]).lines) {
        for (size_t at = 0; at < line.size();) {
          size_t end = std::min(line.find(' ', at), line.size());
          if (end > at) words.push_back(line.substr(at, end - at));
          at = end + 1;
        }
      }
      blocks.push_back(words);
    }
    return blocks;
  }

  testing::TempDir dir;
  std::vector<LabelRecord> records;
  std::vector<std::vector<std::string>> labels;  // the words of each printed label
  std::string job;
  std::string pdf = dir.path() + "/sheet.pdf";
  std::vector<std::vector<PdfWord>> cell_words;  // of the last run, label by label, in reading order
  std::vector<int> first_sheet_used;             // cells (from 1) the run leaves empty besides the skipped
};

// The text size of a word of DejaVu Sans from the height pdftotext gives it.
double TextSize(const PdfWord& word) { return (word.y_max - word.y_min) / (TextFont::kAscent + TextFont::kDescent); }

TEST_F(SheetLabelsTest, MailingLabelsAreAddressBlocksInOneSizeInsideTheMarkupMargin) {
  std::vector<SheetTemplate> sheets = BuiltInTemplates();
  std::vector<std::vector<std::string>> blocks = BlockWords();
  // On the narrow labels of 5160 two labels do not fit at 9 pt: record 13's address is wrapped
  // and record 7, every field at its longest, is set smaller; the wider labels take them all.
  struct Case {
    const char* name;
    bool narrow;
  } cases[] = {{"avery 5160", true}, {"avery l7163", false}, {"avery 5163", false}};
  for (auto [name, narrow] : cases) {
    SCOPED_TRACE(name);
    const SheetTemplate& sheet = *FindTemplate(sheets, name);
    labels = blocks;
    cell_words.clear();
    ExpectLabelsInCells(name, 2, sheet, "", sheet.markup_margin);
    ASSERT_EQ(cell_words.size(), blocks.size());
    // One size for every label (but record 7, the sixth label printed, on narrow labels), from
    // 9 to 12 pt.
    double job_size = TextSize(cell_words[0][0]);
    EXPECT_GE(job_size, MailingLabels::kSmallestJobText - 0.05);
    EXPECT_LE(job_size, MailingLabels::kLargestText + 0.05);
    for (size_t label = 0; label < cell_words.size(); ++label) {
      // No blank line where an address line is empty: the lines stand one line pitch apart.
      for (size_t i = 1; i < cell_words[label].size(); ++i) {
        double gap = cell_words[label][i].y_min - cell_words[label][i - 1].y_min;
        if (gap > 0.5) {
          EXPECT_NEAR(gap, TextSize(cell_words[label][i]) * MailingLabels::kLineSpacing, 0.05) << "label " << label;
        }
      }
      for (const PdfWord& word : cell_words[label]) {
        if (narrow && label == 5)
          EXPECT_LT(TextSize(word), job_size - 0.1) << word.text;
        else
          EXPECT_NEAR(TextSize(word), job_size, 0.05) << word.text << " of label " << label;
      }
    }
    if (!narrow) continue;
    EXPECT_NEAR(job_size, MailingLabels::kSmallestJobText, 0.05);
    const std::vector<PdfWord>& wrapped = cell_words[10];
    auto top_of = [&](const std::string& text) {
      for (const PdfWord& word : wrapped) {
        if (word.text == text) return word.y_min;
      }
      return -1.0;
    };
    EXPECT_GT(top_of("NORTH"), top_of("SOMEWHERE") + job_size);
  }
}

TEST_F(SheetLabelsTest, ATagAskedForStandsSmallAtTheTopRight) {
  std::vector<SheetTemplate> sheets = BuiltInTemplates();
  const SheetTemplate& sheet = *FindTemplate(sheets, "avery 5160");
  std::vector<std::vector<std::string>> blocks = BlockWords();
  labels.clear();
  int printed = 0;
  for (int i = 1; i <= 40; ++i) {
    if (i % 5 == 0) continue;
    std::vector<std::string> words = {"TAG", std::to_string(i)};
    words.insert(words.end(), blocks[static_cast<size_t>(printed)].begin(), blocks[static_cast<size_t>(printed)].end());
    labels.push_back(words);
    ++printed;
  }
  ExpectLabelsInCells("avery 5160", 0, sheet, "--tag", sheet.markup_margin);
  for (const std::vector<PdfWord>& words : cell_words) {
    EXPECT_NEAR(TextSize(words[0]), MailingLabels::kTagSize, 0.05);
    EXPECT_GT(words[0].x_min, words[2].x_max) << "the tag is right of the name";
  }
}

TEST_F(SheetLabelsTest, LetterAndA4SheetsWithFiveCellsSkipped) {
  std::vector<SheetTemplate> sheets = BuiltInTemplates();
  ExpectLabelsInCells("avery 5160", 5, *FindTemplate(sheets, "avery 5160"));
  ExpectLabelsInCells("Avery L7163", 5, *FindTemplate(sheets, "avery l7163"));
  // Cells left empty by --used, with --skip: 1-7, 12 and 15 (and 1-2) are passed over.
  first_sheet_used = {1, 2, 3, 4, 5, 6, 7, 12, 15};
  ExpectLabelsInCells("avery 5160", 2, *FindTemplate(sheets, "avery 5160"), "--style listing --used 3-7,12,15");
}

TEST_F(SheetLabelsTest, ATemplateFromAGlabelsFile) {
  std::string folder = dir.path() + "/templates";
  ASSERT_EQ(mkdir(folder.c_str(), 0777), 0);
  testing::WriteWhole(folder + "/test-templates.xml", R"(<?xml version="1.0"?>
<Glabels-templates xmlns="http://glabels.org/xmlns/3.0/">
  <Template brand="Testco" part="T-6" size="A4" description="Six big labels">
    <Label-rectangle id="0" width="90mm" height="80mm" round="2mm">
      <Markup-margin size="5pt"/>
      <Layout nx="2" ny="3" x0="10mm" y0="20mm" dx="100mm" dy="90mm"/>
    </Label-rectangle>
  </Template>
  <Template brand="Testco" part="T-6B" equiv="T-6"/>
  <Template brand="Testco" part="Odd" size="Other" width="4in" height="3in">
    <Label-round id="0" radius="0.5in"><Layout nx="3" ny="2" x0="0.25in" y0="0.25in" dx="1.25in" dy="1.25in"/></Label-round>
  </Template>
  <Template brand="Testco" part="Broken" size="A4"><Label-rectangle width="wide" height="1in"/></Template>
</Glabels-templates>
)");
  std::vector<SheetTemplate> read =
      ReadGlabelsTemplates(*HostJobFiles(0, 1).ReadTemplateFile(folder + "/test-templates.xml"));
  ASSERT_EQ(read.size(), 3u);
  const SheetTemplate* odd = FindTemplate(read, "testco odd");
  ASSERT_NE(odd, nullptr);
  EXPECT_EQ(odd->page_width, 288);
  EXPECT_EQ(odd->page_height, 216);
  EXPECT_EQ(odd->label_width, 72);
  ASSERT_EQ(odd->Cells().size(), 6u);
  EXPECT_EQ(odd->Cells()[4].x, 108);
  EXPECT_EQ(odd->Cells()[4].y, 108);
  ASSERT_NE(FindTemplate(read, "TESTCO T-6B"), nullptr);
  EXPECT_EQ(FindTemplate(read, "TESTCO T-6B")->Cells().size(), 6u);

  setenv("LABELS_TEMPLATES", folder.c_str(), 1);
  std::string listing = dir.path() + "/listing";
  EXPECT_EQ(RunLabpdf("--list-sheets >" + Quoted(listing)), 0);
  std::string names = testing::ReadWhole(listing);
  for (const char* name : {"Testco T-6 ", "Testco T-6B ", "Testco Odd ", "Avery 5160 ", "Avery L7163 "}) {
    EXPECT_NE(names.find(name), std::string::npos) << name << " in\n" << names;
  }
  EXPECT_EQ(names.find("Broken"), std::string::npos);
  ExpectLabelsInCells("testco t-6", 5, *FindTemplate(read, "testco t-6"));
}

TEST_F(SheetLabelsTest, AlignmentRowsAreLabelsInTheListingStyleOnly) {
  // Alone, as labprint sends them for a look at the alignment, and before the labels.
  std::vector<std::vector<std::string>> marks;
  const std::string x(41, 'x');
  for (int row = 0; row < 2; ++row) {
    for (const char* tag : {"TAG1234", "TAG5678"}) marks.push_back({tag, x, x, x, x});
  }
  std::vector<SheetTemplate> sheets = BuiltInTemplates();
  std::string with_labels = LabelJob(true);
  testing::WriteWhole(job, with_labels.substr(0, with_labels.size() - LabelJob().size()));
  std::vector<std::vector<std::string>> job_labels = labels;
  labels = marks;
  ExpectLabelsInCells("avery 5160", 0, *FindTemplate(sheets, "avery 5160"));
  testing::WriteWhole(job, with_labels);
  labels.insert(labels.end(), job_labels.begin(), job_labels.end());
  ExpectLabelsInCells("avery 5160", 3, *FindTemplate(sheets, "avery 5160"));
  // Mailing labels leave them out: the labels start in the first cell.
  labels = BlockWords();
  ExpectLabelsInCells("avery 5160", 0, *FindTemplate(sheets, "avery 5160"), "");
}

TEST_F(SheetLabelsTest, AJobThatIsNoLabelJobComesOutOnPaper) {
  setenv("LABELS_PAPER", "letter", 1);
  std::string report = dir.path() + "/report.prn", pdf = dir.path() + "/report.pdf";
  // A report; and a job that starts as a label job but holds no row that reads as labels.
  for (std::string stream :
       {std::string("THIS IS THE FIRST LINE\r\n"), std::string(kPrinterSetup) + "THIS IS THE FIRST LINE\r\n"}) {
    testing::WriteWhole(report, stream);
    ASSERT_EQ(RunLabpdf(Quoted(report) + " --sheet 'avery 5160' -o " + Quoted(pdf)), 0);
    std::vector<PdfWord> words = testing::PdfWords(pdf);
    ASSERT_EQ(words.size(), 5u) << ::testing::PrintToString(stream);
    EXPECT_EQ(words[0].text, "THIS");
    EXPECT_NEAR(words[0].x_min, 36, 0.5);  // the form, scaled to fit inside the margins
    EXPECT_EQ(testing::PdfPageSizes(pdf), std::vector<std::string>{"612 x 792"});
  }
  unsetenv("LABELS_PAPER");
}

// Hostile templates: a sheet of more cells than any stock has, sizes that are not finite or
// not below 100 inches, and entries named like template files that are no plain files (a
// FIFO that would hang the read, a folder, a link). Each is left out with a warning naming
// its file (and line); the good template is still there, and the run does not wait.
TEST(SheetTemplateTest, HostileTemplatesAreLeftOutWithAWarning) {
  testing::TempDir dir;
  std::string folder = dir.path() + "/templates";
  std::filesystem::create_directory(folder);
  auto sheet = [](const char* part, const std::string& page, const std::string& label, const std::string& layout) {
    return "  <Template brand=\"Bad\" part=\"" + std::string(part) + "\" " + page + ">\n    <Label-rectangle " + label +
           "><Layout " + layout + "/></Label-rectangle>\n  </Template>\n";
  };
  const std::string page = "size=\"A4\"", label = "width=\"1in\" height=\"1in\"";
  const std::string layout = "nx=\"2\" ny=\"2\" x0=\"0\" y0=\"0\" dx=\"1in\" dy=\"1in\"";
  testing::WriteWhole(
      folder + "/bad-templates.xml",
      "<?xml version=\"1.0\"?>\n<Glabels-templates>\n" +                                                 // lines 1, 2
          sheet("Many", page, label, "nx=\"200\" ny=\"200\" x0=\"0\" y0=\"0\" dx=\"1pt\" dy=\"1pt\"") +  // 3
          sheet("Huge", page, "width=\"1e300in\" height=\"1in\"", layout) +                              // 6
          sheet("Wide", "size=\"Other\" width=\"200in\" height=\"11in\"", label, layout) +               // 9
          sheet("Far", page, label, "nx=\"2\" ny=\"2\" x0=\"0\" y0=\"0\" dx=\"150in\" dy=\"1in\"") +     // 12
          sheet("Good", page, label, layout) + "</Glabels-templates>\n");
  ASSERT_EQ(mkfifo((folder + "/fifo-templates.xml").c_str(), 0666), 0);
  std::filesystem::create_directory(folder + "/dir-templates.xml");
  std::filesystem::create_symlink(folder + "/bad-templates.xml", folder + "/link-templates.xml");
  setenv("LABELS_TEMPLATES", folder.c_str(), 1);
  std::string out = dir.path() + "/out", errors = dir.path() + "/errors";
  EXPECT_EQ(RunLabpdf("--list-sheets >" + Quoted(out), errors), 0);
  unsetenv("LABELS_TEMPLATES");
  std::string listed = testing::ReadWhole(out), warned = testing::ReadWhole(errors);
  EXPECT_NE(listed.find("Bad Good"), std::string::npos) << listed;
  for (const char* part : {"Many", "Huge", "Wide", "Far"}) {
    EXPECT_EQ(listed.find(std::string("Bad ") + part), std::string::npos) << part;
  }
  for (const std::string& line :
       {folder + "/bad-templates.xml:3: template Bad Many left out: more than 10000 labels a sheet",
        folder + "/bad-templates.xml:6: template Bad Huge left out: a label size that is not a length above 0",
        folder + "/bad-templates.xml:9: template Bad Wide left out: a page size that is not",
        folder + "/bad-templates.xml:12: template Bad Far left out: a layout position that is not",
        folder + "/dir-templates.xml: cannot be read", folder + "/fifo-templates.xml: cannot be read",
        folder + "/link-templates.xml: cannot be read"}) {
    EXPECT_NE(warned.find("labpdf: " + line), std::string::npos) << line << "\n" << warned;
  }
}

}  // namespace
}  // namespace labels
