// The clock port's real side: the host's local time. The date and the time of day are
// formatted once a second: a program that asks for them at every row or page it prints pays a
// look at the clock, not a conversion.
#pragma once

#include <ctime>
#include <string>

#include "core/ports/clock.h"

namespace labels {

class LocalClock : public Clock {
 public:
  std::string Date() override;
  std::string Time() override;

 private:
  std::time_t date_second_ = -1;
  std::string date_;
  std::time_t time_second_ = -1;
  std::string time_;
};

}  // namespace labels
