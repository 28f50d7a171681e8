// The manual pages in doc/man: each renders without a warning, each program's page lists the
// options and settings its --help lists (the rule both follow is in man_page.h), and the
// worked example of labels(5) is what the suite writes.
#include "tests/install/man_page.h"

#include <gtest/gtest.h>

#include <regex>

#include "core/files/key_file.h"
#include "core/files/label_record.h"
#include "core/files/record_counter.h"
#include "testing/label_list.h"
#include "tests/install/command.h"

namespace labels::install {
namespace {

std::string Joined(const std::set<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : " ") + name;
  return "{" + text + "}";
}

TEST(ManPageTest, EveryPageLintsWithoutAWarning) {
  for (const ManPage& page : SourcePages()) {
    SCOPED_TRACE(page.path);
    CommandResult mandoc = RunCommand({"mandoc", "-T", "lint", "-W", "warning", page.path});
    EXPECT_EQ(mandoc.status, 0) << mandoc.err;
    EXPECT_EQ(mandoc.out + mandoc.err, "");
    CommandResult groff = RunCommand({"groff", "-mandoc", "-ww", "-z", page.path});
    EXPECT_EQ(groff.status, 0);
    EXPECT_EQ(groff.out + groff.err, "");
  }
}

TEST(ManPageTest, EveryProgramsPageListsTheOptionsAndSettingsOfItsHelp) {
  for (const ManPage& page : SourcePages()) {
    if (page.section != 1) continue;
    SCOPED_TRACE(page.path);
    CommandResult help = RunCommand({std::string(LABELS_BUILD_DIR) + "/bin/" + page.name, "--help"});
    ASSERT_EQ(help.status, 0) << "no program " << page.name << " for the page? " << help.err;
    CommandLineInterface from_help = InterfaceOfHelp(help.out);
    CommandLineInterface from_page = InterfaceOfPage(ReadText(page.path));
    // Every program takes --help, so a side without it was not read as the rule says.
    EXPECT_TRUE(from_help.options.count("--help")) << help.out;
    EXPECT_EQ(Joined(from_page.options), Joined(from_help.options)) << "OPTIONS of the page, then --help";
    EXPECT_EQ(Joined(from_page.settings), Joined(from_help.settings)) << "ENVIRONMENT of the page, then --help";
    // Every program reads its settings from the settings file too, and both sides say so.
    EXPECT_NE(help.out.find("labels/settings.conf"), std::string::npos) << help.out;
    EXPECT_NE(ReadText(page.path).find("labels/settings.conf"), std::string::npos);
  }
}

// The bytes of the hex dumps in a page ("0000  20 53 4d ...  | SMITH*|"), one string per
// literal block; a line "*" repeats the line before up to the offset on the next line.
std::vector<std::string> HexDumps(const std::string& mdoc) {
  std::vector<std::string> dumps;
  static const std::regex block("\\.Bd -literal\n(0000  [^]*?)\n\\.Ed");
  static const std::regex line("([0-9a-f]{4})  ((?:[0-9a-f]{2} ?)+)(?: +\\|.*)?|\\*|([0-9a-f]{4})");
  for (std::sregex_iterator it(mdoc.begin(), mdoc.end(), block), end; it != end; ++it) {
    std::string bytes, previous;
    std::istringstream lines((*it)[1].str());
    bool repeat = false;
    for (std::string text; std::getline(lines, text);) {
      std::smatch match;
      if (!std::regex_match(text, match, line)) {
        ADD_FAILURE() << "not a hex dump line: " << text;
        continue;
      }
      if (text == "*") {
        repeat = true;
        continue;
      }
      size_t offset = std::stoul(match[match[1].matched ? 1 : 3].str(), nullptr, 16);
      while (repeat && bytes.size() < offset) bytes += previous;
      repeat = false;
      if (!match[2].matched) continue;  // the end offset alone
      std::istringstream hex(match[2].str());
      previous.clear();
      for (std::string byte; hex >> byte;) previous += static_cast<char>(std::stoi(byte, nullptr, 16));
      bytes += previous;
    }
    dumps.push_back(bytes);
  }
  return dumps;
}

TEST(ManPageTest, TheWorkedExampleOfTheFilesIsWhatTheSuiteWrites) {
  LabelRecord record = testing::MakeRecord(
      {.last = "SMITH", .first = "JOHN", .address1 = "12 ELM STREET", .city_state = "SPRINGFIELD IL", .zip = "62701"});
  record.Set(Field::kAreaCode, "217");
  record.Set(Field::kPhoneNumber, "5550123");
  std::vector<std::string> dumps = HexDumps(ReadText(std::string(LABELS_SOURCE_DIR) + "/doc/man/labels.5"));
  ASSERT_EQ(dumps.size(), 3u);
  EXPECT_EQ(dumps[0], record.bytes()) << "record 1";
  EXPECT_EQ(dumps[1], EncodeCounterRecord(4)) << "the counter file after three records";
  EXPECT_EQ(dumps[2], EncodeKeyLines({2, 1, 3})) << "SRTLAB.KEY";
}

}  // namespace
}  // namespace labels::install
