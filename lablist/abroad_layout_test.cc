#include "lablist/abroad_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/files/list_entry.h"

namespace labels {
namespace {

struct Case {
  std::string_view code;
  AbroadAddress address;
  std::string address1, address2;
  std::vector<std::string> notes;
};

std::vector<std::string> NotesOf(const AbroadLines& laid) {
  std::vector<std::string> notes;
  for (const AbroadLines::Note& note : laid.notes) notes.push_back(note.text);
  return notes;
}

// One row a format family, each with a postcode of the data's own examples.
TEST(AbroadLayout, LaysOutEachFormatFamilyAndReadsItBack) {
  const std::vector<Case> cases = {
      {"DE", {{"Musterstraße 12"}, "Oldenburg", "", "26133"}, "Musterstraße 12", "26133 OLDENBURG", {}},
      {"AT", {{"Stephansplatz 1"}, "Wien", "", "1010"}, "Stephansplatz 1", "1010 WIEN", {}},
      {"CH", {{"Bahnhofstrasse 3"}, "Bettlach", "", "2544"}, "Bahnhofstrasse 3", "CH-2544 Bettlach", {}},
      {"FR", {{"2 rue de la Gare"}, "Mios", "", "33380"}, "2 rue de la Gare", "33380 MIOS", {}},
      {"IT", {{"Via Roma 5"}, "Roma", "RM", "00144"}, "Via Roma 5", "00144 ROMA RM", {}},
      {"ES", {{"Calle Mayor 1"}, "Madrid", "Madrid", "28039"}, "Calle Mayor 1", "28039 MADRID MADRID", {}},
      {"NL", {{"Damrak 1"}, "Amsterdam", "", "1234 ab"}, "Damrak 1", "1234 AB AMSTERDAM", {}},
      {"BE", {{"Rue Neuve 7"}, "Liège", "", "4000"}, "Rue Neuve 7", "4000 LIèGE", {}},
      {"DK", {{"Vesterbrogade 3"}, "Skanderborg", "", "8660"}, "Vesterbrogade 3", "8660 SKANDERBORG", {}},
      {"SE", {{"Drottninggatan 2"}, "Stockholm", "", "11455"}, "Drottninggatan 2", "SE-11455 STOCKHOLM", {}},
      {"NO", {{"Karl Johans gate 1"}, "Oslo", "", "0025"}, "Karl Johans gate 1", "0025 OSLO", {}},
      {"FI", {{"Mannerheimintie 4"}, "Helsinki", "", "00550"}, "Mannerheimintie 4", "FI-00550 HELSINKI", {}},
      // The city and the postcode on lines of their own, joined.
      {"GB", {{"221B Baker Street"}, "London", "", "ec1y 8sy"}, "221B Baker Street", "LONDON, EC1Y 8SY", {}},
      {"IE",
       {{"1 Main Street"}, "Dublin", "Co. Dublin", "A65 F4E2"},
       "1 Main Street",
       "DUBLIN, Co. Dublin A65 F4E2",
       {}},
      // Canada writes every field in capitals.
      {"CA",
       {{"1200 Rue Sainte-Catherine"}, "Montréal", "QC", "H3Z 2Y7"},
       "1200 RUE SAINTE-CATHERINE",
       "MONTR\u00c9AL QC H3Z 2Y7",
       {}},
      {"AU", {{"1 Miller St"}, "North Sydney", "NSW", "2060"}, "1 Miller St", "NORTH SYDNEY NSW 2060", {}},
      {"NZ", {{"1 Lambton Quay"}, "Wellington", "", "6001"}, "1 Lambton Quay", "WELLINGTON 6001", {}},
      // Japan in Latin: the ward or city after the street, in the street or apart.
      {"JP",
       {{"4-2-8 Shibakoen, Minato-ku"}, "", "Tokyo", "154-0023"},
       "4-2-8 Shibakoen, Minato-ku, TOKYO",
       "154-0023",
       {}},
      {"JP",
       {{"4-2-8 Shibakoen"}, "Minato-ku", "Tokyo", "154-0023"},
       "4-2-8 Shibakoen, Minato-ku, TOKYO",
       "154-0023",
       {}},
      {"JP", {{"1-1 Chiyoda"}, "Chiyoda-ku", "", "100-8111"}, "1-1 Chiyoda, Chiyoda-ku", "100-8111", {}},
      {"BR", {{"Rua Chile 1"}, "Salvador", "BA", "40301-110"}, "Rua Chile 1", "SALVADOR-BA, 40301-110", {}},
      {"MX",
       {{"Av. Juárez 10"}, "Ciudad de México", "CDMX", "02860"},
       "Av. Juárez 10",
       "02860 CIUDAD DE M\u00c9XICO, CDMX",
       {}},
      {"IN", {{"12 Janpath"}, "New Delhi", "Delhi", "110034"}, "12 Janpath", "NEW DELHI 110034, Delhi", {}},
      // Where the lines after the first do not fit one line, the first that fits splits them.
      {"IN",
       {{"12 MG Road"}, "Thiruvananthapuram", "Kerala State Capital Region", "695001"},
       "12 MG Road, THIRUVANANTHAPURAM 695001",
       "Kerala State Capital Region",
       {}},
      // What the format leaves out, and a postcode that is not the country's, are noted.
      {"DE",
       {{"Musterstraße 12", "Hinterhaus"}, "Berlin", "Berlin", "1011"},
       "Musterstraße 12, Hinterhaus",
       "1011 BERLIN",
       {"region: \"Berlin\" left out: the post of GERMANY does not write it",
        "postcode: \"1011\" is not one of GERMANY (such as 26133)"}},
      // Text around an empty field goes with it.
      {"CH", {{"Bahnhofstrasse 3"}, "Bettlach", "", ""}, "Bahnhofstrasse 3", "Bettlach", {}},
      {"US", {{"1 Main St"}, "Boston", "", "02134"}, "1 Main St", "BOSTON 02134", {}},
      {"GG", {{"1 High St"}, "St Peter Port", "", "GY1 1AA"}, "1 High St", "ST PETER PORT, GUERNSEY, GY1 1AA", {}},
  };
  for (const Case& c : cases) {
    const CountryFormat* country = FindCountry(c.code);
    ASSERT_NE(country, nullptr) << c.code;
    AbroadLines laid = LayOutAbroad(*country, c.address);
    EXPECT_EQ(laid.address1, c.address1) << c.code;
    EXPECT_EQ(laid.address2, c.address2) << c.code;
    EXPECT_EQ(laid.country, country->name);
    EXPECT_EQ(NotesOf(laid), c.notes) << c.code;
    std::optional<AbroadAddress> read = ReadAbroadLines(*country, laid.address1, laid.address2);
    ASSERT_TRUE(read) << c.code;
    AbroadLines again = LayOutAbroad(*country, *read);
    EXPECT_EQ(again.address1, laid.address1) << c.code;
    EXPECT_EQ(again.address2, laid.address2) << c.code;
  }
}

// The fields read back are the ones laid out, not merely some that lay out the same.
TEST(AbroadLayout, ReadsBackTheFieldsThemselves) {
  const struct {
    std::string_view code;
    std::string address1, address2;
    AbroadAddress fields;
  } cases[] = {
      {"AU", "1 Todd St", "ALICE SPRINGS NT 0870", {{"1 Todd St"}, "ALICE SPRINGS", "NT", "0870"}},
      {"CA", "1 RUE X", "MONTREAL QC H3Z 2Y7", {{"1 RUE X"}, "MONTREAL", "QC", "H3Z 2Y7"}},
      {"NL", "Damrak 1", "1234 AB AMSTERDAM", {{"Damrak 1"}, "AMSTERDAM", "", "1234 AB"}},
      {"GB", "1 Rd", "LONDON, NW1 6XE", {{"1 Rd"}, "LONDON", "", "NW1 6XE"}},
      // "%Z %C %S": a city rather than a region where there is one word.
      {"ES", "Calle Mayor 1", "28039 MADRID", {{"Calle Mayor 1"}, "MADRID", "", "28039"}},
      {"ES", "Calle Mayor 1", "28039 MADRID MADRID", {{"Calle Mayor 1"}, "MADRID", "MADRID", "28039"}},
      // A line the format cannot give reads as the city, which writes it as it is.
      {"DE", "Musterstraße 12", "BERLIN 10115", {{"Musterstraße 12"}, "BERLIN 10115", "", ""}},
      {"DE", "", "", {{}, "", "", ""}},
      // Before a comma the street takes all it can, the city the last part.
      {"JP",
       "4-2-8 Shibakoen, Flat 2, Minato-ku, TOKYO",
       "105-0011",
       {{"4-2-8 Shibakoen, Flat 2"}, "Minato-ku", "TOKYO", "105-0011"}},
      {"JP", "1-1 Chiyoda, Chiyoda-ku", "100-8111", {{"1-1 Chiyoda"}, "Chiyoda-ku", "", "100-8111"}},
      // Where regions are written in capitals and cities not, a line in capitals is a region.
      {"JP", "9518 Pier Rd, TOKYO", "154-0023", {{"9518 Pier Rd"}, "", "TOKYO", "154-0023"}},
      {"HK", "2 Nathan Rd", "KOWLOON", {{"2 Nathan Rd"}, "", "KOWLOON", ""}},
      {"HK", "2 Des Voeux Rd", "Central", {{"2 Des Voeux Rd"}, "Central", "", ""}},
      {"CN", "1 Harbour Rd", "Qingdao, 266033", {{"1 Harbour Rd"}, "Qingdao", "", "266033"}},
  };
  for (const auto& c : cases) {
    AbroadAddress read = ReadAbroadLines(*FindCountry(c.code), c.address1, c.address2).value();
    EXPECT_EQ(read.street, c.fields.street) << c.code;
    EXPECT_EQ(read.city, c.fields.city) << c.code;
    EXPECT_EQ(read.region, c.fields.region) << c.code;
    EXPECT_EQ(read.postcode, c.fields.postcode) << c.code;
  }
}

// For every country of the table, an address of its first example postcode reads back into
// fields that lay out as the same lines.
TEST(AbroadLayout, ReadsBackEveryCountrysLayout) {
  for (const CountryFormat& country : CountryFormats()) {
    std::string postcode(country.examples.substr(0, country.examples.find(',')));
    AbroadAddress address{{"10 Harbour Road", "Flat 2"}, "Port Town", "North Region", postcode};
    AbroadLines laid = LayOutAbroad(country, address);
    std::optional<AbroadAddress> read = ReadAbroadLines(country, laid.address1, laid.address2);
    ASSERT_TRUE(read) << country.code;
    AbroadLines again = LayOutAbroad(country, *read);
    EXPECT_EQ(again.address1, laid.address1) << country.code;
    EXPECT_EQ(again.address2, laid.address2) << country.code;
    EXPECT_FALSE(read->street.empty()) << country.code;
  }
}

}  // namespace
}  // namespace labels
