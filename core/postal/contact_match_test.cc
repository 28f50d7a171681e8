/*
 * Checks which contacts count as one person at one address. Contacts that differ from a base
 * contact in one respect are compared by their whole keys, first with the plain address forms and
 * then with a small street form plugged in. A record's address key made from its bytes is held
 * against the key made by way of its Contact, and the index is checked for the number it gives
 * back on a repeat.
 */
#include "core/postal/contact_match.h"

#include <gtest/gtest.h>

namespace labels {
namespace {

// The texts stand in Contact's field order: last, first, address 1, address 2, city state, zip.
// The accents, the points and the unit on its own line give the cases below something to fold
// away.
Contact Ann() { return {"García", "Ana María", "12 Elm St.", "Apt 4", "Springfield, IL", "62704"}; }

TEST(ContactMatchTest, TheSamePersonAtTheSameAddressInOtherWritings) {
  struct Case {
    const char* what;
    Contact other;
    bool same;
  };
  const Case kCases[] = {
      {"case, accents, punctuation", {"GARCIA", "ANA-MARIA", "12 ELM ST", "APT. 4", "SPRINGFIELD IL", "62704"}, true},
      {"unit on the street line", {"Garcia", "Ana Maria", "12 Elm St Apt 4", "", "Springfield, IL", "62704"}, true},
      {"city written otherwise", {"Garcia", "Ana Maria", "12 Elm St", "Apt 4", "Springfield, Illinois", "62704"}, true},
      {"spouse at the address", {"Garcia", "Luis", "12 Elm St", "Apt 4", "Springfield, IL", "62704"}, false},
      {"other number", {"Garcia", "Ana Maria", "14 Elm St", "Apt 4", "Springfield, IL", "62704"}, false},
      {"other zip", {"Garcia", "Ana Maria", "12 Elm St", "Apt 4", "Springfield, IL", "62701"}, false},
      {"other unit", {"Garcia", "Ana Maria", "12 Elm St", "Apt 5", "Springfield, IL", "62704"}, false},
      {"first and last swapped", {"Ana Maria", "Garcia", "12 Elm St", "Apt 4", "Springfield, IL", "62704"}, false},
  };
  // The default plain forms are in use, so a match here comes from folding and joining alone; that
  // is why the equal cases all write "St" and "Apt" as Ann() does.
  for (const Case& c : kCases) EXPECT_EQ(KeyOf(Ann()) == KeyOf(c.other), c.same) << c.what;
}

TEST(ContactMatchTest, WithoutAZipTheCityLineCounts) {
  Contact montreal = {"Tremblay", "Luc", "1200 Rue Sainte-Catherine", "MONTREAL QC H3G 1A1", "CANADA", ""};
  Contact toronto = montreal;
  // Address 2 stays the Montreal line; the country alone differs, so the keys can part on nothing
  // else.
  toronto.city_state = "FRANCE";
  EXPECT_EQ(KeyOf(montreal), KeyOf(montreal));
  EXPECT_FALSE(KeyOf(montreal) == KeyOf(toronto));
}

// Street forms plug in: here "street" and "st" become one word.
class StreetSuffix : public AddressForms {
 public:
  // The words arrive folded to lower case, so comparing with "street" is enough.
  void Standardize(std::vector<std::string>& words) const override {
    for (std::string& word : words) {
      if (word == "street") word = "st";
    }
  }
};

TEST(ContactMatchTest, AddressFormsMakeStreetWritingsEqual) {
  Contact street = Ann();
  street.address_1 = "12 Elm Street";
  EXPECT_FALSE(KeyOf(street) == KeyOf(Ann()));
  StreetSuffix forms;
  EXPECT_EQ(KeyOf(street, forms), KeyOf(Ann(), forms));
}

TEST(ContactMatchTest, ARecordsKeyFromItsBytesIsItsContactsKey) {
  struct Case {
    const char* address_1;
    const char* address_2;
    const char* city_state;
    const char* zip;
  };
  // Literals are split after some escapes because a hex escape takes every hex digit that follows:
  // "\x90AL" would read the A as part of the number.
  const Case kCases[] = {
      {"12 ELM STREET", "APT 4", "SPRINGFIELD, IL", "62704"},
      {"12 RUE DE L'\x90GLISE", "", "SPRINGFIELD, IL", ""},             // É, and no zip: the city line counts
      {"12\x01MAIN\x7FST \xB3 4", "\xE1", "SPRINGFIELD, IL", "62704"},  // control glyphs, a box line, ß
      {"1200 RUE SAINTE-CATHERINE",
       "MONTR\x90"
       "AL QC H3G 1A1",
       "CANADA", ""},  // abroad
      {"8 RUE DU PORT", "",
       "S\x82"
       "TE, FRANCE",
       ""},  // é in the city line
      {"", "", "", ""},
  };
  StreetSuffix forms;
  for (const Case& c : kCases) {
    LabelRecord record;
    record.SetText(Field::kAddress1, c.address_1);
    record.SetText(Field::kAddress2, c.address_2);
    record.SetText(Field::kCityState, c.city_state);
    record.Set(Field::kZip, c.zip);
    EXPECT_EQ(AddressKeyOf(record, forms), AddressKeyOf(ContactOf(record), forms)) << c.address_1;
  }
}

TEST(ContactMatchTest, TheIndexNamesTheFirstOfEachContact) {
  ContactIndex index;
  EXPECT_EQ(index.FindOrAdd(Ann(), 3), std::nullopt);
  Contact spouse = Ann();
  spouse.first = "Luis";
  EXPECT_EQ(index.FindOrAdd(spouse, 4), std::nullopt);
  Contact again = Ann();
  again.last = "GARCIA";
  // The repeat gets the first number, 3, and its own 9 is not kept.
  EXPECT_EQ(index.FindOrAdd(again, 9), 3);
  EXPECT_EQ(index.FindOrAdd(spouse, 10), 4);
}

}  // namespace
}  // namespace labels
