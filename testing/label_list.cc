/*
 * Builds label records and the files that hold them. MakeRecord fills one record field by field,
 * Bytes joins records without separators, and WriteLabelList stores them with a matching counter
 * through WriteAll, which planned faults do not touch.
 */
#include "testing/label_list.h"

#include "core/files/record_counter.h"
#include "core/text/cp437.h"
#include "core/text/utf8.h"

namespace labels::testing {

LabelRecord MakeRecord(const RecordTexts& texts) {
  LabelRecord record;
  record.set_status(texts.status);
  record.SetText(Field::kLastName, texts.last);
  record.SetText(Field::kFirstName, texts.first);
  record.SetText(Field::kAddress1, texts.address1);
  record.SetText(Field::kAddress2, texts.address2);
  record.SetText(Field::kCityState, texts.city_state);
  record.Set(Field::kZip, texts.zip);
  record.Set(Field::kAreaCode, texts.area_code);
  record.Set(Field::kPhoneNumber, texts.phone);
  return record;
}

std::string Bytes(const std::vector<LabelRecord>& records) {
  std::string bytes;
  for (const LabelRecord& record : records) bytes += record.bytes();
  return bytes;
}

void WriteLabelList(FaultyDrives& drives, std::string_view nnn, const std::vector<LabelRecord>& records) {
  drives.WriteAll("B:LAB." + std::string(nnn), Bytes(records));
  // The counter is an int16_t, so 32766 records are the most it can take: 32766 + 1 = 32767.
  drives.WriteAll("B:" + std::string(nnn), EncodeCounterRecord(static_cast<int16_t>(records.size() + 1)));
}

std::string Cp437Bytes(std::string_view utf8) {
  std::string bytes;
  // NextCodePoint moves at forward, so the loop has no step of its own. An é, two bytes in UTF-8,
  // becomes the single byte 0x82.
  for (size_t at = 0; at < utf8.size();) bytes += static_cast<char>(ByteOf(NextCodePoint(utf8, at).value()).value());
  return bytes;
}

}  // namespace labels::testing
