/*
 * Both methods look at the clock on each call but convert it again only when the second differs
 * from the cached one.
 */
#include "host/local_clock.h"

#include <ctime>

namespace labels {
namespace {

std::string Format(const char* format, std::time_t now = std::time(nullptr)) {
  std::tm local{};
  localtime_r(&now, &local);
  // Ten date characters and the ending null fit, as in 03-07-2025.
  char text[16];
  std::strftime(text, sizeof text, format, &local);
  return text;
}

}  // namespace

std::string LocalClock::Date() {
  std::time_t now = std::time(nullptr);
  if (now != date_second_) {
    date_ = Format("%m-%d-%Y", now);
    date_second_ = now;
  }
  return date_;
}
std::string LocalClock::Time() {
  std::time_t now = std::time(nullptr);
  if (now != time_second_) {
    time_ = Format("%H:%M:%S", now);
    time_second_ = now;
  }
  return time_;
}

}  // namespace labels
