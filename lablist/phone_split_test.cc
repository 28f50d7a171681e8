/*
 * Checks that SplitPhoneNumber still gives the ten digits when an extension follows them, and that
 * its note names the extension.
 */
#include "lablist/phone_split.h"

#include <gtest/gtest.h>

namespace labels {
namespace {

TEST(PhoneSplitTest, AnExtensionIsLeftOutWholeInAnyCase) {
  struct Case {
    const char* text;
    const char* left_out;
  } cases[] = {
      {"(828) 555-7325 ext 9", "\"ext 9\""},   {"(828) 555-7325 EXT 9", "\"EXT 9\""},
      {"(828) 555-7325 Ext. 9", "\"Ext. 9\""}, {"(828) 555-7325 eXt 9", "\"eXt 9\""},
      {"828-555-7325 X 9", "\"X 9\""},         {"828-555-7325 #9", "\"#9\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SplitPhone split = SplitPhoneNumber(c.text);
    EXPECT_EQ(split.area_code, "828");
    EXPECT_EQ(split.number, "5557325");
    // Only the note's end is compared; the quoted part must keep the input's own case and spacing.
    EXPECT_TRUE(split.note.ends_with(std::string("left out ") + c.left_out)) << split.note;
  }
}

}  // namespace
}  // namespace labels
