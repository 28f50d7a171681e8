// The clock port. Abstract so tests can fix the time (FakeClock in common/testing). The real
// implementation is LocalClock.
#pragma once

#include <ctime>
#include <string>

namespace labels {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::string Date() = 0;  // "MM-DD-YYYY"
  virtual std::string Time() = 0;  // "HH:MM:SS"
};

// The host's local time. The time of day is formatted once a second: a program that asks
// for it at every row it prints pays a look at the clock, not a conversion.
class LocalClock : public Clock {
 public:
  std::string Date() override;
  std::string Time() override;

 private:
  std::time_t time_second_ = -1;
  std::string time_;
};

}  // namespace labels
