// Any bytes as a label file: every record that is wholly there reads; no read goes past the
// end; the text of every text field lies within its field.
#include <cstdlib>

#include "core/files/label_file.h"
#include "fuzz/memory_file.h"

using namespace labels;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::MemoryDrives drives(std::string(reinterpret_cast<const char*>(data), size));
  LabelFile file = LabelFile::OpenForUse(drives, "B:LAB.000");
  int64_t count = file.RecordCount();
  if (count != static_cast<int64_t>(size / kRecordLength)) std::abort();
  for (int64_t n = 1; n <= count; ++n) {
    LabelRecord record = file.Read(n);
    for (Field field : {Field::kLastName, Field::kFirstName, Field::kAddress1, Field::kAddress2, Field::kCityState}) {
      if (TextOf(record.Get(field)).size() > WidthOf(field)) std::abort();
    }
  }
  for (int64_t n : {int64_t{0}, count + 1}) {
    try {
      file.Read(n);
      std::abort();
    } catch (const Failure&) {
    }
  }
  return 0;
}
