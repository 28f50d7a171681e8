// The manual pages in doc/man: each renders without a warning, and each program's page lists
// the options and settings its --help lists (the rule both follow is in man_page.h).
#include <gtest/gtest.h>

#include "tests/install/command.h"
#include "tests/install/man_page.h"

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
  }
}

}  // namespace
}  // namespace labels::install
