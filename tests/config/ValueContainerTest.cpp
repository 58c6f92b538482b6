/*
 * Checks the container that holds "key:value" strings from the configuration. pushValue splits a
 * string and stores the pair, and the getters read it back as text, as an integer or as a
 * percentage. Bad input does not stop the caller: it shows up as a logged error or a default
 * value, so the tests compare both the result and the count of captured errors.
 */
#include "config/ValueContainer.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace cg::test {
namespace {

namespace log = platform::log;

// The captured log outlives a single test, so it is emptied before each one and errorCount()
// starts from zero.
class ValueContainerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::setConsoleEnabled(false);
    log::clearCaptured();
  }
};

// One string to push, the key to ask for afterwards and what must be found under it. The key asked
// for may differ from the one in the input.
struct PushCase {
  std::string input;
  std::string key;
  bool bStored;
  std::string value;
  std::string error;  // fragment of the one logged error, or "" for none
};

// A string that does not split into exactly two parts logs an error, but too many parts still
// store the first two: "a:b:c" gives a = "b" and loses "c". Without a colon nothing is stored,
// while "end:" is a valid pair with an empty value.
TEST_F(ValueContainerTest, PushValueSplitsAtTheColon) {
  const PushCase cases[] = {
      {"length:12", "length", true, "12", ""},
      {"end:", "end", true, "", ""},
      {"nocolon", "nocolon", false, "", "ConfigValueContainer pushValue keyValue:nocolon Split(':') length != 2"},
      {"a:b:c", "a", true, "b", "ConfigValueContainer pushValue keyValue:a:b:c Split(':') length != 2"},
      {"Bullet_ID:3", "bullet_id", false, "", ""},  // keys are case-sensitive
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    log::clearCaptured();
    ValueContainer container;
    container.pushValue(c.input);
    EXPECT_EQ(container.hasKey(c.key), c.bStored);
    // Read with false so that an absent key does not add an error of its own to the count checked
    // below.
    EXPECT_EQ(container.getStr(c.key, false), c.value);
    if (c.error.empty()) {
      EXPECT_EQ(log::errorCount(), 0u);
    } else {
      EXPECT_EQ(log::errorCount(), 1u);
      EXPECT_TRUE(log::capturedContains(log::Level::Error, c.error));
    }
  }
}

TEST_F(ValueContainerTest, RepeatedKeyKeepsTheFirstValueAndLogs) {
  ValueContainer container;
  container.pushValue("bullet_num:3");
  container.pushValue("bullet_num:9");
  // The second push is refused: 3 stays, and the 9 is only reported in the log.
  EXPECT_EQ(container.getInt("bullet_num", true), 3);
  EXPECT_EQ(log::errorCount(), 1u);
  EXPECT_TRUE(log::capturedContains(
      log::Level::Error, "ConfigValueContainer pushValue m_container.ContainsKey(key) is true, key:bullet_num"));
}

struct ReadCase {
  std::string value;
  int asInt;
  float asPercent;
};

// The whole value must be one signed decimal integer, with spaces around it allowed; anything else
// reads as 0. The percentage is that integer divided by 100, so "150" gives 1.5, but "1.5" gives
// 0.
TEST_F(ValueContainerTest, TypedReadsParseDecimalIntegers) {
  // The limits of int are both covered: 2147483647 is read, and one more gives 0 instead of
  // wrapping. The lowest value is written as a subtraction because 2147483648 does not fit an int
  // literal.
  const ReadCase cases[] = {
      {"12", 12, 0.12f},       {"150", 150, 1.5f},
      {" 7 ", 7, 0.07f},       {"+5", 5, 0.05f},
      {"-30", -30, -0.3f},     {"0", 0, 0.0f},
      {"", 0, 0.0f},           {"1.5", 0, 0.0f},
      {"abc", 0, 0.0f},        {"12abc", 0, 0.0f},
      {"+-3", 0, 0.0f},        {"2147483647", 2147483647, 21474836.47f},
      {"2147483648", 0, 0.0f}, {"-2147483648", -2147483647 - 1, -21474836.48f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("value \"" + c.value + "\"");
    ValueContainer container;
    container.pushValue("k:" + c.value);
    EXPECT_EQ(container.getInt("k", true), c.asInt);
    EXPECT_FLOAT_EQ(container.getFloatByPercent("k", true), c.asPercent);
  }
  // The log is not cleared inside the loop, so this count covers all the cases together.
  EXPECT_EQ(log::errorCount(), 0u) << "a present key never logs, whatever its value";
}

TEST_F(ValueContainerTest, AbsentKeyGivesDefaultsAndLogsOnlyWhenAsked) {
  ValueContainer container;
  container.pushValue("length:12");
  EXPECT_EQ(container.getStr("audio", false), "");
  EXPECT_EQ(container.getInt("audio", false), 0);
  EXPECT_EQ(container.getFloatByPercent("audio", false), 0.0f);
  EXPECT_EQ(log::errorCount(), 0u);

  EXPECT_EQ(container.getStr("audio", true), "");
  EXPECT_EQ(container.getInt("bullet_id", true), 0);
  EXPECT_EQ(container.getFloatByPercent("collide_range", true), 0.0f);
  // One error for each getter called with true; the three silent reads above added none.
  EXPECT_EQ(log::errorCount(), 3u);
  EXPECT_TRUE(log::capturedContains(log::Level::Error, "ConfigValueContainer getStr key:audio ContainsKey is false"));
  EXPECT_TRUE(
      log::capturedContains(log::Level::Error, "ConfigValueContainer getInt key:bullet_id ContainsKey is false"));
  EXPECT_TRUE(log::capturedContains(log::Level::Error,
                                    "ConfigValueContainer getFloatByPercent key:collide_range ContainsKey is false"));
}

}  // namespace
}  // namespace cg::test
