// Any bytes as a counter file: the reader looks at bytes 0 and 1 only, and what labentry
// writes back reads as the same value.
#include <cstdlib>

#include "core/files/record_counter.h"
#include "fuzz/memory_file.h"

using namespace labels;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  fuzzing::MemoryDrives drives(bytes);
  CounterFile counter = CounterFile::Open(drives, "B:000");
  int16_t value = counter.Read();
  if (value != DecodeCounter(bytes.substr(0, 2))) std::abort();
  if (size < 2 && value != 0) std::abort();
  if (DecodeCounter(EncodeCounterRecord(value)) != value) std::abort();
  return 0;
}
