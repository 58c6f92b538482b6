/*
 * Starts coroutine routines on components, steps the engine by whole frames and checks in which
 * frame each routine goes on, or that it never does. A routine runs inside startRoutine() up to
 * its first wait; later parts run during step(). Most tests read a log of "what@frame" entries, so
 * they catch a resume that comes a frame early or late as well as a wrong order. The rest cover
 * pausing, stopping, nesting and the loss of the owning object.
 */
#include "EngineFixture.h"
#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "platform/time/Routine.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace cg::test {
namespace {

using platform::Routine;
using platform::SceneObject;

// Records the frame number at which each step of its routines ran.
struct Stepper : platform::Component {
  std::vector<std::string> log;
  // Reads the frame count when called, so the tag names the frame in which the routine went on,
  // not the one in which it was started.
  std::string frameTag(const char* what) {
    return std::string(what) + "@" + std::to_string(engine().clock().frameCount());
  }
  Routine afterGameSeconds(double s) {
    co_await platform::waitSeconds(s);
    log.push_back(frameTag("game"));
  }
  Routine afterRealSeconds(double s) {
    co_await platform::waitRealSeconds(s);
    log.push_back(frameTag("real"));
  }
  // Logs before it waits, so the first entry appears during startRoutine() and each later one
  // needs a frame. After the last entry one more wait has to pass before the routine ends.
  Routine everyFrame(int n) {
    for (int i = 0; i < n; ++i) {
      log.push_back(frameTag("frame"));
      co_await platform::nextFrame();
    }
  }
  Routine inner() {
    log.push_back(frameTag("inner-start"));
    co_await platform::nextFrame();
    log.push_back(frameTag("inner-end"));
  }
  Routine outer() {
    co_await inner();
    log.push_back(frameTag("outer-end"));
  }
};

class Routines : public EngineFixture {
 protected:
  // Each call makes a new object, so two steppers in one test share neither log nor routines.
  Stepper* makeStepper() { return scene().createObject("S")->addComponent<Stepper>(); }
};

TEST_F(Routines, GameSecondsFollowTheTimeScaleAndRealSecondsDoNot) {
  Stepper* s = makeStepper();
  engine().clock().setTimeScale(0.1f);
  s->startRoutine(s->afterGameSeconds(1.0));
  s->startRoutine(s->afterRealSeconds(1.0));
  // 0.02 s frames: 1 real second is 50 frames; 1 game second at 0.1 is 500 frames.
  step(49, 0.02f);
  EXPECT_TRUE(s->log.empty());
  step(1, 0.02f);
  EXPECT_THAT(s->log, ::testing::ElementsAre("real@50"));
  // Brings the total to 499 frames, or 0.998 game seconds at scale 0.1, one frame short of the
  // game wait.
  step(449, 0.02f);
  EXPECT_EQ(s->log.size(), 1u);
  step(1, 0.02f);
  EXPECT_THAT(s->log, ::testing::ElementsAre("real@50", "game@500"));
}

TEST_F(Routines, WaitWhileTheGameIsPausedAndGoOnWithWhatWasLeft) {
  Stepper* s = makeStepper();
  Stepper* frames = makeStepper();
  s->startRoutine(s->afterGameSeconds(1.0));
  s->startRoutine(s->afterRealSeconds(1.0));
  frames->startRoutine(frames->everyFrame(1000));
  step(25, 0.02f);  // half of each wait
  const std::size_t framesBefore = frames->log.size();
  engine().clock().setPaused(true);
  step(200, 0.02f);
  EXPECT_TRUE(s->log.empty());
  EXPECT_EQ(frames->log.size(), framesBefore);  // frame by frame routines hold too
  engine().clock().setPaused(false);
  // 25 frames ran before the pause and 24 run after it, so 0.98 s of each wait is used up. The
  // next frame completes both, and its number is 250 because the 200 paused frames are still
  // counted: 25 + 200 + 25.
  step(24, 0.02f);
  EXPECT_TRUE(s->log.empty());
  EXPECT_EQ(frames->log.size(), framesBefore + 24);
  step(1, 0.02f);
  EXPECT_THAT(s->log, ::testing::ElementsAre("game@250", "real@250"));
}

TEST_F(Routines, RunAtOnceToTheFirstWaitAndNeverResumeInTheSameFrame) {
  Stepper* s = makeStepper();
  step();
  s->startRoutine(s->everyFrame(3));
  EXPECT_THAT(s->log, ::testing::ElementsAre("frame@1"));
  // Frames 2 and 3 write the remaining entries. Frame 4 only lets the last wait pass, so it adds
  // nothing.
  step(3);
  EXPECT_THAT(s->log, ::testing::ElementsAre("frame@1", "frame@2", "frame@3"));
}

TEST_F(Routines, ZeroSecondWaitResumesNextFrame) {
  Stepper* s = makeStepper();
  step();
  s->startRoutine(s->afterGameSeconds(0.0));
  EXPECT_TRUE(s->log.empty());
  step();
  EXPECT_THAT(s->log, ::testing::ElementsAre("game@2"));
}

TEST_F(Routines, SurviveADisabledComponent) {
  Stepper* s = makeStepper();
  s->startRoutine(s->afterGameSeconds(0.1));
  s->setEnabled(false);
  // The wait needs 5 frames of 0.02 s; 10 leave room to spare, and the single entry shows it
  // finished although the component stayed disabled.
  step(10, 0.02f);
  EXPECT_EQ(s->log.size(), 1u);
}

TEST_F(Routines, StopWhenTheObjectOrAnAncestorIsDeactivated) {
  SceneObject* parent = scene().createObject("P");
  Stepper* s = parent->createChild("C")->addComponent<Stepper>();
  s->startRoutine(s->everyFrame(100));
  step(2);
  parent->setActive(false);
  EXPECT_EQ(s->liveRoutineCount(), 0);
  parent->setActive(true);
  step(5);
  // One entry from the start and two from the steps before the deactivation. Activating the parent
  // again does not bring the routine back, so the five later frames add none.
  EXPECT_EQ(s->log.size(), 3u);
}

TEST_F(Routines, StopWhenTheObjectIsDestroyed) {
  Stepper* s = makeStepper();
  s->startRoutine(s->everyFrame(100));
  // Taken before destroy(), because the routine stays live until the coming frame has run.
  const std::size_t before = engine().routines().liveCount();
  s->gameObject().destroy();
  step();  // the destroyed object still ticks its routine this frame
  EXPECT_EQ(engine().routines().liveCount(), before - 1);
  step(3);  // and nothing resumes on the freed component (sanitizers would catch it)
}

TEST_F(Routines, StopAllRoutinesEndsOnlyThisComponentsRoutines) {
  Stepper* a = makeStepper();
  Stepper* b = makeStepper();
  a->startRoutine(a->everyFrame(100));
  b->startRoutine(b->everyFrame(100));
  a->stopAllRoutines();
  step(2);
  EXPECT_EQ(a->log.size(), 1u);
  EXPECT_EQ(b->log.size(), 3u);
}

TEST_F(Routines, StopByIdAndFromInsideTheRoutine) {
  struct SelfStopper : platform::Component {
    int runs = 0;
    Routine loop() {
      for (;;) {
        ++runs;
        // Called while the body is running, which then still goes on to its next wait. Pass 1
        // happens at the start, passes 2 and 3 in the first two frames, and a fourth never comes.
        if (runs == 3) stopAllRoutines();
        co_await platform::nextFrame();
      }
    }
  };
  auto* s = scene().createObject("S")->addComponent<SelfStopper>();
  s->startRoutine(s->loop());
  step(10);
  EXPECT_EQ(s->runs, 3);

  Stepper* t = makeStepper();
  const auto id = t->startRoutine(t->everyFrame(100));
  t->stopRoutine(id);
  t->stopRoutine(id);  // stopping twice is harmless
  step(2);
  // The only entry is the one written during startRoutine(), before the stop.
  EXPECT_EQ(t->log.size(), 1u);
}

TEST_F(Routines, AwaitingARoutineRunsItToItsEndFirst) {
  Stepper* s = makeStepper();
  step();
  s->startRoutine(s->outer());
  step(2);
  // The outer routine goes on in frame 2, the same frame in which the inner one ends; handing back
  // costs no extra frame.
  EXPECT_THAT(s->log, ::testing::ElementsAre("inner-start@1", "inner-end@2", "outer-end@2"));
}

// Hand-offs between a routine and its sub-routines go through the scheduler's loop: a
// sub-routine that ends without waiting goes straight on in its parent, nesting works at
// any depth, a long run of sub-routines in one frame keeps the stack flat, and a stop
// from inside a sub-routine ends the whole routine.
TEST_F(Routines, SubRoutinesHandControlBackWithoutGrowingTheStack) {
  struct Nester : platform::Component {
    std::vector<std::string> log;
    int instantRuns = 0;
    bool stopInside = false;
    Routine instant() {
      ++instantRuns;
      co_return;
    }
    // Only the innermost level waits. With n = 3 four routines are nested, and after that single
    // wait they finish from d0 outwards to d3, all in frame 1.
    Routine depth(int n) {
      if (n > 0) {
        co_await depth(n - 1);
      } else {
        co_await platform::nextFrame();
      }
      log.push_back("d" + std::to_string(n) + "@" + std::to_string(engine().clock().frameCount()));
    }
    Routine manyInstant(int n) {
      for (int i = 0; i < n; ++i) co_await instant();
      log.push_back("many@" + std::to_string(engine().clock().frameCount()));
    }
    Routine stopper() {
      if (stopInside) stopAllRoutines();
      co_await platform::nextFrame();
      log.push_back("stopper-resumed");
    }
    Routine stopsInSub() {
      co_await stopper();
      log.push_back("after-stopper");
    }
  };
  auto* n = scene().createObject("N")->addComponent<Nester>();
  n->startRoutine(n->depth(3));
  EXPECT_THAT(n->log, ::testing::ElementsAre());
  step();
  EXPECT_THAT(n->log, ::testing::ElementsAre("d0@1", "d1@1", "d2@1", "d3@1"));

  n->log.clear();
  n->startRoutine(n->manyInstant(200000));
  // Checked without a step in between: the whole run has to finish inside startRoutine(), which is
  // why its entry still carries frame 1.
  EXPECT_EQ(n->instantRuns, 200000);
  EXPECT_THAT(n->log, ::testing::ElementsAre("many@1"));

  n->log.clear();
  n->stopInside = true;
  n->startRoutine(n->stopsInSub());
  step(3);
  EXPECT_TRUE(n->log.empty());
  // Zero also shows that the depth and manyInstant routines were released once they ended, and
  // that the stop took the waiting parent along with its sub-routine.
  EXPECT_EQ(engine().routines().liveCount(), 0u);
}

TEST_F(Routines, WaitUntilChecksFromTheNextFrame) {
  struct Waiter : platform::Component {
    bool ready = false;
    int resumedAt = 0;
    Routine run() {
      co_await platform::waitUntil([this] { return ready; });
      resumedAt = static_cast<int>(engine().clock().frameCount());
    }
  };
  auto* w = scene().createObject("W")->addComponent<Waiter>();
  // True before the routine even starts, so a condition tested at once would let it run through
  // and set resumedAt in frame 0.
  w->ready = true;
  w->startRoutine(w->run());
  EXPECT_EQ(w->resumedAt, 0);
  step();
  EXPECT_EQ(w->resumedAt, 1);
}

TEST_F(Routines, CannotStartOnAnInactiveObject) {
  Stepper* s = makeStepper();
  s->gameObject().setActive(false);
  // The returned id tests as false, and the empty log shows that the body did not run even to its
  // first wait.
  EXPECT_FALSE(s->startRoutine(s->everyFrame(3)));
  EXPECT_TRUE(s->log.empty());
}

}  // namespace
}  // namespace cg::test
