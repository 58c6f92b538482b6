/*
 * Reads the wall clock as whole seconds and splits a duration into units by division and
 * remainder.
 */
#include "core/base/HandlerTime.h"

#include <fmt/format.h>

#include <chrono>

namespace cg {

std::int64_t HandlerTime::getNowTime() {
  using namespace std::chrono;
  return floor<seconds>(system_clock::now()).time_since_epoch().count();
}

std::string HandlerTime::Time2StrDHMS(std::int64_t timestamp) {
  if (timestamp < 0) timestamp = 0;
  const std::int64_t days = timestamp / daySeconds;
  const std::int64_t rest = timestamp % daySeconds;
  const std::int64_t hours = rest / hourSeconds;
  const std::int64_t minutes = rest % hourSeconds / minuteSeconds;
  const std::int64_t seconds = rest % minuteSeconds;
  // The largest unit that is not zero picks the form: 3700 splits into 0, 1, 1, 40 and gives
  // "1:1:40"; 90061 gives "1:1:1:1".
  if (timestamp < daySeconds && rest < hourSeconds) return fmt::format("{0}:{1}", minutes, seconds);
  if (timestamp < daySeconds) return fmt::format("{0}:{1}:{2}", hours, minutes, seconds);
  return fmt::format("{0}:{1}:{2}:{3}", days, hours, minutes, seconds);
}

}  // namespace cg
