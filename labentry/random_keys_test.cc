// A long random key sequence into labentry, with the list checked after every transaction
// against a model of what the transaction may change.
#include <gtest/gtest.h>

#include <random>

#include "core/files/record_counter.h"
#include "core/text/number_format.h"
#include "labentry/labentry.h"
#include "labentry/labentry_fixture.h"

namespace labels {
namespace {

using testing::TestPlatform;

// Where() reads this from the cursor and screen, so a change to the form's layout must be carried
// into it, or keys are drawn from the wrong mix.
enum class Wait { kRequest, kRecordNumber, kField };

// Makes up keys as labentry asks for them, and tells where the program waits.
class RandomKeyConsole : public Console {
 public:
  explicit RandomKeyConsole(uint32_t seed) : random_(seed) {}

  void Beep() override {}
  std::optional<Key> ReadKey() override {
    Wait wait = Where();
    // A request is finished once the program waits for the next, so the hook runs here, before a
    // new key can replace last_request_.
    if (wait == Wait::kRequest && on_request_wait_) on_request_wait_();
    if ((poll_++ & 1) == 0) return std::nullopt;  // every other poll finds no key
    Key key = keys_left_ > 0 ? Pick(wait) : WindDown(wait);
    if (keys_left_ > 0) --keys_left_;
    ++keys_sent_;
    // A toggle key leaves last_request_ empty and so unchecked; any other key, stray ones
    // included, is checked at the next request wait.
    if (wait == Wait::kRequest && !ToggleKey(key)) last_request_ = key;
    return key;
  }

  Wait Where() const {
    if (CursorRow() == 4 && CursorColumn() == 9 && screen().At(4, 9).ch == '_') return Wait::kRequest;
    if (CursorRow() == 4 && CursorColumn() == 19) return Wait::kRecordNumber;
    return Wait::kField;
  }

  std::function<void()> on_request_wait_;
  std::optional<Key> last_request_;
  // One budget for all runs of a seed; at 0 WindDown picks the keys.
  long keys_left_ = 0;
  long keys_sent_ = 0;

 private:
  static bool ToggleKey(Key key) { return key.extended && key.code >= kKeyF1 && key.code < kKeyF1 + 4; }

