/*
 * Turns rows of postal words into hash tables and answers lookups of street suffixes,
 * directionals, unit designators and states with their standard short forms. Each lookup builds
 * its own table from its rows on the first call and keeps it as a constant static, so later calls
 * only read it, from any thread. Words must come in capitals, as the rows are written, since keys
 * are compared exactly. The views handed out point into these tables and stay good until the
 * statics are destroyed at exit. One word can stand in several tables: KEY is KY as a suffix and
 * KEY as a unit, so the caller's choice of function decides its meaning.
 */
#include "core/postal/postal_tables.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace labels {
namespace {

// Each row: the standard abbreviation, then the primary name and the common abbreviations
// that C1 lists for it (the 2020 edition, and a few of earlier editions such as CRT and
// LANES; the short ones that read as other words, CR, CK, LA, PK, TR, are left out),
// blank-separated.
constexpr const char* kSuffixRows[] = {
    "ALY ALLEY ALLEE ALLY",
    "ANX ANEX ANNEX ANNX",
    "ARC ARCADE",
    "AVE AVENUE AV AVEN AVENU AVN AVNUE",
    "BYU BAYOU BAYOO",
    "BCH BEACH",
    "BND BEND",
    "BLF BLUFF BLUF",
    "BLFS BLUFFS",
    "BTM BOTTOM BOT BOTTM",
    "BLVD BOULEVARD BOUL BOULV",
    "BR BRANCH BRNCH",
    "BRG BRIDGE BRDGE",
    "BRK BROOK",
    "BRKS BROOKS",
    "BG BURG",
    "BGS BURGS",
    "BYP BYPASS BYPA BYPAS BYPS",
    "CP CAMP CMP",
    "CYN CANYON CANYN CNYN",
    "CPE CAPE",
    "CSWY CAUSEWAY CAUSWA CAUSWAY",
    "CTR CENTER CEN CENT CENTR CENTRE CNTER CNTR",
    "CTRS CENTERS",
    "CIR CIRCLE CIRC CIRCL CRCL CRCLE",
    "CIRS CIRCLES",
    "CLF CLIFF",
    "CLFS CLIFFS",
    "CLB CLUB",
    "CMN COMMON",
    "CMNS COMMONS",
    "COR CORNER",
    "CORS CORNERS",
    "CRSE COURSE",
    "CT COURT CRT",
    "CTS COURTS",
    "CV COVE",
    "CVS COVES",
    "CRK CREEK",
    "CRES CRESCENT CRSENT CRSNT CRECENT CRESENT CRSCNT",
    "CRST CREST",
    "XING CROSSING CRSSNG CRSSING",
    "XRD CROSSROAD",
    "XRDS CROSSROADS",
    "CURV CURVE",
    "DL DALE",
    "DM DAM",
    "DV DIVIDE DIV DVD",
    "DR DRIVE DRIV DRV",
    "DRS DRIVES",
    "EST ESTATE",
    "ESTS ESTATES",
    "EXPY EXPRESSWAY EXP EXPR EXPRESS EXPW",
    "EXT EXTENSION EXTN EXTNSN",
    "EXTS EXTENSIONS",
    "FALL FALL",
    "FLS FALLS",
    "FRY FERRY FRRY",
    "FLD FIELD",
    "FLDS FIELDS",
    "FLT FLAT",
    "FLTS FLATS",
    "FRD FORD",
    "FRDS FORDS",
    "FRST FOREST FORESTS",
    "FRG FORGE FORG",
    "FRGS FORGES",
    "FRK FORK",
    "FRKS FORKS",
    "FT FORT FRT",
    "FWY FREEWAY FREEWY FRWAY FRWY",
    "GDN GARDEN GARDN GRDEN GRDN",
    "GDNS GARDENS GRDNS",
    "GTWY GATEWAY GATEWY GATWAY GTWAY",
    "GLN GLEN",
    "GLNS GLENS",
    "GRN GREEN",
    "GRNS GREENS",
    "GRV GROVE GROV",
    "GRVS GROVES",
    "HBR HARBOR HARB HARBR HRBOR",
    "HBRS HARBORS",
    "HVN HAVEN HAVN",
    "HTS HEIGHTS HT HEIGHT HGTS",
    "HWY HIGHWAY HIGHWY HIWAY HIWY HWAY",
    "HL HILL",
    "HLS HILLS",
    "HOLW HOLLOW HLLW HOLLOWS HOLWS",
    "INLT INLET",
    "IS ISLAND ISLND",
    "ISS ISLANDS ISLNDS",
    "ISLE ISLE ISLES",
    "JCT JUNCTION JCTION JCTN JUNCTN JUNCTON",
    "JCTS JUNCTIONS JCTNS",
    "KY KEY",
    "KYS KEYS",
    "KNL KNOLL KNOL",
    "KNLS KNOLLS",
    "LK LAKE",
    "LKS LAKES",
    "LAND LAND",
    "LNDG LANDING LNDNG",
    "LN LANE LANES",
    "LGT LIGHT",
    "LGTS LIGHTS",
    "LF LOAF",
    "LCK LOCK",
    "LCKS LOCKS",
    "LDG LODGE LDGE LODG",
    "LOOP LOOP LOOPS",
    "MALL MALL",
    "MNR MANOR",
    "MNRS MANORS",
    "MDW MEADOW",
    "MDWS MEADOWS MEDOWS",
    "MEWS MEWS",
    "ML MILL",
    "MLS MILLS",
    "MSN MISSION MISSN MSSN",
    "MTWY MOTORWAY",
    "MT MOUNT MNT",
    "MTN MOUNTAIN MNTAIN MNTN MOUNTIN MTIN",
    "MTNS MOUNTAINS MNTNS",
    "NCK NECK",
    "ORCH ORCHARD ORCHRD",
    "OVAL OVAL OVL",
    "OPAS OVERPASS",
    "PARK PARK PRK PARKS",
    "PKWY PARKWAY PARKWY PKWAY PKY PARKWAYS PKWYS",
    "PASS PASS",
    "PSGE PASSAGE",
    "PATH PATH PATHS",
    "PIKE PIKE PIKES",
    "PNE PINE",
    "PNES PINES",
    "PL PLACE",
    "PLN PLAIN",
    "PLNS PLAINS PLAINES",
    "PLZ PLAZA PLZA",
    "PT POINT",
    "PTS POINTS",
    "PRT PORT",
    "PRTS PORTS",
    "PR PRAIRIE PRR PRARIE",
    "RADL RADIAL RAD RADIEL",
    "RAMP RAMP",
    "RNCH RANCH RANCHES RNCHS",
    "RPD RAPID",
    "RPDS RAPIDS",
    "RST REST",
    "RDG RIDGE RDGE",
    "RDGS RIDGES",
    "RIV RIVER RVR RIVR",
    "RD ROAD",
    "RDS ROADS",
    "RTE ROUTE",
    "ROW ROW",
    "RUE RUE",
    "RUN RUN",
    "SHL SHOAL",
    "SHLS SHOALS",
    "SHR SHORE SHOAR",
    "SHRS SHORES SHOARS",
    "SKWY SKYWAY",
    "SPG SPRING SPNG SPRNG",
    "SPGS SPRINGS SPNGS SPRNGS",
    "SPUR SPUR SPURS",
    "SQ SQUARE SQR SQRE SQU",
    "SQS SQUARES SQRS",
    "STA STATION STATN STN",
    "STRA STRAVENUE STRAV STRAVEN STRAVN STRVN STRVNUE STRAVE",
    "STRM STREAM STREME",
    "ST STREET STRT STR",
    "STS STREETS",
    "SMT SUMMIT SUMIT SUMITT",
    "TER TERRACE TERR",
    "TRWY THROUGHWAY",
    "TRCE TRACE TRACES",
    "TRAK TRACK TRACKS TRK TRKS",
    "TRFY TRAFFICWAY",
    "TRL TRAIL TRAILS TRLS",
    "TRLR TRAILER TRLRS",
    "TUNL TUNNEL TUNEL TUNLS TUNNELS TUNNL",
    "TPKE TURNPIKE TRNPK TURNPK TPK TRPK",
    "UPAS UNDERPASS",
    "UN UNION",
    "UNS UNIONS",
    "VLY VALLEY VALLY VLLY",
    "VLYS VALLEYS",
    "VIA VIADUCT VDCT VIADCT",
    "VW VIEW",
    "VWS VIEWS",
    "VLG VILLAGE VILL VILLAG VILLG VILLIAGE",
    "VLGS VILLAGES",
    "VL VILLE",
    "VIS VISTA VIST VST VSTA",
    "WALK WALK WALKS",
    "WALL WALL",
    "WAY WAY WY",
    "WAYS WAYS",
    "WL WELL",
    "WLS WELLS",
};

// WordTable reads these rows, so a directional is one word: NORTHEAST gives NE, while NORTH EAST
// has to be looked up as two words and gives N and E.
constexpr const char* kDirectionalRows[] = {
    "N NORTH", "S SOUTH", "E EAST", "W WEST", "NE NORTHEAST", "NW NORTHWEST", "SE SOUTHEAST", "SW SOUTHWEST",
};

// A trailing "*": the designator stands alone, no range follows it.
constexpr const char* kUnitRows[] = {
    "APT APARTMENT", "BSMT* BASEMENT", "BLDG BUILDING", "DEPT DEPARTMENT", "FL FLOOR",    "FRNT* FRONT",
    "HNGR HANGAR",   "KEY KEY",        "LBBY* LOBBY",   "LOT LOT",         "LOWR* LOWER", "OFC* OFFICE",
    "PH* PENTHOUSE", "PIER PIER",      "REAR* REAR",    "RM ROOM",         "SIDE* SIDE",  "SLIP SLIP",
    "SPC SPACE",     "STOP STOP",      "STE SUITE",     "TRLR TRAILER",    "UNIT UNIT",   "UPPR* UPPER",
};

// Each row: the two letters, then the name.
constexpr const char* kStateRows[] = {
    "AL ALABAMA",
    "AK ALASKA",
    "AS AMERICAN SAMOA",
    "AZ ARIZONA",
    "AR ARKANSAS",
    "CA CALIFORNIA",
    "CO COLORADO",
    "CT CONNECTICUT",
    "DE DELAWARE",
    "DC DISTRICT OF COLUMBIA",
    "FM FEDERATED STATES OF MICRONESIA",
    "FL FLORIDA",
    "GA GEORGIA",
    "GU GUAM",
    "HI HAWAII",
    "ID IDAHO",
    "IL ILLINOIS",
    "IN INDIANA",
    "IA IOWA",
    "KS KANSAS",
    "KY KENTUCKY",
    "LA LOUISIANA",
    "ME MAINE",
    "MH MARSHALL ISLANDS",
    "MD MARYLAND",
    "MA MASSACHUSETTS",
    "MI MICHIGAN",
    "MN MINNESOTA",
    "MS MISSISSIPPI",
    "MO MISSOURI",
    "MT MONTANA",
    "NE NEBRASKA",
    "NV NEVADA",
    "NH NEW HAMPSHIRE",
    "NJ NEW JERSEY",
    "NM NEW MEXICO",
    "NY NEW YORK",
    "NC NORTH CAROLINA",
    "ND NORTH DAKOTA",
    "MP NORTHERN MARIANA ISLANDS",
    "OH OHIO",
    "OK OKLAHOMA",
    "OR OREGON",
    "PW PALAU",
    "PA PENNSYLVANIA",
    "PR PUERTO RICO",
    "RI RHODE ISLAND",
    "SC SOUTH CAROLINA",
    "SD SOUTH DAKOTA",
    "TN TENNESSEE",
    "TX TEXAS",
    "UT UTAH",
    "VT VERMONT",
    "VI VIRGIN ISLANDS",
    "VA VIRGINIA",
    "WA WASHINGTON",
    "WV WEST VIRGINIA",
    "WI WISCONSIN",
    "WY WYOMING",
    "AA ARMED FORCES AMERICAS",
    "AE ARMED FORCES EUROPE",
    "AP ARMED FORCES PACIFIC",
};

// Looked up by string_view, with no string made for each word.
struct WordHash {
  using is_transparent = void;
  // One hash over string_view serves stored strings and looked-up views alike, so equal text
  // hashes equally. Lookup by view also needs the transparent std::equal_to<> in Table; with
  // either one missing, find would want a std::string.
  size_t operator()(std::string_view word) const { return std::hash<std::string_view>()(word); }
};
using Table = std::unordered_map<std::string, std::string, WordHash, std::equal_to<>>;

// The first word of each row is the standard form; every other word maps to it, and so does
// the first word itself. A word that is the standard form of one row stays itself even
// where another row lists it as a variant ("MDW" is MEADOW's, not MEADOWS').
template <size_t N>
Table WordTable(const char* const (&rows)[N]) {
  Table table;
  // The standard forms of all rows go in before any variant. The emplace in the second pass leaves
  // an existing key alone, so no variant can take over a word that is itself a standard form,
  // whatever the order of the rows.
  for (const char* row : rows) {
    std::string_view text(row);
    std::string standard(text.substr(0, text.find(' ')));
    // The star is a mark for StandardUnitDesignator and must not get into keys or answers: "BSMT*"
    // is stored as BSMT. back() needs a word at the start of the row; an empty one would be
    // undefined behaviour.
    if (standard.back() == '*') standard.pop_back();
    table[standard] = standard;
  }
  for (const char* row : rows) {
    std::string_view text(row);
    size_t blank = text.find(' ');
    std::string standard(text.substr(0, blank));
    if (standard.back() == '*') standard.pop_back();
    // Walks the row from blank to blank. In "AVE AVENUE AV" the first blank is at 3 and the next
    // at 10, so the word starts at 4 and is 10 - 3 - 1 = 6 long: AVENUE. Words must be parted by a
    // single blank, since two in a row would store an empty key.
    while (blank != std::string_view::npos) {
      size_t next = text.find(' ', blank + 1);
      // For the last word next is npos, which makes the length huge; substr cuts it to the end of
      // the row, and blank then becomes npos and ends the loop. Where two rows list the same
      // variant, the earlier row keeps it.
      table.emplace(std::string(text.substr(blank + 1, next - blank - 1)), standard);
      blank = next;
    }
  }
  return table;
}

// Gives back a view of the stored string, not a copy, so the table must outlive the answer and
// must not change under it. The static tables below meet both needs.
std::optional<std::string_view> Look(const Table& table, std::string_view word) {
  auto it = table.find(word);
  if (it == table.end()) return std::nullopt;
  return std::string_view(it->second);
}

}  // namespace

