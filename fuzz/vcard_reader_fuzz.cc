// Any bytes as a vCard file to import: read and stored without a crash, and what stores
// cleanly exports and stores the same again.
#include "fuzz/list_entries_check.h"
#include "lablist/vcard_reader.h"

using namespace labels;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  VcardEntries read = ReadVcards(bytes);
  fuzzing::CheckEntries(bytes, read.entries, read.problems);
  return 0;
}