  // Uniform over 0 to n - 1. The C++ standard fixes mt19937's output but not the distribution's,
  // so a seed may give other keys with another library.
  int Roll(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  uint8_t Byte() { return static_cast<uint8_t>(Roll(256)); }

  // A key the program knows nothing of: any byte, or any extended code.
  Key Stray() { return Roll(2) ? Plain(Byte()) : Extended(Byte()); }

  Key Pick(Wait wait) {
    int roll = Roll(100);
    switch (wait) {
      case Wait::kRequest:
        return PickRequest(roll);
      case Wait::kRecordNumber:
        return PickRecordNumber(roll);
      case Wait::kField:
        return PickField(roll);
    }
    return Stray();
  }

  // The keys of each wait, roll of 100 choosing among them.
  Key PickRequest(int roll) {
    static const char kRequests[] = "AaFfCcDd";
    if (roll < 70) return Plain(static_cast<uint8_t>(kRequests[Roll(8)]));
    if (roll < 72) return Plain(Roll(2) ? 'X' : 'x');
    if (roll < 80) return Extended(static_cast<uint8_t>(kKeyF1 + Roll(4)));
    return Stray();
  }
  Key PickRecordNumber(int roll) {
    // The fourth character ends the typing by itself, so a number needs no Enter.
    if (roll < 60) return Plain(static_cast<uint8_t>('0' + Roll(10)));
    if (roll < 75) return Plain(kKeyEnter);
    // These give numbers such as -1, which is refused, and 1.5, which fetches record 2.
    if (roll < 80) return Plain(Roll(2) ? '-' : '.');
    if (roll < 85) return Extended(static_cast<uint8_t>(kKeyF1 + Roll(4)));
    return Stray();
  }
  Key PickField(int roll) {
    if (roll < 40) return Plain(static_cast<uint8_t>(32 + Roll(95)));
    if (roll < 48) return Plain(kKeyEnter);
    if (roll < 56) return Plain(kKeyTab);
    if (roll < 64) return Extended(kKeyLeft);
    if (roll < 72) return Extended(kKeyRight);
    if (roll < 76) return Extended(kKeyUp);
    if (roll < 80) return Extended(static_cast<uint8_t>(kKeyF1 + Roll(4)));
    if (roll < 84) return Plain(static_cast<uint8_t>(128 + Roll(128)));
    return Stray();
  }

  // Keys that bring the program to its end once the budget is spent.
  static Key WindDown(Wait wait) {
    // Enter ends a record number even with nothing typed, and repeated Tabs pass through the
    // fields until the record is stored; the request wait that follows gets the X.
    switch (wait) {
      case Wait::kRequest:
        return Plain('X');
      case Wait::kRecordNumber:
        return Plain(kKeyEnter);
      case Wait::kField:
        return Plain(kKeyTab);
    }
    return Plain('X');
  }

  std::mt19937 random_;
  unsigned long poll_ = 0;
};

// What the list must look like, and the run's own state as far as it shows.
struct ListModel {
  std::string bytes;  // the label file before the transaction
  int next_record = 1;
  bool fetched = false;
  int current_record = 0;
};

// The number shown in the 4 columns from column; 0 when they are blank.
int NumberShown(const Screen& screen, int row, int column) {
  // Columns count from 1 and the string from 0: column 77 reads offsets 76 to 79.
  std::string cell = screen.RowText(row).substr(static_cast<size_t>(column - 1), 4);
  size_t first = cell.find_first_not_of(' ');
  return first == std::string::npos ? 0 : static_cast<int>(LeadingValue(cell.substr(first)));
}

// Checks what the last request did to the list, then takes the list as it is now.
void CheckTransaction(TestPlatform& t, RandomKeyConsole& console, ListModel& model, long& transactions) {
  // Empty at a run's first wait, after a toggle key and on repeated polls of one wait.
  if (!console.last_request_) return;
  Key request = *console.last_request_;
  console.last_request_.reset();
  ++transactions;
  const std::string now = t.drives.ReadAll("B:LAB.000");
  const std::string& before = model.bytes;
  const Screen& screen = console.screen();
  // An extended key with code 65 must not pass for an A.
  char letter = request.extended ? '\0' : static_cast<char>(std::toupper(request.code));
  SCOPED_TRACE(std::string("request ") +
               (request.extended ? "extended " + std::to_string(request.code) : std::string(1, letter)) + " after " +
               std::to_string(console.keys_sent_) + " keys");

  if (letter == 'A') {
    // A failed ASSERT leaves only this function; the run goes on, and the test's loop ends after
    // it.
    ASSERT_EQ(now.size(), before.size() + kRecordLength);
    EXPECT_EQ(now.compare(0, before.size(), before), 0) << "an Add changed an earlier record";
    EXPECT_EQ(now[before.size()], ' ');
    ++model.next_record;
    model.fetched = false;
  } else if (letter == 'C' && model.fetched) {
    ASSERT_EQ(now.size(), before.size());
    size_t at = static_cast<size_t>(model.current_record - 1) * kRecordLength;
    EXPECT_EQ(now.compare(0, at, before, 0, at), 0) << "a Change touched a record before its own";
    // For the last record this offset equals both sizes, and compare then takes two empty tails.
    EXPECT_EQ(now.compare(at + kRecordLength, std::string::npos, before, at + kRecordLength), 0)
        << "a Change touched a record after its own";
    EXPECT_EQ(now[at], ' ');
    // A Change ends the fetch, so a C or D right after it must write nothing. A Delete leaves the
    // fetch in force, and a second D meets the same check.
    model.fetched = false;
  } else if (letter == 'D' && model.fetched) {
    ASSERT_EQ(now.size(), before.size());
    size_t at = static_cast<size_t>(model.current_record - 1) * kRecordLength;
    for (size_t i = 0; i < now.size(); ++i) {
      if (i == at) {
        EXPECT_EQ(now[i], 'D');
      } else if (now[i] != before[i]) {
        ADD_FAILURE() << "a Delete changed byte " << i;
        break;
      }
    }
  } else {
    EXPECT_EQ(now, before) << "a request that writes nothing changed the list";
    if (letter == 'F') {
      std::string word = screen.RowText(13).substr(36, 7);
      if (word == "INVALID") {
        model.fetched = false;
      } else {
        model.fetched = true;
        // The form shows the rounded number, which is also the one read: 1.5 shows 2 and fetches
        // record 2.
        model.current_record = NumberShown(screen, 4, 19);
        ASSERT_GE(model.current_record, 1);
        ASSERT_LT(model.current_record, model.next_record);
        size_t at = static_cast<size_t>(model.current_record - 1) * kRecordLength;
        EXPECT_EQ(word, now[at] == ' ' ? "ACTIVE " : "DELETED");
        // Byte 0 is the status, so the last name starts at byte 1.
        EXPECT_EQ(screen.RowText(6).substr(19, 13), now.substr(at + 1, 13)) << "the form shows another record";
        EXPECT_EQ(screen.RowText(9).substr(67, 5), now.substr(at + 164, 5));
      }
    }
  }
  // Holds after each request: a next_record of 3 means exactly two records and no partial one.
  EXPECT_EQ(now.size(), kRecordLength * static_cast<size_t>(model.next_record - 1));
  EXPECT_EQ(DecodeCounter(t.drives.ReadAll("B:000")), model.next_record) << "the counter on disk lags the Adds";
  EXPECT_EQ(NumberShown(screen, 23, 77), model.next_record - 1);
  model.bytes = now;
}

TEST(RandomKeysTest, ListStaysWholeThroughAStormOfKeys) {
  for (uint32_t seed : {20261223u, 7u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    TestPlatform t;
    RandomKeyConsole console(seed);
    Platform platform{console, t.clock, t.drives, t.printer, t.launcher};
    t.clock.step_ = true;

    ListModel model;
    model.bytes = testing::Bytes({testing::MakeRecord({.last = "ONE"}), testing::MakeRecord({.last = "TWO"})});
    t.drives.WriteAll("B:LAB.000", model.bytes);
    t.drives.WriteAll("B:000", EncodeCounterRecord(3));
    model.next_record = 3;
    long transactions = 0;
    console.on_request_wait_ = [&] { CheckTransaction(t, console, model, transactions); };
    // Even an Add for each key would bring next_record from 3 only to 30003, short of the 32767 at
    // which an Add is refused, a case CheckTransaction does not model.
    console.keys_left_ = 30000;

    int runs = 0;
    // An X among the keys ends a run early; labentry then starts again on the files it left, until
    // the budget is spent.
    while (console.keys_left_ > 0 && !::testing::Test::HasFatalFailure()) {
      ++runs;
      t.launcher = testing::FakeLauncher();
      model.fetched = false;  // a new run starts with nothing fetched
      ASSERT_EQ(RunLabentry(platform, {"B:LAB.000", "LABELS"}), 0);
      ASSERT_EQ(t.launcher.program_, "LABELS");
      // The exit: the Add count survives in the counter.
      console.last_request_.reset();
      // No request wait follows the X, so CheckTransaction never sees it; it is counted and
      // checked here.
      ++transactions;
      std::string now = t.drives.ReadAll("B:LAB.000");
      EXPECT_EQ(now, model.bytes);
      EXPECT_EQ(DecodeCounter(t.drives.ReadAll("B:000")), model.next_record);
      if (::testing::Test::HasFailure()) break;
    }
    // These floors keep the test from passing on a storm that did little: next_record above 100
    // means at least 98 Adds.
    EXPECT_GT(runs, 1);
    EXPECT_GT(transactions, 1000);
    EXPECT_GT(model.next_record, 100);
    std::cout << "seed " << seed << ": " << console.keys_sent_ << " keys, " << runs << " runs, " << transactions
              << " transactions, " << model.next_record - 1 << " records\n";
  }
}

}  // namespace
}  // namespace labels
