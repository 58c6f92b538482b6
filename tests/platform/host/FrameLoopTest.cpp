#include "platform/host/FrameLoop.h"

#include <gtest/gtest.h>

#include <string>

namespace cg::test {
namespace {

// On a desktop the loop runs the step until it says stop, then finish once, and hands
// back finish's status.
TEST(FrameLoop, RunsStepsUntilStopThenFinishOnce) {
  EXPECT_FALSE(platform::host::hostPacesFrames());
  std::string trace;
  int steps = 0;
  const int status = platform::host::runFrameLoop(
      [&] {
        trace += 's';
        return ++steps < 3;
      },
      [&] {
        trace += 'f';
        return 7;
      });
  EXPECT_EQ(status, 7);
  EXPECT_EQ(trace, "sssf");
}

}  // namespace
}  // namespace cg::test
