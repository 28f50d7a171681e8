// lablist export LIST [FILE]: the records of the list as the readers take them (the counter's
// highest record number, or all the whole records when it counts fewer, with a note), as CSV
// or vCard (list_writers.h) or XLSX (sheet_writer.h), deleted ones only with all (then with
// their status).
#pragma once

#include <string>

#include "core/ports/drives.h"
#include "lablist/outside.h"

namespace labels {

struct ExportOptions {
  std::string list;
  std::string file = "-";  // standard output
  bool vcard = false;      // also when file ends in .vcf
  bool all = false;
  bool bom = false;   // CSV begins with the UTF-8 byte order mark, for spreadsheets that need it
  bool xlsx = false;  // also when file ends in .xlsx
};

// The file as CSV unless options or its name say vCard or XLSX (written through a scratch
// file, as libxlsxwriter writes only to a named file; "-" too). A list whose file lacks a record
// its counter counts fails ("input past end of file", naming the record). An export to a
// file says what it wrote on standard output ("exported 2 records of B:LAB.001 to list.csv
// as CSV"); one to standard output says nothing more.
void ExportList(Drives& drives, Outside& outside, const ExportOptions& options);

// Whether a file name asks for vCard: it ends in .vcf or .vcard, in any case.
bool NamesVcard(const std::string& path);

}  // namespace labels
