/*
 * Checks the two static time helpers: one turns a number of seconds into days, hours, minutes and
 * seconds, the other reads the current UTC time.
 */
#include "core/base/HandlerTime.h"

#include <gtest/gtest.h>

#include <ctime>

namespace cg {
namespace {

TEST(HandlerTime, Time2StrDHMSDropsTheLeadingPartsThatAreZero) {
  // Minutes and seconds are printed even when zero, and no part is padded. From the first non-zero
  // part on, all the others follow: 86400 + 59 gives "1:0:0:59". Negative input counts as 0.
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "0:0"},
      {5, "0:5"},
      {59, "0:59"},
      {60, "1:0"},
      {65, "1:5"},
      {3599, "59:59"},
      {3600, "1:0:0"},
      {3661, "1:1:1"},
      {86399, "23:59:59"},
      {86400, "1:0:0:0"},
      {90061, "1:1:1:1"},
      {86400 + 59, "1:0:0:59"},
      {10 * 86400, "10:0:0:0"},
      {-5, "0:0"},
  };
  for (const auto& [seconds, text] : cases) EXPECT_EQ(HandlerTime::Time2StrDHMS(seconds), text) << seconds;
}

TEST(HandlerTime, GetNowTimeIsWholeUtcSecondsSinceTheEpoch) {
  // Two clock readings enclose the call, so a second that passes meanwhile does not fail the test.
  const std::int64_t before = static_cast<std::int64_t>(std::time(nullptr));
  const std::int64_t now = HandlerTime::getNowTime();
  const std::int64_t after = static_cast<std::int64_t>(std::time(nullptr));
  EXPECT_GE(now, before);
  EXPECT_LE(now, after);
}

}  // namespace
}  // namespace cg
