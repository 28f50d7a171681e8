// The clock port's real side: the host's local time.
#pragma once

#include <string>

#include "common/clock.h"

namespace labels {

class LocalClock : public Clock {
 public:
  std::string Date() override;
  std::string Time() override;
};

}  // namespace labels
