// Postal tables of the United States Postal Service, Publication 28 "Postal Addressing
// Standards" (pe.usps.com/text/pub28): Appendix B (the two-letter abbreviations of the
// states and possessions), Appendix C1 (street suffixes: the primary name, the common
// abbreviations and the standard one), Appendix C2 (secondary unit designators) and the
// directionals of section 233. The tables are built once, on first use.
//
// Words are upper-case ASCII without punctuation ("AVENUE", "AV"); a word the table does
// not hold gives nothing.
#pragma once

#include <optional>
#include <string_view>

namespace labels {

// C1: the standard abbreviation of a street suffix ("AVENUE", "AVEN", "AVE" give "AVE").
std::optional<std::string_view> StandardSuffix(std::string_view word);

// Section 233: "NORTH" and "N" give "N", ..., "SOUTHWEST" and "SW" give "SW".
std::optional<std::string_view> StandardDirectional(std::string_view word);

// C2: the standard designator ("APARTMENT" and "APT" give "APT"), and whether a range (the
// unit's number or letter) must follow it: "BASEMENT", "REAR" and the like stand alone.
struct UnitDesignator {
  std::string_view standard;
  bool needs_range = true;
};
std::optional<UnitDesignator> StandardUnitDesignator(std::string_view word);

// B: the two letters of a state or possession by its name ("NEW YORK" gives "NY"); the two
// letters themselves give themselves ("NY", and the military "AA", "AE", "AP").
std::optional<std::string_view> StateAbbreviation(std::string_view name);

}  // namespace labels
