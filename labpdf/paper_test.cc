// Which paper a document goes on when none is named: the settings in their order, a name that
// is no paper passed over; the C locales name no paper.
#include "labpdf/paper.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <map>

#include "labpdf/host_settings.h"

namespace labels {
namespace {

// Settings answered from the fields below, so DefaultPaper sees just what a case sets and nothing
// of the machine's environment. The profile and serial members play no part in choosing a paper
// and do nothing.
struct PaperSettings : Settings {
  std::optional<std::string> Variable(const std::string& name) override {
    auto value = variables.find(name);
    // The cast gives both arms of the conditional one type; std::nullopt and a plain string have
    // none in common.
    return value == variables.end() ? std::nullopt : std::optional<std::string>(value->second);
  }
  std::optional<std::string> LocalePaper() override { return locale; }
  std::optional<std::string> SystemPaper() override { return system; }
  std::string ProfilesPath() override { return ""; }
  std::optional<std::string> ReadProfiles() override { return std::nullopt; }
  void ChangeProfiles(const std::function<std::string(const std::string&)>&) override {}
  std::string SerialsPath() override { return ""; }
  void HoldSerials() override {}
  std::optional<std::string> ReadSerials() override { return std::nullopt; }
  void WriteSerials(const std::string&) override {}
  std::string Today() override { return "2026-12-26"; }

  std::map<std::string, std::string> variables;
  std::optional<std::string> locale, system;
};

TEST(PaperTest, TheSettingsInTheirOrder) {
  struct Case {
    std::map<std::string, std::string> variables;
    std::optional<std::string> locale, system;
    // The expected Paper::name, not its id: "US Letter", where FindPaper takes "US-Letter".
    const char* paper;
  } cases[] = {
      {{}, std::nullopt, std::nullopt, "US Letter"},
      {{}, std::nullopt, "a4", "A4"},
      {{}, "letter", "a4", "US Letter"},
      {{{"PAPERSIZE", "Legal"}}, "a4", "a4", "US Legal"},
      {{{"LABELS_PAPER", "A4"}, {"PAPERSIZE", "legal"}}, "letter", "letter", "A4"},
      {{{"LABELS_PAPER", "b5"}, {"PAPERSIZE", "tabloid"}}, std::nullopt, "a4", "A4"},
  };
  for (const Case& c : cases) {
    PaperSettings settings;
    settings.variables = c.variables;
    settings.locale = c.locale;
    settings.system = c.system;
    EXPECT_EQ(DefaultPaper(settings).name, c.paper) << testing::PrintToString(c.variables);
  }
  EXPECT_EQ(PaperNamed("LeTTer")->width, 612);
  // The whole name must match: one that merely begins with "letter" gives null.
  EXPECT_EQ(PaperNamed("letter-size"), nullptr);
}

TEST(PaperTest, TheCLocalesNameNoPaper) {
  HostSettings settings;
  for (const char* locale : {"C", "POSIX", "C.UTF-8", "C.utf8", "xx_NOWHERE.UTF-8"}) {
    // LC_ALL outranks LC_PAPER and LANG, so the locale under test holds whatever the machine has
    // set; the 1 replaces a value already there.
    setenv("LC_ALL", locale, 1);
    EXPECT_EQ(settings.LocalePaper(), std::nullopt) << locale;
  }
  // The environment belongs to the whole process, so tests run after this one would otherwise
  // still see the last locale of the loop.
  unsetenv("LC_ALL");
}

}  // namespace
}  // namespace labels
