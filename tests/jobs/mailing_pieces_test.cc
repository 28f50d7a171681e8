// labpdf's mailing pieces made of real labprint jobs: envelopes read back with pdftotext,
// the Intelligent Mail barcode rendered at 1200 dpi and its bars read back, return labels.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <utility>

#include "core/files/label_record.h"
#include "core/jobs/label_job_format.h"
#include "core/text/cp437.h"
#include "labpdf/address_block.h"
#include "labpdf/intelligent_mail.h"
#include "labprint/labprint_fixture.h"
#include "testing/label_list.h"
#include "testing/pdf_words.h"
#include "testing/test_platform.h"

namespace labels {
namespace {

using testing::MakeRecord;
using testing::PdfWord;
using testing::PdfWords;
using testing::Quoted;
using testing::RunLabpdf;

constexpr double kInch = 72;

struct PageSize {
  double width, height;
};

std::vector<PageSize> PageSizes(const std::string& pdf) {
  std::string html = pdf + ".html";
  std::vector<PageSize> sizes;
  static const std::regex kPage(R"re(<page width="([0-9.]+)" height="([0-9.]+)">)re");
  std::string text = testing::ReadWhole(html);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), kPage); it != std::sregex_iterator(); ++it) {
    sizes.push_back({std::stod((*it)[1]), std::stod((*it)[2])});
  }
  return sizes;
}

std::string Joined(const std::vector<PdfWord>& words, int page, double below, double above) {
  std::string text;
  for (const PdfWord& word : words) {
    if (word.page == page && word.y_min >= below && word.y_min < above) text += (text.empty() ? "" : " ") + word.text;
  }
  return text;
}

struct MailingPiecesTest : ::testing::Test {
  MailingPiecesTest() {
    records = {
        MakeRecord({.last = "SMITH",
                    .first = "MARY",
                    .address1 = "12 OAK ST",
                    .city_state = "SPRINGFIELD IL",
                    .zip = "62704"}),
        MakeRecord({.last = "JONES", .first = "AL", .address1 = "9 ELM AVE", .address2 = "APT 2", .zip = "01234"}),
        // every field at its longest
        MakeRecord({.last = std::string(13, 'L'),
                    .first = std::string(27, 'F'),
                    .address1 = std::string(41, '1'),
                    .address2 = std::string(41, '2'),
                    .city_state = std::string(31, 'C'),
                    .zip = "99999"}),
        MakeRecord({.last = "DOE", .first = "JO", .address1 = "1 MAIN ST", .city_state = "DOVER DE", .zip = "19901"}),
    };
    job = dir.path() + "/job.prn";
    from = dir.path() + "/from.txt";
    testing::WriteWhole(from, "ACME CLUB\r\nPO BOX 7\r\nSALEM OR  97301\r\n");
  }

  // The labprint job of the records in the order given (record numbers from 1).
  void PrintJob(const std::vector<int32_t>& order) {
    testing::TestPlatform fakes;
    fakes.printer.SetWidth(kLabelPrinterWidth);
    KeyList key_list(order);
    testing::RunPrintLoopOn(fakes, records, "ABC", &key_list, 0, static_cast<int64_t>(order.size()));
    testing::WriteWhole(job, fakes.printer.bytes_);
  }

  testing::TempDir dir;
  std::vector<LabelRecord> records;
  std::string job, from;
};

