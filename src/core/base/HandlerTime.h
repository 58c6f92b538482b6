#pragma once
// Time helpers of the handlers: the wall clock for timestamps and the text form of a
// duration. No state.

#include "core/base/HandlerBase.h"
#include "core/base/SingleInstance.h"

#include <cstdint>
#include <string>

namespace cg {

class HandlerTime : public HandlerBase, public SingleInstance<HandlerTime> {
 public:
  static constexpr std::int64_t minuteSeconds = 60;
  static constexpr std::int64_t hourSeconds = 3600;
  static constexpr std::int64_t daySeconds = 86400;

  /// Whole seconds since 1970-01-01 00:00:00 UTC, from the current UTC clock.
  static std::int64_t getNowTime();
  /// A duration in seconds as "m:s", "h:m:s" or "d:h:m:s", plain decimals without
  /// leading zeros (65 gives "1:5"). A negative duration counts as 0.
  static std::string Time2StrDHMS(std::int64_t timestamp);

 protected:
  void onCreate() override { publishInstance(); }
};

}  // namespace cg