// A word already in its standard form is found too: STREET and ST both give ST. An empty answer
// therefore means that the word is no suffix in the rows, not that it needs no change.
std::optional<std::string_view> StandardSuffix(std::string_view word) {
  static const Table table = WordTable(kSuffixRows);
  return Look(table, word);
}

std::optional<std::string_view> StandardDirectional(std::string_view word) {
  static const Table table = WordTable(kDirectionalRows);
  return Look(table, word);
}

std::optional<UnitDesignator> StandardUnitDesignator(std::string_view word) {
  static const Table table = WordTable(kUnitRows);
  // WordTable drops the star, so the rows are read a second time to collect the designators that
  // carry one. Only the keys matter here; the values are left empty.
  static const Table alone = [] {
    Table standing;
    for (const char* row : kUnitRows) {
      std::string_view text(row);
      std::string_view standard = text.substr(0, text.find(' '));
      if (standard.back() == '*') standing.emplace(standard.substr(0, standard.size() - 1), "");
    }
    return standing;
  }();
  std::optional<std::string_view> standard = Look(table, word);
  if (!standard) return std::nullopt;
  // The flag is looked up by the standard form, not by the word given, so a variant shares its
  // row's mark: BASEMENT becomes BSMT, which stands alone, and gives false, while APARTMENT
  // becomes APT and gives true.
  return UnitDesignator{*standard, !alone.contains(*standard)};
}

std::optional<std::string_view> StateAbbreviation(std::string_view name) {
  // WordTable does not fit here, because it would cut a name at its blanks: NORTH alone would then
  // be a key and give NC, from the first row that has it. The whole name is one key instead, so
  // NORTH DAKOTA finds ND and NORTH finds nothing.
  static const Table table = [] {
    Table names;
    for (const char* row : kStateRows) {
      std::string_view text(row);
      // Rows are cut at fixed places, two letters, one blank, then the name from position 3: "NY
      // NEW YORK" stores both NY and NEW YORK with the value NY. A code of another length would
      // spoil both keys.
      std::string code(text.substr(0, 2));
      names[code] = code;
      names[std::string(text.substr(3))] = code;
    }
    return names;
  }();
  return Look(table, name);
}

}  // namespace labels
