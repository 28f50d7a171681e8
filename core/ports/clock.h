// The clock port. Abstract so tests can fix the time (FakeClock in testing/). The real
// implementation is LocalClock (host/local_clock.h).
#pragma once

#include <string>

namespace labels {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::string Date() = 0;  // "MM-DD-YYYY"
  virtual std::string Time() = 0;  // "HH:MM:SS"
};

}  // namespace labels
