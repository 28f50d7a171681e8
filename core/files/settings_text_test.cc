/*
 * Checks reading, changing and writing back the settings text, all in memory with no file. Texts
 * with comments, odd spacing and repeated names go in, and the tests compare what Get returns or
 * the whole of Text, so that order and untouched lines count too. A value with a line break and a
 * backslash is also taken through SettingLine and back.
 */
#include "core/files/settings_text.h"

#include <gtest/gtest.h>

namespace labels {
namespace {

TEST(SettingsTextTest, ReadsEachNameOnceWithBlanksAndCaseAsTheyCome) {
  SettingsText settings(
      "# the office\n"
      "printer = pdf:/srv/jobs\n"
      "  SHEET=avery 5160  \n"
      "not a setting\n"
      "return_address = ACME\\nMAIN ST 1\\\\2\n"
      "paper = a4\n"
      "paper = letter\n");
  EXPECT_EQ(settings.Get("LABELS_PRINTER"), "pdf:/srv/jobs");
  EXPECT_EQ(settings.Get("LABELS_SHEET"), "avery 5160");
  // In the file's text the break is the two characters "\" and "n" and the backslash is doubled;
  // Get gives back one character for each pair.
  EXPECT_EQ(settings.Get("LABELS_RETURN_ADDRESS"), "ACME\nMAIN ST 1\\2");
  EXPECT_EQ(settings.Get("LABELS_PAPER"), "letter");  // the last line counts
  EXPECT_EQ(settings.Get("LABELS_ENVELOPE"), std::nullopt);
  EXPECT_EQ(settings.Get("HOME"), std::nullopt);  // not a setting of the suite
}

TEST(SettingsTextTest, SetReplacesInPlaceKeepsTheRestAndRemovesOnEmpty) {
  // The name stands twice with another setting between, so the result shows which place the new
  // line takes.
  SettingsText settings("# mine\nprinter = a\npaper = a4\nprinter = b\n");
  settings.Set("LABELS_PRINTER", "|lp -d front");
  // This name is not in the text yet, so its line goes to the end.
  settings.Set("LABELS_RETURN_ADDRESS", "ACME\nSPRINGFIELD");
  EXPECT_EQ(settings.Text(), "# mine\nprinter = |lp -d front\npaper = a4\nreturn_address = ACME\\nSPRINGFIELD\n");
  settings.Set("LABELS_PAPER", "");
  EXPECT_EQ(settings.Text(), "# mine\nprinter = |lp -d front\nreturn_address = ACME\\nSPRINGFIELD\n");
  // The written text is parsed by a second object, which shows that the escapes survive a full
  // round trip.
  EXPECT_EQ(SettingsText(settings.Text()).Get("LABELS_RETURN_ADDRESS"), "ACME\nSPRINGFIELD");
}

TEST(SettingsTextTest, ASettingsLineIsTheOneSetWritesAndReadsBackAsTheValue) {
  EXPECT_EQ(SettingLine("LABELS_RETURN_ADDRESS", "ACME\nMAIN ST 1\\2"), "return_address = ACME\\nMAIN ST 1\\\\2");
  EXPECT_EQ(SettingsText(*SettingLine("LABELS_RETURN_ADDRESS", "ACME\nMAIN ST 1\\2")).Get("LABELS_RETURN_ADDRESS"),
            "ACME\nMAIN ST 1\\2");
  EXPECT_EQ(SettingLine("LABELS_PAPER", ""), std::nullopt);  // Set removes the line
  EXPECT_EQ(SettingLine("HOME", "/home/op"), std::nullopt);
}

}  // namespace
}  // namespace labels
