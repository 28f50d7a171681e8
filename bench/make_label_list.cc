// Writes a label file and its counter file for benchmarks, deterministically from a seed:
//   make_label_list FOLDER NNN RECORDS DISTINCT_ZIPS SEED
// makes FOLDER/LAB.NNN with RECORDS records whose zips are drawn from DISTINCT_ZIPS
// different five-digit zips (every one of them used when RECORDS allows), and FOLDER/NNN.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "core/files/label_record.h"
#include "core/files/record_counter.h"

// Builds both files from one seeded generator, so equal arguments give equal bytes with the same
// build. A pool of zips is drawn first, then each record is filled field by field and written at
// once. The counter file comes last and depends only on RECORDS. Bad arguments end the run with 2
// before any file is opened.
int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: make_label_list FOLDER NNN RECORDS DISTINCT_ZIPS SEED\n");
    return 2;
  }
  std::string folder = argv[1];
  std::string number = argv[2];
  long records = std::strtol(argv[3], nullptr, 10);
  long distinct = std::strtol(argv[4], nullptr, 10);
  // Every random choice below draws from this one generator, so adding, removing or reordering a
  // draw changes all later data for a given seed.
  std::mt19937 random(static_cast<unsigned>(std::strtoul(argv[5], nullptr, 10)));
  // The upper limit on RECORDS keeps records + 1 within int16_t for the counter: 32766 gives
  // 32767.
  if (records < 0 || records > 32766 || distinct < 1 || distinct > 99999) {
    std::fprintf(stderr, "make_label_list: RECORDS 0-32766, DISTINCT_ZIPS 1-99999\n");
    return 2;
  }
  std::vector<std::string> zips;
  std::uniform_int_distribution<int> zip_digits(501, 99950);
  for (long i = 0; i < distinct; ++i) {
    char zip[8];
    // The padding keeps leading zeros: a draw of 501 at i = 1 gives 8420, stored as "08420".
    std::snprintf(zip, sizeof zip, "%05d", (zip_digits(random) + static_cast<int>(i) * 7919) % 100000);
    zips.push_back(zip);
  }
  static const char* kLast[] = {"SMITH",  "JOHNSON", "WILLIAMS", "BROWN",     "JONES",
                                "GARCIA", "MILLER",  "DAVIS",    "RODRIGUEZ", "MARTINEZ"};
  static const char* kFirst[] = {"MARY", "JAMES", "PATRICIA", "ROBERT", "JENNIFER", "MICHAEL", "LINDA", "WILLIAM"};
  static const char* kStreet[] = {"MAIN ST", "OAK AVE", "PINE RD", "MAPLE DR", "CEDAR LN", "ELM ST"};
  static const char* kCity[] = {"SPRINGFIELD IL", "RIVERSIDE CA", "FRANKLIN TN",
                                "GREENVILLE SC",  "BRISTOL CT",   "CLINTON IA"};
  FILE* out = std::fopen((folder + "/LAB." + number).c_str(), "wb");
  if (!out) {
    std::perror("make_label_list");
    return 1;
  }
  for (long i = 0; i < records; ++i) {
    labels::LabelRecord record;
    record.set_status(random() % 50 == 0 ? labels::kDeleted : labels::kActive);
    record.SetText(labels::Field::kLastName, kLast[random() % 10]);
    record.SetText(labels::Field::kFirstName, kFirst[random() % 8]);
    record.SetText(labels::Field::kAddress1, std::to_string(random() % 9999 + 1) + " " + kStreet[random() % 6]);
    record.SetText(labels::Field::kAddress2, random() % 4 == 0 ? "APT " + std::to_string(random() % 99 + 1) : "");
    record.SetText(labels::Field::kCityState, kCity[random() % 6]);
    record.Set(labels::Field::kAreaCode, std::to_string(random() % 800 + 200));
    record.Set(labels::Field::kPhoneNumber, std::to_string(random() % 9000000 + 1000000));
    // The first DISTINCT_ZIPS records walk the pool in order; only later ones pick at random.
    record.Set(labels::Field::kZip, zips[i < distinct ? i : random() % distinct]);
    std::fwrite(record.bytes().data(), 1, labels::kRecordLength, out);
  }
  std::fclose(out);
  FILE* counter = std::fopen((folder + "/" + number).c_str(), "wb");
  // The counter holds one more than the number of records, so an empty label file gets 1.
  std::string bytes = labels::EncodeCounterRecord(static_cast<int16_t>(records + 1));
  std::fwrite(bytes.data(), 1, bytes.size(), counter);
  std::fclose(counter);
  return 0;
}