TEST_F(MailingPiecesTest, EnvelopesHoldTheAddressInTheReadAreaAndTheReturnAddressInTheCorner) {
  std::vector<int32_t> order = {4, 2, 3, 1};  // as a zip order prints them
  PrintJob(order);
  struct Case {
    const char* size;
    double width, height;
    bool us;
  } cases[] = {{"10", 9.5 * kInch, 4.125 * kInch, true}, {"DL", 220 / 25.4 * kInch, 110 / 25.4 * kInch, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    std::string pdf = dir.path() + "/envelopes-" + c.size + ".pdf";
    ASSERT_EQ(RunLabpdf(Quoted(job) + " --envelope " + c.size + " --from " + Quoted(from) + " -o " + Quoted(pdf)), 0);
    std::vector<PdfWord> words = PdfWords(pdf);
    std::vector<PageSize> sizes = PageSizes(pdf);
    ASSERT_EQ(sizes.size(), order.size());
    for (size_t page = 1; page <= order.size(); ++page) {
      SCOPED_TRACE(page);
      EXPECT_NEAR(sizes[page - 1].width, c.width, 0.5);
      EXPECT_NEAR(sizes[page - 1].height, c.height, 0.5);
      AddressBlock block = AddressBlockOf(records[static_cast<size_t>(order[page - 1] - 1)]);
      double block_left = 1e9, block_top = 1e9;
      std::string address;
      for (const PdfWord& word : words) {
        if (word.page != static_cast<int>(page)) continue;
        if (word.y_min < 1.25 * kInch && word.x_min < 3 * kInch) {
          // the return address, from 1/4 in
          EXPECT_GE(word.x_min, 0.25 * kInch - 0.5) << word.text;
          EXPECT_GE(word.y_min, 0.25 * kInch - 0.5) << word.text;
          continue;
        }
        address += (address.empty() ? "" : " ") + word.text;
        block_left = std::min(block_left, word.x_min);
        block_top = std::min(block_top, word.y_min);
        EXPECT_LE(word.x_max, c.width - 0.5 * kInch) << word.text;
        if (c.us) {
          EXPECT_GE(word.x_min, 0.5 * kInch) << word.text;
          EXPECT_LE(word.y_max, c.height - 5.0 / 8 * kInch) << word.text;
          EXPECT_GE(word.y_min, c.height - 2.75 * kInch) << word.text;
        }
      }
      std::string expected;
      for (const std::string& line : block.lines) expected += (expected.empty() ? "" : " ") + line;
      std::string squeezed = std::regex_replace(expected, std::regex(" +"), " ");
      EXPECT_EQ(address, squeezed);
      if (!c.us) {
        EXPECT_NEAR(block_left, c.width / 2, 0.5);
        EXPECT_NEAR(block_top, 0.55 * c.height, 0.5);
      }
      EXPECT_EQ(Joined(words, static_cast<int>(page), 0.25 * kInch - 1, 0.25 * kInch + 1), "ACME CLUB");
    }
  }
}

// The bars of a rendering of part of a page at dots_per_inch: each bar's left, right, top and
// bottom in dots, found from a row through the trackers (the one row that crosses 65 dark
// runs of a bar's width).
struct Bar {
  int left, right, top, bottom;
};
std::vector<Bar> BarsOf(const std::string& pgm, int dots_per_inch = 1200) {
  std::ifstream in(pgm, std::ios::binary);
  std::string magic;
  int width = 0, height = 0, maximum = 0;
  in >> magic >> width >> height >> maximum;
  in.get();
  std::vector<unsigned char> dots(static_cast<size_t>(width) * static_cast<size_t>(height));
  in.read(reinterpret_cast<char*>(dots.data()), static_cast<std::streamsize>(dots.size()));
  auto dark = [&](int x, int y) { return dots[static_cast<size_t>(y) * static_cast<size_t>(width) + x] < 128; };
  for (int y = 0; y < height; ++y) {
    std::vector<Bar> bars;
    for (int x = 0; x < width; ++x) {
      if (!dark(x, y)) continue;
      int start = x;
      while (x < width && dark(x, y)) ++x;
      bars.push_back({start, x - 1, y, y});
    }
    if (bars.size() != 65) continue;
    bool bar_like = true;
    int narrowest = 15 * dots_per_inch / 1200, widest = 32 * dots_per_inch / 1200;
    for (const Bar& bar : bars)
      bar_like = bar_like && bar.right - bar.left >= narrowest && bar.right - bar.left <= widest;
    if (!bar_like) continue;
    for (Bar& bar : bars) {
      int middle = (bar.left + bar.right) / 2;
      while (bar.top > 0 && dark(middle, bar.top - 1)) --bar.top;
      while (bar.bottom + 1 < height && dark(middle, bar.bottom + 1)) ++bar.bottom;
    }
    return bars;
  }
  return {};
}

// The top of the highest bar and the bottom of the lowest, in dots.
std::pair<int, int> ExtentOf(const std::vector<Bar>& bars) {
  int top = bars[0].top, bottom = bars[0].bottom;
  for (const Bar& bar : bars) {
    top = std::min(top, bar.top);
    bottom = std::max(bottom, bar.bottom);
  }
  return {top, bottom};
}

// Each bar's state: F full, A ascender, D descender, T tracker; a bar's end within slack dots
// of the extent's reaches it. Empty when there are no bars.
std::string BarStates(const std::vector<Bar>& bars, int slack) {
  if (bars.empty()) return "";
  auto [top, bottom] = ExtentOf(bars);
  std::string states;
  for (const Bar& bar : bars) {
    bool up = bar.top - top < slack, down = bottom - bar.bottom < slack;
    states += up && down ? 'F' : up ? 'A' : down ? 'D' : 'T';
  }
  return states;
}

TEST_F(MailingPiecesTest, TheBarcodeReadsBackAsPublishedAtItsSpecifiedSize) {
  PrintJob({2});  // zip 01234
  std::string pdf = dir.path() + "/imb.pdf", png = dir.path() + "/imb";
  // The tracking code of USPS-B-3200's encoder test cases: barcode ID 01, STID 234, mailer
  // ID 567094, serial 987654321; with the routing code 01234.
  ASSERT_EQ(RunLabpdf(Quoted(job) + " --sheet 'avery 5163' --imb 234,567094 --imb-id 01 --imb-serial 987654321 -o " +
                      Quoted(pdf)),
            0);
  ASSERT_EQ(
      std::system(
          ("pdftoppm -r 1200 -gray -x 0 -y 0 -W 6000 -H 3000 -f 1 -l 1 " + Quoted(pdf) + " " + Quoted(png)).c_str()),
      0);
  std::vector<Bar> bars = BarsOf(png + "-1.pgm");
  ASSERT_EQ(bars.size(), 65u);
  auto [top, bottom] = ExtentOf(bars);
  EXPECT_EQ(BarStates(bars, 6), "DTTAFADDTTFTDTFTFDTDDADADAFADFATDDFTAAAFDTTADFAAATDFDTDFADDDTDFFT");
  constexpr double kDots = 1200;
  for (size_t i = 0; i < bars.size(); ++i) {
    double width = (bars[i].right - bars[i].left + 1) / kDots;
    EXPECT_GE(width, 0.015);
    EXPECT_LE(width, 0.025);
  }
  double bars_per_inch = 64 / ((bars.back().left - bars.front().left) / kDots);
  EXPECT_GE(bars_per_inch, 20);
  EXPECT_LE(bars_per_inch, 24);
  double full = (bottom - top + 1) / kDots;
  EXPECT_GE(full, 0.125);
  EXPECT_LE(full, 0.165);
}

// The bar states of the barcode drawn inside a part of a page (in points from its top left),
// read from a rendering at 600 dpi; empty when there is none.
std::string BarcodeIn(const std::string& pdf, int page, double x, double y, double width, double height,
                      const std::string& png) {
  constexpr int kDots = 600;
  auto dots = [](double points) { return std::to_string(static_cast<int>(points / kInch * kDots)); };
  std::string render = "pdftoppm -r " + std::to_string(kDots) + " -gray -f " + std::to_string(page) + " -l " +
                       std::to_string(page) + " -x " + dots(x) + " -y " + dots(y) + " -W " + dots(width) + " -H " +
                       dots(height) + " -singlefile " + Quoted(pdf) + " " + Quoted(png);
  if (std::system(render.c_str()) != 0) return "(not rendered)";
  return BarStates(BarsOf(png + ".pgm", kDots), 3);
}

// The lines of text inside a part of a page, as pdftotext -layout lays them out, each without
// the blanks at its ends, empty ones left out.
std::vector<std::string> LinesIn(const std::string& pdf, int page, double x, double y, double width, double height) {
  std::string text = pdf + ".txt";
  auto points = [](double at) { return std::to_string(static_cast<int>(at)); };
  std::string run = "pdftotext -layout -f " + std::to_string(page) + " -l " + std::to_string(page) + " -x " +
                    points(x) + " -y " + points(y) + " -W " + points(width) + " -H " + points(height) + " " +
                    Quoted(pdf) + " " + Quoted(text);
  if (std::system(run.c_str()) != 0) return {"(not read)"};
  std::vector<std::string> lines;
  std::istringstream in(testing::ReadWhole(text));
  for (std::string line; std::getline(in, line, '\n');) {
    size_t first = line.find_first_not_of(" \f"), last = line.find_last_not_of(" \f");
    if (first != std::string::npos) lines.push_back(line.substr(first, last - first + 1));
  }
  return lines;
}

// A stored text field as UTF-8: its bytes up to the end marker, as code page 437.
std::string StoredText(const LabelRecord& record, Field field) {
  std::string text;
  for (char byte : TextOf(record.Get(field))) text += Utf8Of(static_cast<uint8_t>(byte));
  return text;
}

// A list imported with lablist import, records at home and abroad: each piece made of it on
// envelopes and on sheets prints the lines as stored (an address abroad: the street, the
// postcode and city in its country's order, the country), and only those at home carry a
// barcode, the one of their own zip; an address abroad has none, even with a postcode of
// five digits.
TEST_F(MailingPiecesTest, PiecesAbroadPrintTheirLinesAsStoredWithNoBarcode) {
  std::string home = dir.path() + "/home", csv = dir.path() + "/contacts.csv";
  ASSERT_EQ(std::system(("mkdir -p " + Quoted(home + "/B")).c_str()), 0);
  testing::WriteWhole(csv,
                      "First Name,Last Name,Address 1 - Street,Address 1 - City,Address 1 - Region,"
                      "Address 1 - Postal Code,Address 1 - Country\r\n"
                      "Erika,Mustermann,Musterstra\xc3\x9f"
                      "e 12,Berlin,,10115,Germany\r\n"
                      "Mary,Smith,12 Oak St,Springfield,IL,62704,\r\n"
                      "Sherlock,Holmes,221B Baker Street,London,,NW1 6XE,United Kingdom\r\n"
                      "Marie,Curie,8 Rue de la Paix,Paris,,75002,France\r\n"
                      "Luc,Tremblay,1200 Rue Sainte-Catherine,Montreal,QC,H3G 1A1,Canada\r\n"
                      "Jo,Doe,1 Main St,Dover,DE,19901,United States\r\n"
                      "Soren,Hansen,Vesterbrogade 3,K\xc3\xb8"
                      "benhavn,,1620,Denmark\r\n");
  std::string import = "LABELS_HOME=" + Quoted(home) + " " +
                       Quoted(std::string(std::getenv("LABELS_BIN")) + "/lablist") + " import " + Quoted(csv) +
                       " B:LAB.001 >/dev/null 2>&1";
  ASSERT_EQ(std::system(import.c_str()), 0);
  std::string list = testing::ReadWhole(home + "/B/LAB.001");
  ASSERT_EQ(list.size(), 7 * kRecordLength);
  records.clear();
  for (size_t at = 0; at < list.size(); at += kRecordLength) records.emplace_back(list.substr(at, kRecordLength));
  // As import stores an address abroad: the postcode where its country puts it, the country
  // last, no zip.
  EXPECT_EQ(StoredText(records[0], Field::kAddress2), "10115 BERLIN");
  EXPECT_EQ(StoredText(records[0], Field::kCityState), "GERMANY");
  EXPECT_EQ(records[0].Get(Field::kZip), "     ");
  PrintJob({1, 2, 3, 4, 5, 6, 7});

  struct Piece {
    std::vector<std::string> lines;  // at home the zip one blank after the city state
    std::string states;              // of its barcode; empty abroad
    // The lines read back: abroad exactly; at home the gap before the zip, which the page's
    // text gives as one blank or more, as one.
    std::vector<std::string> Read(std::vector<std::string> shown) const {
      if (states.empty()) return shown;
      for (std::string& line : shown) line = std::regex_replace(line, std::regex(" +"), " ");
      return shown;
    }
  };
  std::vector<Piece> pieces;
  for (size_t i = 0; i < records.size(); ++i) {
    const LabelRecord& record = records[i];
    std::string zip(record.Get(Field::kZip));
    std::vector<std::string> lines = {
        StoredText(record, Field::kFirstName) + " " + StoredText(record, Field::kLastName),
        StoredText(record, Field::kAddress1)};
    if (!StoredText(record, Field::kAddress2).empty()) lines.push_back(StoredText(record, Field::kAddress2));
    bool abroad = zip == "     ";
    lines.push_back(StoredText(record, Field::kCityState) + (abroad ? "" : " " + zip));
    std::string states =
        abroad ? ""
               : EncodeImb({"00", "040", "123456", *SerialField(static_cast<long long>(i) + 1, "123456"), zip}).states;
    pieces.push_back({lines, states});
  }
  ASSERT_EQ(std::count_if(pieces.begin(), pieces.end(), [](const Piece& p) { return p.states.empty(); }), 5);

  std::string errors = dir.path() + "/errors.txt", png = dir.path() + "/part";
  const char* kNoBarcodeAbroad =
      "labpdf: 5 pieces have no barcode: the Intelligent Mail barcode needs a US 5-digit zip\n";
  std::string envelopes = dir.path() + "/envelopes.pdf";
  ASSERT_EQ(RunLabpdf(Quoted(job) + " --envelope 10 --imb 040,123456 -o " + Quoted(envelopes), errors), 0);
  EXPECT_EQ(testing::ReadWhole(errors), kNoBarcodeAbroad);
  for (size_t i = 0; i < pieces.size(); ++i) {
    SCOPED_TRACE("envelope " + std::to_string(i + 1));
    int page = static_cast<int>(i) + 1;
    EXPECT_EQ(pieces[i].Read(LinesIn(envelopes, page, 0, 0, 9.5 * kInch, 4.125 * kInch)), pieces[i].lines);
    EXPECT_EQ(BarcodeIn(envelopes, page, 0, 0, 9.5 * kInch, 4.125 * kInch, png), pieces[i].states);
  }

  // Avery 5163: two columns of 4 by 2 in labels, five rows from 1/2 in, on Letter.
  std::string sheet = dir.path() + "/sheet.pdf";
  ASSERT_EQ(RunLabpdf(Quoted(job) + " --sheet 'avery 5163' --imb 040,123456 -o " + Quoted(sheet), errors), 0);
  EXPECT_EQ(testing::ReadWhole(errors), kNoBarcodeAbroad);
  for (size_t i = 0; i < pieces.size(); ++i) {
    SCOPED_TRACE("label " + std::to_string(i + 1));
    size_t row = i / 2, column = i % 2;
    double x = static_cast<double>(column) * 4.25 * kInch, y = 0.5 * kInch + static_cast<double>(row) * 2 * kInch;
    EXPECT_EQ(pieces[i].Read(LinesIn(sheet, 1, x, y, 4.25 * kInch, 2 * kInch)), pieces[i].lines);
    EXPECT_EQ(BarcodeIn(sheet, 1, x, y, 4.25 * kInch, 2 * kInch, png), pieces[i].states);
  }
}

TEST_F(MailingPiecesTest, TheBarcodeAddsNoWordsToTheTextOfThePage) {
  PrintJob({1, 2});
  for (const char* piece : {"--sheet 'avery 5163'", "--envelope 10"}) {
    SCOPED_TRACE(piece);
    std::string plain = dir.path() + "/plain.pdf", barcoded = dir.path() + "/barcoded.pdf";
    ASSERT_EQ(RunLabpdf(Quoted(job) + " " + piece + " -o " + Quoted(plain)), 0);
    ASSERT_EQ(RunLabpdf(Quoted(job) + " " + piece + " --imb 040,123456 -o " + Quoted(barcoded)), 0);
    std::vector<PdfWord> without = PdfWords(plain), with = PdfWords(barcoded);
    ASSERT_EQ(with.size(), without.size());
    for (size_t i = 0; i < with.size(); ++i) EXPECT_EQ(with[i].text, without[i].text);
  }
}

TEST_F(MailingPiecesTest, UsageErrorsNameWhatIsWrong) {
  PrintJob({1, 2});
  std::string errors = dir.path() + "/errors.txt", pdf = dir.path() + "/out.pdf";
  struct Case {
    std::string arguments;
    const char* message;
  } cases[] = {
      {"--sheet 'avery 5160' --imb 040,123456",
       "the labels of Avery 5160 are 2.62 in wide; the barcode with its clear zones needs 3.18 in"},
      {"--envelope 10 --imb 040,12345", "the mailer ID must be 6 or 9 digits, not \"12345\""},
      {"--envelope 10 --imb 040,123456 --imb-serial 1000000000",
       "the serial number \"1000000000\" does not fit: with a 6-digit mailer ID it has at most 9 digits"},
      {"--envelope 10 --imb 040,912345678 --imb-serial 999999",
       "the serial number 1000000 does not fit: with a 9-digit mailer ID it has at most 6 digits"},
      {"--envelope 11", "--envelope takes 10, 6x9, DL, C5, C6, not \"11\""},
      {"--imb 040,123456", "--imb goes with --envelope or --sheet or --letter"},
      {"--return-labels --sheet 'avery 5160'", "--return-labels needs a return address"},
      {"--return-labels --from " + Quoted(from), "--return-labels goes with --sheet"},
      {"--return-labels --sheet 'avery 5160' --from " + Quoted(from) + " --envelope 10",
       "--envelope goes with neither --sheet, --paper nor --stock"},
      {"--return-labels --sheet 'avery 5160' --from " + Quoted(from) + " --imb 040,123456",
       "--imb goes without --return-labels"},
      {"--return-labels --sheet 'avery 5160' --from " + Quoted(from) + " --households --list B:LAB.001",
       "--households goes without --return-labels"},
      {"--count 3", "--count goes with --return-labels"},
      {"--envelope 10 --stock", "--envelope goes with neither --sheet, --paper nor --stock"},
      {"--stock --sheet 'avery 5160'", "--stock goes with neither --paper nor --sheet"},
      {"--calibration", "--calibration needs a sheet (--sheet NAME)"},
      {"--households --list B:LAB.001", "--households goes with --envelope or --sheet or --letter"},
      {"--households --sheet 'avery 5160'", "--households goes with --list LIST"},
      {"--used 3", "--used goes with --sheet"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RunLabpdf(Quoted(job) + " " + c.arguments + " -o " + Quoted(pdf), errors), 2) << c.arguments;
    EXPECT_NE(testing::ReadWhole(errors).find(c.message), std::string::npos) << testing::ReadWhole(errors);
  }
}

// A return address is read only as far as four lines can be: from a plain file, or from
// standard input when it is a pipe or a file; a device or a FIFO fails before a read.
TEST_F(MailingPiecesTest, AReturnAddressIsReadNoFurtherThanOneCanBe) {
  std::string errors = dir.path() + "/errors.txt", pdf = dir.path() + "/out.pdf", fifo = dir.path() + "/fifo";
  std::string long_file = dir.path() + "/long.txt";
  testing::WriteWhole(long_file, std::string(5000, 'A'));
  ASSERT_EQ(std::system(("mkfifo " + Quoted(fifo)).c_str()), 0);
  std::string labels = "--return-labels --sheet 'avery 5160' -o " + Quoted(pdf) + " ";
  struct Case {
    std::string from;
    int status;
    std::string said;
  } cases[] = {
      {"/dev/zero", 64, "labpdf: /dev/zero: bad file name (not a plain file) (error 64)\n"},
      {Quoted(fifo), 64, "labpdf: " + fifo + ": bad file name (not a plain file) (error 64)\n"},
      {"- </dev/zero", 64, "labpdf: standard input: bad file name (not a plain file) (error 64)\n"},
      {Quoted(long_file), 2, "labpdf: the return address in " + long_file + " is longer than 4096 bytes"},
      {"- <" + Quoted(long_file), 2, "labpdf: the return address in standard input is longer than 4096 bytes"},
      {"- <" + Quoted(from), 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    EXPECT_EQ(RunLabpdf(labels + "--from " + c.from, errors), c.status);
    EXPECT_EQ(testing::ReadWhole(errors).substr(0, c.said.size()), c.said);
  }
  std::string pipe = "cat " + Quoted(from) + " | " + Quoted(std::string(std::getenv("LABELS_BIN")) + "/labpdf") + " " +
                     labels + "--from -";
  EXPECT_EQ(std::system(pipe.c_str()), 0);
}

// A control character in the return address is refused at its line and column, as an
// import refuses it, from a file or from LABELS_RETURN_ADDRESS.
TEST_F(MailingPiecesTest, AControlCharacterInTheReturnAddressIsRefusedWhereItIs) {
  std::string errors = dir.path() + "/errors.txt", pdf = dir.path() + "/out.pdf";
  std::string labels = "--return-labels --sheet 'avery 5160' -o " + Quoted(pdf);
  testing::WriteWhole(from, "ACME CLUB\r\nPO \x1b[2JBOX 7\r\n");
  EXPECT_EQ(RunLabpdf(labels + " --from " + Quoted(from), errors), 2);
  EXPECT_EQ(testing::ReadWhole(errors).substr(0, testing::ReadWhole(errors).find('\n')),
            "labpdf: " + from + ":2:4: the return address: the control character U+001B cannot be printed");
  struct Case {
    const char* address;
    const char* said;
  } cases[] = {
      {"ACME\nPO BOX\a7", "labpdf: LABELS_RETURN_ADDRESS:2:7: the return address: the control character U+0007"},
      {"ACME\xc2\x9b", "labpdf: LABELS_RETURN_ADDRESS:1:5: the return address: the control character U+009B"},
      {"ACME\xff", "labpdf: LABELS_RETURN_ADDRESS:1:5: the return address: byte FF is not UTF-8 text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    setenv("LABELS_RETURN_ADDRESS", c.address, 1);
    EXPECT_EQ(RunLabpdf(labels, errors), 2);
    EXPECT_EQ(testing::ReadWhole(errors).find(c.said), 0u) << testing::ReadWhole(errors);
  }
  setenv("LABELS_RETURN_ADDRESS", "ACME\tCLUB\r\nPO BOX 7", 1);
  EXPECT_EQ(RunLabpdf(labels, errors), 2);
  EXPECT_EQ(testing::ReadWhole(errors).find("labpdf: LABELS_RETURN_ADDRESS:1:5:"), 0u) << testing::ReadWhole(errors);
  unsetenv("LABELS_RETURN_ADDRESS");
}

TEST_F(MailingPiecesTest, NextSerialGoesOnFromTheLastOneUsed) {
  PrintJob({1, 2, 4});
  std::string pdf = dir.path() + "/out.pdf", state = dir.path() + "/state";
  std::string run = "XDG_STATE_HOME=" + Quoted(state) + " ";
  setenv("XDG_STATE_HOME", state.c_str(), 1);
  ASSERT_EQ(RunLabpdf(Quoted(job) + " --envelope 10 --imb 040,123456 --imb-serial next -o " + Quoted(pdf)), 0);
  EXPECT_EQ(testing::ReadWhole(state + "/labels/imb-serials"), "123456 000000003\n");
  ASSERT_EQ(RunLabpdf(Quoted(job) + " --envelope 10 --imb 040,123456 --imb-serial next -o " + Quoted(pdf)), 0);
  ASSERT_EQ(RunLabpdf(Quoted(job) + " --envelope 10 --imb 040,912345678 --imb-serial next -o " + Quoted(pdf)), 0);
  EXPECT_EQ(testing::ReadWhole(state + "/labels/imb-serials"), "123456 000000006\n912345678 000003\n");
  unsetenv("XDG_STATE_HOME");
}

TEST_F(MailingPiecesTest, AnEnvelopeAskedForLeavesTheSheetOfTheSettingsAside) {
  PrintJob({1, 2});
  std::string pdf = dir.path() + "/out.pdf", errors = dir.path() + "/errors.txt";
  setenv("XDG_STATE_HOME", (dir.path() + "/state").c_str(), 1);
  setenv("LABELS_SHEET", "avery 5160", 1);
  EXPECT_EQ(RunLabpdf(Quoted(job) + " --envelope 10 --imb 040,123456 -o " + Quoted(pdf), errors), 0)
      << testing::ReadWhole(errors);
  unsetenv("LABELS_SHEET");
  unsetenv("XDG_STATE_HOME");
  PdfWords(pdf);  // also writes the page sizes read below
  std::vector<PageSize> sizes = PageSizes(pdf);
  ASSERT_EQ(sizes.size(), 2u);
  EXPECT_NEAR(sizes[0].width, 9.5 * 72, 0.5);
  EXPECT_NEAR(sizes[0].height, 4.125 * 72, 0.5);
}

// The sheet and the envelope of settings.conf stand for --sheet and --envelope only where the
// command line leaves the stock open: with neither option and no other mode the envelope
// comes first; a mode given takes only the stock it needs (letters none); an option given
// beats its setting.
TEST_F(MailingPiecesTest, TheStockOfTheSettingsStandsOnlyWhereTheCommandLineLeavesItOpen) {
  PrintJob({1, 2});
  std::string pdf = dir.path() + "/out.pdf", errors = dir.path() + "/errors.txt", config = dir.path() + "/config";
  ASSERT_EQ(std::system(("mkdir -p " + Quoted(config + "/labels")).c_str()), 0);
  const char* set_config = std::getenv("XDG_CONFIG_HOME");
  std::optional<std::string> old_config = set_config ? std::optional<std::string>(set_config) : std::nullopt;
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  setenv("XDG_STATE_HOME", (dir.path() + "/state").c_str(), 1);
  const std::string sheet = "sheet = avery 5160\n", envelope = "envelope = 10\n", both = sheet + envelope;
  const std::string imb = " --imb 040,123456";
  const std::string kEnvelope10 = "684 x 297", kLetter = "612 x 792";
  std::string letter = dir.path() + "/letter.txt";
  testing::WriteWhole(letter, "{salutation},\n\nThe meeting is on Monday.\n");
  struct Case {
    std::string settings, arguments;
    int status;
    std::string page_size, shown;  // the first page's size, a text on it; or the usage error
  } cases[] = {
      {sheet, imb, 2, "", "the labels of Avery 5160 are 2.62 in wide"},
      {sheet, "", 0, kLetter, "MARY SMITH"},
      {sheet, "--envelope 10" + imb, 0, kEnvelope10, "MARY SMITH"},
      {envelope, imb, 0, kEnvelope10, "MARY SMITH"},
      {envelope, "--sheet 'avery 5163'" + imb, 0, kLetter, "MARY SMITH"},
      {envelope, "--calibration", 2, "", "--calibration needs a sheet (--sheet NAME)"},
      {both, imb, 0, kEnvelope10, "MARY SMITH"},
      {both, "--households --list B:LAB.001", 0, kEnvelope10, "MARY SMITH"},
      {both, "", 0, kEnvelope10, "MARY SMITH"},
      {both, "--envelope dl" + imb, 0, "623.622 x 311.811", "MARY SMITH"},
      {both, "--sheet 'avery 5163'" + imb, 0, kLetter, "MARY SMITH"},
      {both, "--sheet 'avery 5160'" + imb, 2, "", "the labels of Avery 5160 are 2.62 in wide"},
      {both, "--paper a4", 0, "595.276 x 841.89", "MARY SMITH"},
      {both, "--calibration", 0, kLetter, "Calibration page for Avery 5160"},
      {both, "--return-labels --from " + Quoted(from), 0, kLetter, "ACME CLUB"},
      {both, "--skip 3", 2, "", "--skip goes with --sheet"},
      {"envelope = 11\n", "", 2, "", "the envelope setting (LABELS_ENVELOPE or settings.conf) takes 10, 6x9, DL"},
      // A letter is no label job's piece: neither stock is its, and the envelope of the
      // settings is no window (else A4 would be refused as no paper for a #10 window).
      {both, "--letter " + Quoted(letter) + " --paper a4", 0, "595.276 x 841.89", "Dear MARY SMITH"},
  };
  std::string home = dir.path() + "/home";
  ASSERT_EQ(std::system(("mkdir -p " + Quoted(home + "/B")).c_str()), 0);
  testing::WriteWhole(home + "/B/LAB.001", testing::Bytes(records));
  setenv("LABELS_HOME", home.c_str(), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings + c.arguments);
    testing::WriteWhole(config + "/labels/settings.conf", c.settings);
    std::remove(pdf.c_str());
    ASSERT_EQ(RunLabpdf(Quoted(job) + " " + c.arguments + " -o " + Quoted(pdf), errors), c.status)
        << testing::ReadWhole(errors);
    if (c.status != 0) {
      EXPECT_NE(testing::ReadWhole(errors).find(c.shown), std::string::npos) << testing::ReadWhole(errors);
      continue;
    }
    std::vector<std::string> sizes = testing::PdfPageSizes(pdf);
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes[0], c.page_size);
    std::string text;
    for (const PdfWord& word : PdfWords(pdf)) text += (text.empty() ? "" : " ") + word.text;
    EXPECT_NE(text.find(c.shown), std::string::npos) << text;
  }
  unsetenv("LABELS_HOME");
  unsetenv("XDG_STATE_HOME");
  if (old_config) {
    setenv("XDG_CONFIG_HOME", old_config->c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_HOME");
  }
}

TEST_F(MailingPiecesTest, ReturnLabelsFillASheetOrTheCountGiven) {
  std::string pdf = dir.path() + "/return.pdf";
  ASSERT_EQ(RunLabpdf("--return-labels --sheet 'avery 5160' --from " + Quoted(from) + " -o " + Quoted(pdf)), 0);
  std::vector<PdfWord> words = PdfWords(pdf);
  EXPECT_EQ(PageSizes(pdf).size(), 1u);
  EXPECT_EQ(std::count_if(words.begin(), words.end(), [](const PdfWord& w) { return w.text == "ACME"; }), 30);
  ASSERT_EQ(RunLabpdf("--return-labels --sheet 'avery 5160' --count 35 --from " + Quoted(from) + " -o " + Quoted(pdf)),
            0);
  words = PdfWords(pdf);
  EXPECT_EQ(PageSizes(pdf).size(), 2u);
  EXPECT_EQ(std::count_if(words.begin(), words.end(), [](const PdfWord& w) { return w.text == "97301"; }), 35);
  // The sheet of the setting stands for --sheet, as it does for every job on a sheet.
  setenv("LABELS_SHEET", "avery 5160", 1);
  ASSERT_EQ(RunLabpdf("--return-labels --from " + Quoted(from) + " -o " + Quoted(pdf)), 0);
  unsetenv("LABELS_SHEET");
  words = PdfWords(pdf);
  EXPECT_EQ(std::count_if(words.begin(), words.end(), [](const PdfWord& w) { return w.text == "ACME"; }), 30);
}

// No piece for nobody: a label with no address line or no city line is left out of every
// mailing job with a note, unless --include-incomplete; a barcode only for a US 5-digit zip
// (counted by the serials used, which "next" keeps).
TEST_F(MailingPiecesTest, LabelsThatReachNobodyAreLeftOutAndOnlyUsZipsGetABarcode) {
  records = {
      MakeRecord({.last = "SMITH", .first = "MARY", .address1 = "12 OAK ST", .city_state = "SALEM OR", .zip = "97301"}),
      MakeRecord({.last = "NOBODY", .first = "NO"}),  // imported with no address
      MakeRecord({.last = "CITY", .first = "ONLY", .city_state = "SALEM OR", .zip = "97302"}),
      MakeRecord({.last = "TREMBLAY",
                  .first = "LUC",
                  .address1 = "1200 RUE SAINTE-CATHERINE",
                  .address2 = "MONTREAL QC H3G 1A1",
                  .city_state = "CANADA"}),
  };
  PrintJob({1, 2, 3, 4});
  std::string pdf = dir.path() + "/out.pdf", errors = dir.path() + "/errors.txt", state = dir.path() + "/state";
  setenv("XDG_STATE_HOME", state.c_str(), 1);
  struct Case {
    std::string arguments;
    size_t pages;
    const char* serials;  // the last serial used: one per barcode
    std::string said;
  } cases[] = {
      {"--envelope 10", 2, nullptr,
       "labpdf: note: label of record 2 (NO NOBODY) left out: it has no address line or no city line\n"
       "labpdf: note: label of record 3 (ONLY CITY) left out: it has no address line or no city line\n"
       "labpdf: 2 labels left out for want of an address (--include-incomplete keeps them)\n"},
      {"--envelope 10 --imb 040,123456 --imb-serial next", 2, "123456 000000001\n",
       "labpdf: note: label of record 2 (NO NOBODY) left out: it has no address line or no city line\n"
       "labpdf: note: label of record 3 (ONLY CITY) left out: it has no address line or no city line\n"
       "labpdf: 2 labels left out for want of an address (--include-incomplete keeps them)\n"
       "labpdf: 1 piece has no barcode: the Intelligent Mail barcode needs a US 5-digit zip\n"},
      {"--envelope 10 --imb 040,123456 --imb-serial next --include-incomplete", 4, "123456 000000002\n",
       "labpdf: 2 pieces have no barcode: the Intelligent Mail barcode needs a US 5-digit zip\n"},
      {"--sheet 'avery 5160'", 1, nullptr,
       "labpdf: note: label of record 2 (NO NOBODY) left out: it has no address line or no city line\n"
       "labpdf: note: label of record 3 (ONLY CITY) left out: it has no address line or no city line\n"
       "labpdf: 2 labels left out for want of an address (--include-incomplete keeps them)\n"},
      {"--sheet 'avery 5160' --style listing", 1, nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    std::system(("rm -rf " + Quoted(state)).c_str());
    ASSERT_EQ(RunLabpdf(Quoted(job) + " " + c.arguments + " -o " + Quoted(pdf), errors), 0);
    EXPECT_EQ(testing::ReadWhole(errors), c.said);
    std::vector<PdfWord> words = PdfWords(pdf);
    EXPECT_EQ(PageSizes(pdf).size(), c.pages);
    bool nobody = std::any_of(words.begin(), words.end(), [](const PdfWord& w) { return w.text == "NOBODY"; });
    EXPECT_EQ(nobody,
              c.arguments.find("incomplete") != std::string::npos || c.arguments.find("listing") != std::string::npos);
    if (c.serials) {
      EXPECT_EQ(testing::ReadWhole(state + "/labels/imb-serials"), c.serials);
    }
  }
  unsetenv("XDG_STATE_HOME");
}

TEST_F(MailingPiecesTest, OnePiecePerHouseholdReadAgainstTheList) {
  records = {
      MakeRecord({.last = "SMITH", .first = "JOHN", .address1 = "200 Pine Street", .zip = "97301"}),
      MakeRecord({.last = "DOE", .first = "JO", .address1 = "1 MAIN ST", .zip = "19901"}),
      MakeRecord({.last = "Smith", .first = "MARY", .address1 = "200 PINE ST", .zip = "97301"}),
      MakeRecord({.last = "GARCIA", .first = "ANA", .address1 = "31 Birch Lane", .zip = "85201"}),
      MakeRecord({.last = "LOPEZ", .first = "LUIS", .address1 = "31 BIRCH LN", .zip = "85201"}),
      MakeRecord({.last = testing::Cp437Bytes("García"), .first = "ROSA", .address1 = "8 Oak Ct", .zip = "85202"}),
      MakeRecord({.last = testing::Cp437Bytes("GARCíA"), .first = "PEDRO", .address1 = "8 OAK COURT", .zip = "85202"}),
      // one person twice, as lablist duplicates finds her: no family
      MakeRecord({.last = "ADAMS", .first = testing::Cp437Bytes("Zoë"), .address1 = "4 Elm St", .zip = "85203"}),
      MakeRecord({.last = "Adams", .first = "Zoe", .address1 = "4 ELM STREET", .zip = "85203"}),
  };
  PrintJob({1, 2, 3, 4, 5, 6, 7, 8, 9});
  std::string home = dir.path() + "/home", pdf = dir.path() + "/households.pdf";
  ASSERT_EQ(std::system(("mkdir -p " + Quoted(home + "/B")).c_str()), 0);
  testing::WriteWhole(home + "/B/LAB.000", testing::Bytes(records));
  setenv("LABELS_HOME", home.c_str(), 1);
  ASSERT_EQ(RunLabpdf(Quoted(job) + " --sheet 'avery 5163' --households --list LAB.000 -o " + Quoted(pdf)), 0);
  std::vector<PdfWord> words = PdfWords(pdf);
  std::string text;
  for (const PdfWord& word : words) text += word.text + " ";
  // Five pieces: the Smiths and the Garcías by their name (in the capitals a page has), Garcia
  // and Lopez under the first one's, Doe alone, Zoë Adams once under her own.
  for (const char* piece :
       {"THE SMITH FAMILY 200 Pine Street 97301 ", "JO DOE 1 MAIN ST 19901 ", "ANA GARCIA 31 Birch Lane 85201 ",
        "THE GARCÍA FAMILY 8 Oak Ct 85202 ", "Zoë ADAMS 4 Elm St 85203 "}) {
    EXPECT_NE(text.find(piece), std::string::npos) << piece << " in " << text;
  }
  for (const char* gone : {"MARY", "LUIS", "LOPEZ", "PEDRO", "Zoe", "THE ADAMS FAMILY"})
    EXPECT_EQ(text.find(gone), std::string::npos) << gone;

  // Records deleted since the job was printed (the status is no part of a label) are left
  // out, each with a note, and no longer make a household.
  std::vector<LabelRecord> deleted = records;
  deleted[1].set_status(kDeleted);
  deleted[2].set_status(kDeleted);
  testing::WriteWhole(home + "/B/LAB.000", testing::Bytes(deleted));
  std::string notes = dir.path() + "/notes.txt";
  ASSERT_EQ(RunLabpdf(Quoted(job) + " --sheet 'avery 5163' --households --list LAB.000 -o " + Quoted(pdf), notes), 0);
  EXPECT_EQ(testing::ReadWhole(notes),
            "labpdf: note: B:LAB.000: record 2 (JO DOE) was deleted after the job was printed; its piece is left out\n"
            "labpdf: note: B:LAB.000: record 3 (MARY Smith) was deleted after the job was printed; its piece is left "
            "out\n");
  text.clear();
  for (const PdfWord& word : PdfWords(pdf)) text += word.text + " ";
  EXPECT_NE(text.find("JOHN SMITH 200 Pine Street 97301 "), std::string::npos) << text;
  for (const char* gone : {"DOE", "MARY", "FAMILY 200"}) EXPECT_EQ(text.find(gone), std::string::npos) << gone;

  // A list changed since the job was printed is refused, and nothing is written.
  records[1] = MakeRecord({.last = "DOE", .first = "JO", .address1 = "3 MAIN ST", .zip = "19901"});
  testing::WriteWhole(home + "/B/LAB.000", testing::Bytes(records));
  std::string errors = dir.path() + "/errors.txt", refused = dir.path() + "/refused.pdf";
  EXPECT_EQ(RunLabpdf(Quoted(job) + " --sheet 'avery 5163' --households --list LAB.000 -o " + Quoted(refused), errors),
            86);
  EXPECT_NE(testing::ReadWhole(errors).find("record 2 is not what the job printed for it"), std::string::npos)
      << testing::ReadWhole(errors);
  EXPECT_FALSE(std::ifstream(refused).good());
  unsetenv("LABELS_HOME");
}

}  // namespace
}  // namespace labels
