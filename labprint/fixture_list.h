// The small label list the labprint tests print, and the expected printer streams beside
// the tests (testdata/*.prn).
//
//   record  name              addresses             zip     status
//        1  MARY SMITH        address 2 empty       62704
//        2  ROBERT JONES      address 1 empty       06010
//        3  LINDA BROWN       both empty            52732
//        4  JAMES DAVIS                             10001   D
//        5  ANN MILLER                              10001   d
//        6  PATRICIA GARCIA   both given            90210
//        7  TOM LEE           address 2 empty       "0601 "
//
// Its zip order is 7, 2, 4, 5, 3, 1, 6.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/testing/label_list.h"

namespace labels::testing {

inline std::vector<LabelRecord> FixtureRecords() {
  return {
      MakeRecord({"SMITH", "MARY", "12 OAK ST", "", "SPRINGFIELD IL", "62704"}),
      MakeRecord({"JONES", "ROBERT", "", "PO BOX 9", "BRISTOL CT", "06010"}),
      MakeRecord({"BROWN", "LINDA", "", "", "CLINTON IA", "52732"}),
      MakeRecord({"DAVIS", "JAMES", "1 MAIN ST", "", "NEW YORK NY", "10001", 'D'}),
      MakeRecord({"MILLER", "ANN", "2 MAIN ST", "", "NEW YORK NY", "10001", 'd'}),
      MakeRecord({"GARCIA", "PATRICIA", "9 ELM ST", "SUITE 4", "BEVERLY HILLS CA", "90210"}),
      MakeRecord({"LEE", "TOM", "5 PINE RD", "", "HARTFORD CT", "0601 "}),
  };
}

inline const std::vector<int32_t> kFixtureZipOrder = {7, 2, 4, 5, 3, 1, 6};

inline std::string ExpectedStream(const std::string& name) {
  std::ifstream in(std::string(LABPRINT_TESTDATA) + "/" + name, std::ios::binary);
  if (!in) throw std::runtime_error("missing test data " + name);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace labels::testing
