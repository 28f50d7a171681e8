// Lists written for the world: CSV (RFC 4180, UTF-8, a header row, CRLF line ends) and
// vCard 4.0 (RFC 6350). Both take a field as list_entry.h's ExportText gives it.
//
// CSV: the columns last_name, first_name, address_1, address_2, city_state, zip, area_code,
// phone, and status when deleted records are written too. A value is quoted when it holds a
// comma or a quote (doubled inside) or begins or ends with a blank, and begins with an
// apostrophe when a spreadsheet would take it as a formula (formula_guard.h).
//
// vCard, one card per record:
//   BEGIN:VCARD / VERSION:4.0 / FN:FIRST LAST / N:LAST;FIRST;;;
//   ADR;TYPE=home:;ADDRESS 2;ADDRESS 1;CITY;STATE;ZIP;   (city state cut at its last ", ")
//   ADR;TYPE=home:;;STREET;CITY;REGION;POSTCODE;COUNTRY  (abroad: the lines read back by the
//                                                        country's format, abroad_layout.h)
//   TEL;VALUE=text;TYPE=voice:AAA-PPP-PPPP               (when there is a phone)
//   X-LABELS-STATUS:D                                    (a deleted record, with --all)
//   END:VCARD
// with \\ \, \; \n escaped and lines folded at 75 bytes.
#pragma once

#include <optional>
#include <string>

#include "core/files/label_record.h"
#include "core/postal/country_formats.h"
#include "lablist/abroad_layout.h"

namespace labels {

void AppendCsvHeader(std::string& out, bool with_status);
void AppendCsvRow(std::string& out, const LabelRecord& record, bool with_status);

// A record abroad, whose city state line names a country (not the US) and whose zip is blank:
// its address lines read back by the country's format (the lines as its street when the
// format gives no reading), and the country as an import finds it again.
struct RecordAbroad {
  const CountryFormat* country;
  AbroadAddress address;
  std::string country_text;
};
std::optional<RecordAbroad> ReadRecordAbroad(const LabelRecord& record);

void AppendVcard(std::string& out, const LabelRecord& record, bool with_status);

}  // namespace labels
