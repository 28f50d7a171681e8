/*
 * Checks that LabelJobReader turns a printer stream back into the labels it carries. Read flattens
 * each label handed to the reader's callback into one string, and Expected builds the same strings
 * from the fixture records through ComposeLabel, so the two lists compare directly. Streams from
 * the .prn files are used alone, joined, cut short or mixed with overlong text.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/jobs/label_job_reader.h"
#include "core/jobs/label_text.h"
#include "labprint/labprint_fixture.h"

namespace labels {
namespace {

using testing::ExpectedStream;
using testing::FixtureRecords;

// "number definition|line 1|line 2|line 3|line 4" for each label read.
std::vector<std::string> Read(std::string_view stream, size_t chunk) {
  std::vector<std::string> labels;
  LabelJobReader reader([&](const PrintedLabel& label) {
    std::string text = label.number + " " + label.definition;
    for (const std::string& line : label.lines) text += "|" + line;
    labels.push_back(text);
  });
  // The chunk must be above 0 or this loop never advances; substr shortens the last piece by
  // itself.
  for (size_t at = 0; at < stream.size(); at += chunk) reader.Feed(stream.substr(at, chunk));
  reader.Finish();
  return labels;
}

std::vector<std::string> Expected(std::vector<int> numbers) {
  std::vector<std::string> labels;
  for (int number : numbers) {
    std::string text = std::to_string(number) + " ABC";
    // Label numbers count from 1, so label 6 is FixtureRecords()[5].
    for (const std::string& line : ComposeLabel(FixtureRecords()[number - 1])) text += "|" + line;
    labels.push_back(text);
  }
  return labels;
}

// The two alignment rows of labprint, then the labels of these records.
std::vector<std::string> AlignmentThen(std::vector<int> numbers) {
  std::string marks;
  for (int line = 0; line < 4; ++line) marks += "|" + std::string(41, 'x');
  std::vector<std::string> labels = {"1234 ABC" + marks, "5678 ABC" + marks, "1234 ABC" + marks, "5678 ABC" + marks};
  for (const std::string& label : Expected(numbers)) labels.push_back(label);
  return labels;
}

TEST(LabelJobReaderTest, ReadsTheLabelsOfAJobInPrintedOrder) {
  // Records 4 and 5 have status D and d, so no expected list has them: the zip order 7, 2, 4, 5,
  // 3, 1, 6 taken from record 2 leaves 2, 3, 1, 6.
  struct Case {
    std::string stream;
    std::vector<std::string> labels;
  } cases[] = {
      {ExpectedStream("record_order.prn"), Expected({1, 2, 3, 6, 7})},
      {ExpectedStream("zip_order_from_2.prn"), Expected({2, 3, 1, 6})},
      {ExpectedStream("single_label.prn"), Expected({6})},
      {ExpectedStream("alignment.prn") + ExpectedStream("single_label.prn"), AlignmentThen({6})},
      // a row cut short is passed over, and the next set-up line starts again
      {ExpectedStream("record_order.prn").substr(0, 200) + "\r\n" + ExpectedStream("single_label.prn"), Expected({6})},
      {"THIS IS THE FIRST LINE\r\n", {}},
      // a line longer than a row's lines is passed over, kept only as long as one
      {std::string(5000, 'x') + "\r\n" + ExpectedStream("single_label.prn"), Expected({6})},
      {ExpectedStream("single_label.prn").substr(0, 120) + std::string(5000, 'x') + "\r\n" +
           ExpectedStream("record_order.prn"),
       Expected({1, 2, 3, 6, 7})},
  };
  for (const Case& c : cases) {
    // The extra 1 keeps the chunk above 0 and feeds the stream in one piece; chunks of 7 split
    // even the 15-byte set-up sequence between calls.
    EXPECT_EQ(Read(c.stream, c.stream.size() + 1), c.labels);
    EXPECT_EQ(Read(c.stream, 7), c.labels);
  }
}

TEST(LabelJobReaderTest, KnowsALabelJobByItsFirstBytes) {
  std::string job = ExpectedStream("record_order.prn");
  EXPECT_TRUE(LabelJobReader::StartsLabelJob(job));
  EXPECT_TRUE(LabelJobReader::StartsLabelJob(job.substr(0, 4)));
  EXPECT_FALSE(LabelJobReader::StartsLabelJob("THIS IS THE FIRST LINE\r\n"));
  // Starts with 1B 21 like the set-up sequence, but has 06 where that has 0F.
  EXPECT_FALSE(LabelJobReader::StartsLabelJob("\x1b!\x06"));
}

}  // namespace
}  // namespace labels
