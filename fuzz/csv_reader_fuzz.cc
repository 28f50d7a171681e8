// Any bytes as a CSV file to import: read, mapped by its header and stored without a crash,
// and what stores cleanly exports and stores the same again.
#include "fuzz/list_entries_check.h"
#include "lablist/csv_layouts.h"

using namespace labels;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CsvTable table = ReadCsv(bytes);
  for (size_t i = 1; i < table.rows.size(); ++i) {
    if (table.rows[i].line <= table.rows[i - 1].line) std::abort();
  }
  CsvEntries read = EntriesOfCsv(table);
  fuzzing::CheckEntries(bytes, read.entries, read.problems);
  return 0;
}
