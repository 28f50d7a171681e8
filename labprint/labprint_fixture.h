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

#include "core/files/label_file_reader.h"
#include "core/jobs/print_loop.h"
#include "testing/host_files.h"
#include "testing/label_list.h"
#include "testing/test_platform.h"

namespace labels::testing {

inline std::vector<LabelRecord> FixtureRecords() {
  return {
      MakeRecord(
          {.last = "SMITH", .first = "MARY", .address1 = "12 OAK ST", .city_state = "SPRINGFIELD IL", .zip = "62704"}),
      MakeRecord(
          {.last = "JONES", .first = "ROBERT", .address2 = "PO BOX 9", .city_state = "BRISTOL CT", .zip = "06010"}),
      MakeRecord({.last = "BROWN", .first = "LINDA", .city_state = "CLINTON IA", .zip = "52732"}),
      MakeRecord({.last = "DAVIS",
                  .first = "JAMES",
                  .address1 = "1 MAIN ST",
                  .city_state = "NEW YORK NY",
                  .zip = "10001",
                  .status = 'D'}),
      MakeRecord({.last = "MILLER",
                  .first = "ANN",
                  .address1 = "2 MAIN ST",
                  .city_state = "NEW YORK NY",
                  .zip = "10001",
                  .status = 'd'}),
      MakeRecord({.last = "GARCIA",
                  .first = "PATRICIA",
                  .address1 = "9 ELM ST",
                  .address2 = "SUITE 4",
                  .city_state = "BEVERLY HILLS CA",
                  .zip = "90210"}),
      MakeRecord({.last = "LEE", .first = "TOM", .address1 = "5 PINE RD", .city_state = "HARTFORD CT", .zip = "0601 "}),
  };
}

// A print run of records from position current to last: they become the list B:LAB.000 on
// the fakes' drives, which the run reads as labprint's does.
inline void RunPrintLoopOn(TestPlatform& fakes, const std::vector<LabelRecord>& records, const std::string& definition,
                           const KeyList* key_list, int64_t current, int64_t last) {
  WriteLabelList(fakes.drives, "000", records);
  LabelFileReader file = LabelFileReader::OpenForUse(fakes.drives, "B:LAB.000");
  PrintRun run{definition, key_list, current, last, "B:LAB.000", &file};
  RunPrintLoop(fakes.platform, run);
}

inline const std::vector<int32_t> kFixtureZipOrder = {7, 2, 4, 5, 3, 1, 6};

inline std::string ExpectedStream(const std::string& name) {
  return ReadTestData(std::string(LABPRINT_TESTDATA) + "/" + name);
}

}  // namespace labels::testing
