#include "core/postal/address_standard.h"

#include <gtest/gtest.h>

#include "core/postal/postal_tables.h"

namespace labels {
namespace {

TEST(AddressStandardTest, DeliveryLines) {
  struct Case {
    const char* typed;
    const char* standard;
  } cases[] = {
      // suffixes: the primary name and the common abbreviations of C1
      {"123 Main Street", "123 MAIN ST"},
      {"9 Elm Avenu", "9 ELM AVE"},
      {"40 Harbor Crt", "40 HARBOR CT"},
      {"5 Meadow Mdw", "5 MEADOW MDW"},
      {"17 Oak Boulv.", "17 OAK BLVD"},
      // two suffix words: only the last is the suffix
      {"12 Park Avenue", "12 PARK AVE"},
      {"456 Court Street", "456 COURT ST"},
      {"8 Lake Shore Drive", "8 LAKE SHORE DR"},
      {"31 Court Court", "31 COURT CT"},
      // directionals, and a directional that is the street's name
      {"123 North Main Street", "123 N MAIN ST"},
      {"123 N. Main St.", "123 N MAIN ST"},
      {"123 NORTH ST", "123 NORTH ST"},
      {"77 South West Street", "77 S WEST ST"},
      {"500 Main Street Northwest", "500 MAIN ST NW"},
      {"61 Northeast Broad", "61 NE BROAD"},
      {"2 North", "2 NORTH"},
      // SAINT abbreviated as ST before the name is no suffix
      {"123 St James Place", "123 ST JAMES PL"},
      {"4 St. Marks Pl.", "4 ST MARKS PL"},
      // secondary unit designators of C2
      {"123 Main Street Apartment 4", "123 MAIN ST APT 4"},
      {"123 Main St., Apt. 4B", "123 MAIN ST APT 4B"},
      {"123 Main St #4", "123 MAIN ST # 4"},
      {"1 Tower Plaza Suite 200", "1 TOWER PLZ STE 200"},
      {"Suite 200", "STE 200"},
      {"Building C", "BLDG C"},
      {"9 Mill Road Rear", "9 MILL RD REAR"},
      {"9 Mill Road Front", "9 MILL RD FRNT"},
      {"10 Front Street", "10 FRONT ST"},
      {"100 Unit Street", "100 UNIT ST"},
      // numbers: fractions and hyphenated house numbers keep their punctuation
      {"123 1/2 Elm St.", "123 1/2 ELM ST"},
      {"123-45 Queens Blvd.", "123-45 QUEENS BLVD"},
      // boxes and routes
      {"P.O. Box 123", "PO BOX 123"},
      {"Post Office Box 9", "PO BOX 9"},
      {"Rural Route 2 Box 15", "RR 2 BOX 15"},
      // no delivery line: upper case and the punctuation rule, words kept
      {"Acme Park Corp.", "ACME PARK CORP"},
      {"c/o Jones, Court Street Office", "C O JONES COURT STREET OFFICE"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(StandardAddressLine(c.typed), c.standard) << c.typed;
}

TEST(AddressStandardTest, CityLines) {
  struct Case {
    const char* typed;
    const char* standard;
  } cases[] = {
      {"Springfield, IL", "SPRINGFIELD IL"},
      {"Springfield, Illinois", "SPRINGFIELD IL"},
      {"Hartford, Connecticut", "HARTFORD CT"},
      {"HARTFORD CT", "HARTFORD CT"},  // CT the state, not COURT
      {"Hartford Connecticut", "HARTFORD CT"},
      {"New York, New York", "NEW YORK NY"},
      {"New York New York", "NEW YORK NY"},
      {"Charleston West Virginia", "CHARLESTON WV"},
      {"Virginia Beach, VA 23451-1234", "VIRGINIA BEACH VA 23451-1234"},
      {"St. Louis, Mo.", "ST LOUIS MO"},
      {"Washington, D.C.", "WASHINGTON DC"},
      {"Washington", "WASHINGTON"},  // a city alone stays a city
      {"Virginia Beach", "VIRGINIA BEACH"},
      {"Zurich, ZH", "ZURICH ZH"},  // no state of the table: left as it is
  };
  for (const Case& c : cases) EXPECT_EQ(StandardCityLine(c.typed), c.standard) << c.typed;
}

TEST(AddressStandardTest, OneAddressWrittenManyWaysHasOneKey) {
  auto key = [](const char* line1, const char* line2) {
    return AddressKeyOf({.address_1 = line1, .address_2 = line2, .zip = "62704"}, StandardAddressForms());
  };
  std::string one = key("123 North Main Street Apt 4", "");
  EXPECT_EQ(one, "123 n main st # 4 \n62704");
  for (auto [line1, line2] : {std::pair{"123 N MAIN ST #4", ""},
                              {"123 N. Main St., Apartment 4", ""},
                              {"123 N Main St", "Unit 4"},
                              {"123 NORTH MAIN ST", "# 4"},
                              {"123 North Main Street #4", ""}}) {
    EXPECT_EQ(key(line1, line2), one) << line1;
  }
  EXPECT_EQ(key("12 Park Avenue South", ""), key("12 PARK AVE S", ""));  // S is South, no unit
  EXPECT_NE(key("125 N Main St", "Apt 4"), one);
  EXPECT_NE(key("123 N Main St", "Apt 5"), one);
  EXPECT_NE(key("123 Main St", "Apt 4"), one);
}

TEST(PostalTablesTest, StandardsWinOverVariantsOfOtherRows) {
  EXPECT_EQ(StandardSuffix("MDW"), "MDW");  // MEADOW's standard, also listed under MEADOWS
  EXPECT_EQ(StandardSuffix("MEADOWS"), "MDWS");
  EXPECT_EQ(StandardSuffix("PARKWAYS"), "PKWY");
  EXPECT_EQ(StandardSuffix("MAIN"), std::nullopt);
  EXPECT_EQ(StandardUnitDesignator("BASEMENT")->standard, "BSMT");
  EXPECT_FALSE(StandardUnitDesignator("BSMT")->needs_range);
  EXPECT_TRUE(StandardUnitDesignator("SUITE")->needs_range);
  EXPECT_EQ(StateAbbreviation("NORTHERN MARIANA ISLANDS"), "MP");
  EXPECT_EQ(StateAbbreviation("AE"), "AE");
}

}  // namespace
}  // namespace labels
