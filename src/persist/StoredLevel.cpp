/*
 * Bounds a stored level and logs when that changes it: with 5 records and lowest 1, a stored 9
 * becomes 5 and a stored 0 becomes 1.
 */
#include "persist/StoredLevel.h"

#include "platform/log/Log.h"

#include <algorithm>

namespace cg {

int clampStoredLevel(int stored, std::size_t count, std::string_view what, int lowest) {
  const int top = static_cast<int>(count);
  // Must come before std::clamp, whose behaviour is undefined when the upper bound is below the
  // lower.
  if (top < lowest) {
    platform::log::error("{0} has no level records; its stored level {1} is read as {2}", what, stored, lowest);
    return lowest;
  }
  const int level = std::clamp(stored, lowest, top);
  if (level != stored) {
    platform::log::error("{0}: the stored level {1} is outside {2} to {3} and is read as {4}", what, stored, lowest,
                         top, level);
  }
  return level;
}

}  // namespace cg
