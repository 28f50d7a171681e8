/*
 * Pins the byte layout of a label record, and the naming and encoding of the record counter,
 * against literal values.
 */
#include "common/label_record.h"

#include <gtest/gtest.h>

#include "common/record_counter.h"

namespace labels {
namespace {

TEST(LabelRecordTest, FieldsLieAtTheirOffsetsAndFillTheRecord) {
  // The running end must equal the next offset, so a gap, an overlap or a changed field order
  // fails.
  size_t end = 0;
  for (Field field : {Field::kStatus, Field::kLastName, Field::kFirstName, Field::kAddress1, Field::kAddress2,
                      Field::kCityState, Field::kAreaCode, Field::kPhoneNumber, Field::kZip}) {
    EXPECT_EQ(LayoutOf(field).offset, end);
    end += WidthOf(field);
  }
  EXPECT_EQ(end, kRecordLength);
}

TEST(LabelRecordTest, TextFieldsEndWithTheMarker) {
  struct Case {
    Field field;
    std::string text;
    std::string stored;
  } cases[] = {
      {Field::kLastName, "SMITH", "SMITH*       "},
      {Field::kLastName, "ABCDEFGHIJKLM", "ABCDEFGHIJKLM"},
      {Field::kFirstName, "", "*                          "},
  };
  // The marker is stored only when there is room: SMITH takes 5 of 13 bytes and gets one, while a
  // 13-letter name fills the field and reads back whole without it.
  for (const Case& c : cases) {
    LabelRecord record;
    record.SetText(c.field, c.text);
    EXPECT_EQ(record.Get(c.field), c.stored) << c.text;
    EXPECT_EQ(TextOf(record.Get(c.field)), c.text);
  }
}

TEST(LabelRecordTest, SettingOneFieldLeavesTheOthers) {
  LabelRecord record(std::string(kRecordLength, 'x'));
  record.Set(Field::kZip, "123");
  // Zip is the last 5 bytes, from offset 164, and a short value is padded with spaces.
  EXPECT_EQ(record.bytes(), std::string(164, 'x') + "123  ");
}

TEST(RecordCounterTest, CounterNamesFromBothForms) {
  EXPECT_EQ(CounterNameFromBareName("LAB.011"), "B:011");
  EXPECT_EQ(CounterNameFromDriveName("B:LAB.011"), "B:011");
  EXPECT_EQ(CounterNameFromBareName("LAB.0"), "B:0");
  EXPECT_EQ(CounterNameFromBareName("LAB"), "B:");
}

TEST(RecordCounterTest, DecodesAndEncodes) {
  // The counter is a signed 16-bit number, low byte first, and fewer than two bytes decode as 0.
  // The explicit lengths below keep the zero byte, which would otherwise end the literal.
  EXPECT_EQ(DecodeCounter(""), 0);
  EXPECT_EQ(DecodeCounter("\x02"), 0);
  EXPECT_EQ(DecodeCounter(std::string("\x02\x00", 2)), 2);
  EXPECT_EQ(DecodeCounter("\xff\xff"), -1);
  std::string record = EncodeCounterRecord(2);
  ASSERT_EQ(record.size(), 128u);
  EXPECT_EQ(record.substr(0, 2), std::string("\x02\x00", 2));
  EXPECT_EQ(DecodeCounter(record), 2);
  EXPECT_EQ(DecodeCounter(EncodeCounterRecord(32767)), 32767);
}

}  // namespace
}  // namespace labels
