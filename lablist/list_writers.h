// Lists written for the world: CSV (RFC 4180, UTF-8, a header row, CRLF line ends) and
// vCard 4.0 (RFC 6350). Both take a field as list_entry.h's ExportText gives it.
//
// CSV: the columns last_name, first_name, address_1, address_2, city_state, zip, area_code,
// phone (the record's own fields), then street, city, region, postal_code, country (its
// address as postal parts, postal_parts.h), and status when deleted records are written too.
// A value is quoted when it holds a comma, a quote (doubled inside) or a line end, or begins
// or ends with a blank, and begins with an apostrophe when a spreadsheet would take it as a
// formula (formula_guard.h).
//
// vCard, one card per record:
//   BEGIN:VCARD / VERSION:4.0 / FN:FIRST LAST / N:LAST;FIRST;;;
//   ADR;TYPE=home:;ADDRESS 2;ADDRESS 1;CITY;STATE;ZIP;   (city state cut at its last ", ")
//   ADR;TYPE=home:;;STREET;CITY;REGION;POSTCODE;COUNTRY  (abroad: the lines read back by the
//                                                        country's format, postal_parts.h)
//   TEL;VALUE=text;TYPE=voice:AAA-PPP-PPPP               (when there is a phone)
//   X-LABELS-STATUS:D                                    (a deleted record, with --all)
//   END:VCARD
// with \\ \, \; \n escaped and lines folded at 75 bytes.
#pragma once

#include <string>
#include <vector>

#include "core/files/label_record.h"

namespace labels {

// The columns of CSV (and of an XLSX workbook), and a record's values in them.
std::vector<std::string> ExportColumns(bool with_status);
void ExportValues(const LabelRecord& record, bool with_status, std::vector<std::string>& values);

// A row of values (a header's names too) as a CSV line.
void AppendCsvRow(std::string& out, const std::vector<std::string>& values);

void AppendVcard(std::string& out, const LabelRecord& record, bool with_status);

}  // namespace labels
