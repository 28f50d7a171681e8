// Any bytes as SRTLAB.KEY, for a highest record number taken from the first byte: the reader
// either refuses the file as not fitting or gives each record from 1 to that number once.
#include <cstdlib>
#include <vector>

#include "core/files/key_file.h"
#include "core/ports/failure.h"
#include "fuzz/memory_file.h"

using namespace labels;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  int64_t highest = static_cast<int64_t>(data[0]) - 8;  // -8 to 247
  fuzzing::MemoryDrives drives(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  std::vector<int32_t> numbers;
  try {
    numbers = ReadKeyList(drives, "A:SRTLAB.KEY", highest);
  } catch (const Failure& failure) {
    if (failure.kind() != FailureKind::kBadKeyFile) std::abort();
    return 0;
  }
  if (static_cast<int64_t>(numbers.size()) != (highest > 0 ? highest : 0)) std::abort();
  std::vector<bool> seen(numbers.size() + 1, false);
  for (int32_t n : numbers) {
    if (n < 1 || n > highest || seen[static_cast<size_t>(n)]) std::abort();
    seen[static_cast<size_t>(n)] = true;
  }
  return 0;
}
