/*
 * Names a view result for text output; a value outside the enumerators leaves the switch and reads
 * as "unknown".
 */
#include "platform/ads/RewardedAdService.h"

namespace cg::platform {

std::string_view adViewResultName(AdViewResult result) {
  switch (result) {
    case AdViewResult::COMPLETED:
      return "completed";
    case AdViewResult::SKIPPED:
      return "skipped";
    case AdViewResult::FAILED:
      return "failed";
  }
  return "unknown";
}

}  // namespace cg::platform
