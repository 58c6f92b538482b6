#include "platform/host/FloatFromChars.h"

#include <gtest/gtest.h>

#include <charconv>
#include <string>
#include <system_error>

namespace cg::test {
namespace {

// The replacement used where the standard library has no floating-point from_chars must
// read exactly what std::from_chars reads: the same value, the same end, the same error.
TEST(FloatFromChars, TheStrtodReplacementAgreesWithTheStandardFunction) {
  const char* cases[] = {
      "0",     "-0",    "1.5",   "-2.25", ".5",      "5.",    "1e3",    "1E-3",     "1e",     "1e+",   "12abc",
      "inf",   "-inf",  "nan",   "+1",    " 1",      "\t1",   "-",      "",         "abc",    "0x10",  "-0x1p3",
      "1e400", "-1e400", "1.7976931348623157e308", "0.000001", "123456789012345678901234567890", "3.14159 rest",
  };
  for (const char* text : cases) {
    const std::string s(text);
    const char* first = s.data();
    const char* last = s.data() + s.size();
    double expected = -7.0, actual = -7.0;
    const auto want = std::from_chars(first, last, expected);
    const auto got = platform::host::floatFromCharsByStrtod(first, last, actual);
    EXPECT_EQ(got.ec, want.ec) << '"' << s << '"';
    EXPECT_EQ(got.ptr - first, want.ptr - first) << '"' << s << '"';
    if (want.ec == std::errc() && expected == expected) {
      EXPECT_EQ(actual, expected) << '"' << s << '"';
    } else if (want.ec != std::errc()) {
      EXPECT_EQ(actual, -7.0) << "value changed on failure: \"" << s << '"';
    }
  }
}

// The range need not be terminated: the parse stops at its end.
TEST(FloatFromChars, StopsAtTheEndOfTheRange) {
  const std::string s = "12.5999";
  double v = 0.0;
  const auto r = platform::host::floatFromCharsByStrtod(s.data(), s.data() + 4, v);
  EXPECT_EQ(r.ec, std::errc());
  EXPECT_EQ(r.ptr, s.data() + 4);
  EXPECT_EQ(v, 12.5);
}

}  // namespace
}  // namespace cg::test
