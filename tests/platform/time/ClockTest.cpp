/*
 * Feeds known frame deltas to a clock and checks how many fixed steps fall due, how game time and
 * real time advance, and when the step length or time scale takes effect. Each frame begins with
 * beginFrame(), then takeFixedStep() is called until it returns false. The last test checks the
 * same accounting through the engine, where components receive the steps as physics ticks.
 */
#include "EngineFixture.h"
#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "platform/time/Clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace cg::test {
namespace {

using platform::Clock;

// The clock comes by reference, so time left over from one call counts towards the steps of the
// next.
int stepsFor(Clock& clock, const std::vector<float>& deltas) {
  int steps = 0;
  for (float d : deltas) {
    clock.beginFrame(d);
    while (clock.takeFixedStep()) ++steps;
  }
  return steps;
}

TEST(ClockTest, PhysicsStepCountDoesNotDriftOverManyFrames) {
  struct Case {
    float delta;
    int frames;
    int expectedSteps;
  };
  const Case cases[] = {
      {0.02f, 1000, 1000},         // one step per frame, exactly
      {1.0f / 60.0f, 3000, 2500},  // 50 s
      {1.0f / 30.0f, 900, 1500},   // 30 s
      {0.007f, 10000, 3500},       // 70 s of short frames
      {0.1f, 100, 500},            // 10 s of long frames
  };
  for (const Case& c : cases) {
    // A fresh clock for each case keeps leftover time out of the next count.
    Clock clock;
    EXPECT_EQ(stepsFor(clock, std::vector<float>(static_cast<std::size_t>(c.frames), c.delta)), c.expectedSteps)
        << "delta " << c.delta;
  }
}

TEST(ClockTest, StallsAreClampedAndNegativeDeltasIgnored) {
  Clock clock;
  clock.beginFrame(5.0f);
  EXPECT_FLOAT_EQ(clock.deltaTime(), Clock::kMaxDelta);
  int steps = 0;
  while (clock.takeFixedStep()) ++steps;
  // A third of a second holds 16.67 steps, so 16 fall due and the fraction yields none.
  EXPECT_EQ(steps, 16);  // 1/3 s of 0.02 s steps
  clock.beginFrame(-1.0f);
  EXPECT_FLOAT_EQ(clock.deltaTime(), 0.0f);
}

TEST(ClockTest, TimeScaleScalesGameTimeAndStepsButNotRealTime) {
  Clock clock;
  clock.setTimeScale(0.1f);
  const int steps = stepsFor(clock, std::vector<float>(500, 0.02f));
  EXPECT_NEAR(clock.gameTime(), 1.0, 1e-6);
  EXPECT_NEAR(clock.realTime(), 10.0, 1e-5);
  EXPECT_EQ(steps, 50);
  clock.setTimeScale(-3.0f);
  EXPECT_FLOAT_EQ(clock.timeScale(), 0.0f);
}

TEST(ClockTest, StepLengthChangedMidRunAppliesFromTheNextStep) {
  Clock clock;
  EXPECT_EQ(stepsFor(clock, std::vector<float>(50, 0.02f)), 50);  // 1 s at 0.02
  clock.setTimeScale(0.1f);
  clock.setFixedDeltaTime(0.002f);                                // the death slow motion
  // Each frame now adds 0.02 * 0.1 = 0.002 game seconds, exactly one of the shortened steps.
  EXPECT_EQ(stepsFor(clock, std::vector<float>(50, 0.02f)), 50);  // 0.1 game s at 0.002
  clock.setTimeScale(1.0f);
  clock.setFixedDeltaTime(0.02f);
  EXPECT_EQ(stepsFor(clock, std::vector<float>(50, 0.02f)), 50);
  EXPECT_EQ(clock.fixedStepCount(), 150u);
}

class EngineClock : public EngineFixture {};

TEST_F(EngineClock, PhysicsTicksRunOncePerDueStepBeforeTheFrameTick) {
  struct Counter : platform::Component {
    int physics = 0;
    std::vector<int> physicsAtTick;
    void onPhysicsTick(float) override { ++physics; }
    void onFrameTick(float) override { physicsAtTick.push_back(physics); }
  };
  auto* c = scene().createObject("C")->addComponent<Counter>();
  const float deltas[] = {0.05f, 0.01f, 0.01f, 0.0f, 0.1f};
  for (float d : deltas) engine().runFrame(d);
  // 0.05 s gives 2 steps and leaves 0.01, which the next frame completes to a third. The second
  // 0.01 waits through the zero frame, then 0.01 + 0.1 gives 5 more, making 8.
  EXPECT_EQ(c->physicsAtTick, (std::vector<int>{2, 3, 3, 3, 8}));
}

}  // namespace
}  // namespace cg::test
