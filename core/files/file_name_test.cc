/*
 * Tests both ways into the file name rules: ParseFileName, which accepts either case and throws on
 * a bad name, and IsDriveFileName, which answers true or false and insists on upper case. Tables
 * of names cover the accepted forms, the refused ones and the difference between the two
 * functions.
 */
#include "core/files/file_name.h"

#include <gtest/gtest.h>

#include "core/ports/failure.h"

namespace labels {
namespace {

// "C:12345678.ABC" fills both parts to their limits of 8 and 3 characters, and "B:011" has no
// extension at all.
TEST(FileNameTest, TakesShortNamesInUpperCase) {
  struct Case {
    std::string text;
    char drive;
    std::string name;
  } cases[] = {
      {"B:LAB.000", 'B', "LAB.000"},       {"b:lab.000", 'B', "LAB.000"},           {"B:011", 'B', "011"},
      {"a:SRTLAB.KEY", 'A', "SRTLAB.KEY"}, {"C:12345678.ABC", 'C', "12345678.ABC"}, {"B:A-B_C", 'B', "A-B_C"},
  };
  for (const Case& c : cases) {
    DriveFileName parsed = ParseFileName(c.text);
    EXPECT_EQ(parsed.drive, c.drive) << c.text;
    EXPECT_EQ(parsed.name, c.name) << c.text;
    // ToString gives the upper case form, not the text as typed: "b:lab.000" comes back as
    // "B:LAB.000".
    EXPECT_EQ(parsed.ToString(), std::string(1, c.drive) + ":" + c.name);
  }
}

TEST(FileNameTest, RefusesWhatIsNotAPlainShortName) {
  // The name with a zero byte is built with its length, 7, because a string made from the bare
  // literal would stop at the zero and become the valid "B:LAB".
  for (const std::string& text : std::vector<std::string>{"B:B:LAB.000",
                                                          "B:../x",
                                                          "B:..",
                                                          "B:a/b",
                                                          "B:/etc",
                                                          "B:LAB.0000",
                                                          "B:123456789",
                                                          "B:",
                                                          "B",
                                                          "LAB.000",
                                                          "1:LAB",
                                                          "B:LAB.",
                                                          "B:.000",
                                                          "B:LAB.0.0",
                                                          "B:LAB 000",
                                                          "B:LAB\x01.000",
                                                          "B:LAB\x7f",
                                                          "B:LAB\xe9",
                                                          std::string("B:LAB\0X", 7),
                                                          "B:LAB*.*",
                                                          "B:" + std::string(255, 'A')}) {
    try {
      ParseFileName(text);
      // Reached only when nothing was thrown; it records the failure and lets the loop go on to
      // the remaining names.
      ADD_FAILURE() << "took " << text;
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.kind(), FailureKind::kBadFileName) << text;
      // The last name is 257 characters long, and the failure carries only its first 80.
      EXPECT_LE(failure.subject().size(), 80u);
    }
  }
}

// What a drive lists: valid names in upper case only.
TEST(FileNameTest, DriveFileNamesAreValidAndUpperCase) {
  for (const char* name : {"B:LAB.000", "A:SRTLAB.KEY", "B:000"}) EXPECT_TRUE(IsDriveFileName(name)) << name;
  // ParseFileName would take the first two, which fail here only for their lower case letters. The
  // others are invalid in any case: a second dot, nothing before the first dot, and no name after
  // the drive.
  for (const char* name : {"B:lab.000", "b:LAB.000", "B:LAB.000.tmp", "B:.LAB.000~", "B:"}) {
    EXPECT_FALSE(IsDriveFileName(name)) << name;
  }
}

}  // namespace
}  // namespace labels
