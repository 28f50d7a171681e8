/*
 * Checks the field layout, the end marker and the padding of a label record by comparing stored
 * bytes.
 */
#include "core/files/label_record.h"

#include <gtest/gtest.h>

namespace labels {
namespace {

TEST(LabelRecordTest, FieldsLieAtTheirOffsetsAndFillTheRecord) {
  // end is where the next field must begin, so a gap and an overlap both fail. The last field,
  // zip, starts at 164 and is 5 wide, which gives 169.
  size_t end = 0;
  for (Field field : {Field::kStatus, Field::kLastName, Field::kFirstName, Field::kAddress1, Field::kAddress2,
                      Field::kCityState, Field::kAreaCode, Field::kPhoneNumber, Field::kZip}) {
    EXPECT_EQ(LayoutOf(field).offset, end);
    end += WidthOf(field);
  }
  EXPECT_EQ(end, kRecordLength);
}

TEST(LabelRecordTest, TextFieldsEndWithTheMarker) {
  // The cases are a text shorter than its field, one that fills all 13 bytes and so has no room
  // for a marker, and an empty one stored as the marker alone. TextOf must give back each of them.
  struct Case {
    Field field;
    std::string text;
    std::string stored;
  } cases[] = {
      {Field::kLastName, "SMITH", "SMITH*       "},
      {Field::kLastName, "ABCDEFGHIJKLM", "ABCDEFGHIJKLM"},
      {Field::kFirstName, "", "*                          "},
  };
  for (const Case& c : cases) {
    LabelRecord record;
    record.SetText(c.field, c.text);
    EXPECT_EQ(record.Get(c.field), c.stored) << c.text;
    EXPECT_EQ(TextOf(record.Get(c.field)), c.text);
  }
}

TEST(LabelRecordTest, TextOfAFieldEndsAtTheFirstMarker) {
  EXPECT_EQ(TextOf("SMITH*       "), "SMITH");
  EXPECT_EQ(TextOf("SMITH        "), "SMITH        ");  // no marker: trailing blanks are text
  EXPECT_EQ(TextOf("*    *       "), "");
  EXPECT_EQ(TextOf("A*B*"), "A");
}

TEST(LabelRecordTest, SettingOneFieldLeavesTheOthers) {
  LabelRecord record(std::string(kRecordLength, 'x'));
  record.Set(Field::kZip, "123");
  // Zip is a code field of 5 bytes: "123" is padded with two blanks and gets no marker.
  EXPECT_EQ(record.bytes(), std::string(164, 'x') + "123  ");
}

}  // namespace
}  // namespace labels
