/*
 * Checks the counter's name, its byte form and its file handling, the last against the drives of a
 * TestPlatform. Names and conversions are tested as plain functions. The file tests put known
 * bytes on drive B, go through ReadCounter or CounterFile, then look at the bytes left behind and,
 * for a write, at the log of drive operations.
 */
#include "core/files/record_counter.h"

#include <gtest/gtest.h>

#include "testing/test_platform.h"

namespace labels {
namespace {

TEST(RecordCounterTest, CounterNamesFromBothForms) {
  struct Case {
    std::string label_file;
    bool with_drive;
    std::string counter;
  } cases[] = {
      {"LAB.011", false, "B:011"}, {"B:LAB.011", true, "B:011"}, {"LAB.000", false, "B:000"},
      {"LAB.0", false, "B:0"},     {"LAB", false, "B:"},         {"B:LAB.01", true, "B:01"},
      {"lab.012", false, "B:012"}, {"A:LAB.003", true, "B:003"},  // the counter always lies on B
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.with_drive ? CounterNameFromDriveName(c.label_file) : CounterNameFromBareName(c.label_file), c.counter)
        << c.label_file;
  }
}

TEST(RecordCounterTest, DecodesAndEncodes) {
  EXPECT_EQ(DecodeCounter(""), 0);
  EXPECT_EQ(DecodeCounter("\x02"), 0);
  // The length is given because a literal holding a zero byte would otherwise end at it, leaving
  // one byte, which decodes to 0.
  EXPECT_EQ(DecodeCounter(std::string("\x02\x00", 2)), 2);
  // Shows the byte order: 00 01 is 0 + 1 * 256, while the reverse order would give 1.
  EXPECT_EQ(DecodeCounter(std::string("\x00\x01", 2)), 256);
  EXPECT_EQ(DecodeCounter("\xff\xff"), -1);
  std::string record = EncodeCounterRecord(2);
  ASSERT_EQ(record.size(), 128u);
  EXPECT_EQ(record.substr(0, 2), std::string("\x02\x00", 2));
  EXPECT_EQ(DecodeCounter(record), 2);
  // The largest 16-bit signed value and a negative one come back unchanged, so the sign bit
  // survives the split into two bytes.
  EXPECT_EQ(DecodeCounter(EncodeCounterRecord(32767)), 32767);
  EXPECT_EQ(DecodeCounter(EncodeCounterRecord(-2)), -2);
}

TEST(RecordCounterTest, ReadsCounterFilesOfEveryLength) {
  struct Case {
    const char* what;
    std::optional<std::string> bytes;  // nothing: no file
    int16_t value;
  } cases[] = {
      {"missing", std::nullopt, 0},
      {"empty", "", 0},
      {"1 byte", "\x05", 0},
      {"2 bytes", std::string("\x02\x00", 2), 2},
      {"128 bytes", std::string("\x02\x00", 2) + std::string(126, '\x7f'), 2},
  };
  for (const Case& c : cases) {
    // A new platform for each case keeps the file of one case from being there for the next, above
    // all for the missing one.
    testing::TestPlatform t;
    if (c.bytes) t.drives.WriteAll("B:000", *c.bytes);
    EXPECT_EQ(ReadCounter(t.drives, "B:000"), c.value) << c.what;
    // For the missing file the expected content is empty, as for the file of no bytes.
    EXPECT_EQ(t.drives.ReadAll("B:000"), c.bytes.value_or("")) << c.what;  // reading changes nothing
  }
}

TEST(RecordCounterTest, WritesRecordOneOf128BytesAndForcesIt) {
  testing::TestPlatform t;
  // The old file is longer than one record, so a write that truncated it or ran past 128 bytes
  // would show in the 72 bytes after the record.
  t.drives.WriteAll("B:000", std::string(200, 'z'));
  CounterFile counter = CounterFile::Open(t.drives, "B:000");
  counter.Write(2);
  counter.Close();
  std::string bytes = t.drives.ReadAll("B:000");
  EXPECT_EQ(bytes.substr(0, 2), std::string("\x02\x00", 2));
  EXPECT_EQ(bytes.substr(128), std::string(72, 'z'));  // only record 1 is written
  // The two log entries fix the order as well: the whole record goes out in one write at offset 0,
  // and the sync follows it.
  EXPECT_EQ(t.drives.log_[1], "write B:000 @0 128");
  EXPECT_EQ(t.drives.log_[2], "sync B:000");
}

}  // namespace
}  // namespace labels
