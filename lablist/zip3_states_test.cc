/*
 * Checks the prefix table and the state codes through tables of inputs and expected answers, each
 * failure printing the input it came from.
 */
#include "lablist/zip3_states.h"

#include <gtest/gtest.h>

namespace labels {
namespace {

TEST(Zip3StatesTest, ZipsAgainstTheirStates) {
  // "06390" fits both states of its prefix. The last two zips show that only three digits are
  // needed, and that letters pass unjudged.
  struct Case {
    const char* zip;
    const char* state;
    bool fits;
  } cases[] = {
      {"62704", "IL", true},  {"62704", "MO", false}, {"02139", "MA", true}, {"02139", "RI", false},
      {"00501", "NY", true},  {"06390", "NY", true},  {"06390", "CT", true}, {"88510", "TX", true},
      {"88510", "NM", false}, {"96910", "GU", true},  {"99501", "AK", true}, {"20500", "DC", true},
      {"09001", "AE", true},  {"00100", "NY", true},  // 001 belongs to no state: nothing to say
      {"6270", "IL", true},   {"ABCDE", "IL", true},
  };
  for (const Case& c : cases) EXPECT_EQ(ZipFitsState(c.zip, c.state), c.fits) << c.zip << " " << c.state;
}

TEST(Zip3StatesTest, StateCodes) {
  for (const char* code : {"IL", "DC", "PR", "AE", "WY"}) EXPECT_TRUE(IsStateCode(code)) << code;
  for (const char* code : {"ZH", "QC", "il", "I", "ILL", ""}) EXPECT_FALSE(IsStateCode(code)) << code;
  // "Dover de " covers a trailing blank and lower case together; a lone "IL" is taken for a city
  // without a state.
  for (auto [line, state] : std::initializer_list<std::pair<const char*, const char*>>{
           {"SPRINGFIELD, IL", "IL"}, {"Dover de ", "DE"}, {"ZURICH, ZH", ""}, {"DOVER", ""}, {"IL", ""}, {"", ""}})
    EXPECT_EQ(StateOfCityState(line), state) << line;
}

}  // namespace
}  // namespace labels
