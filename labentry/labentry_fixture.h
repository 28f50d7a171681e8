// Test support: labentry run against the fakes on the list B:LAB.000.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/label_record.h"
#include "core/files/record_counter.h"
#include "core/ports/failure.h"
#include "labentry/labentry.h"
#include "testing/key_script.h"
#include "testing/label_list.h"
#include "testing/test_platform.h"

namespace labels::testing {

class LabentryTest : public ::testing::Test {
 protected:
  static constexpr const char* kList = "B:LAB.000";
  static constexpr const char* kCounter = "B:000";

  // The list's records, and its counter (by default the one that matches them).
  void WriteList(const std::vector<LabelRecord>& records, std::optional<int> counter = std::nullopt) {
    t.drives.WriteAll(kList, Bytes(records));
    int value = counter.value_or(static_cast<int>(records.size()) + 1);
    t.drives.WriteAll(kCounter, EncodeCounterRecord(static_cast<int16_t>(value)));
  }

  // Runs labentry on the list with the keys; a Failure it reports is rethrown.
  int Run(std::string_view keys) {
    t.console.Keys(keys);
    return RunLabentry(t.platform, {kList, "LABELS"});
  }
  // Runs labentry expecting its error report; returns the failure's code.
  int RunToFailure(std::string_view keys) {
    try {
      Run(keys);
    } catch (const Failure& failure) {
      return failure.code();
    }
    ADD_FAILURE() << "labentry ended without a failure";
    return 0;
  }

  std::string List() const { return t.drives.ReadAll(kList); }
  std::string Counter() const { return t.drives.ReadAll(kCounter); }
  int16_t CounterValue() const { return DecodeCounter(Counter()); }
  std::string Record(int n) const { return List().substr(static_cast<size_t>(n - 1) * kRecordLength, kRecordLength); }
  std::string Row(int row) const { return t.console.Row(row); }
  // Row text from column to column (inclusive), trailing blanks kept.
  std::string Cols(int row, int from, int to) const {
    return t.console.screen().RowText(row).substr(static_cast<size_t>(from - 1), static_cast<size_t>(to - from + 1));
  }
  // Runs check when the program next waits for a key.
  void Then(std::function<void()> check) { t.console.Then(std::move(check)); }
  void Keys(std::string_view keys) { t.console.Keys(keys); }

  TestPlatform t;
};

}  // namespace labels::testing
