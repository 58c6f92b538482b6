#include "EngineFixture.h"
#include "platform/log/Log.h"
#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenRunner.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace cg::test {
namespace {

using platform::Tween;
using platform::TweenRunner;

// Frames of 1/64 s add up exactly in binary floating point, so timings can be checked
// to the frame.
constexpr float kFrame = 1.0f / 64.0f;

// Stands in for a sprite renderer or an image: a colour and a fill amount on a component.
struct Paint : platform::Component {
  glm::vec4 m_color{1.0f};
  float m_fill = 1.0f;
};

// What the setters and callbacks saw, kept outside the scene so it outlives the objects.
struct Trace {
  std::vector<std::string> events;
  int sets = 0;
};

class Tweens : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    m_runner = TweenRunner::install(engine());
    m_object = scene().createObject("Target");
    m_paint = m_object->addComponent<Paint>();
  }
  void TearDown() override {
    m_runner.reset();
    EngineFixture::TearDown();
  }

  /// A colour tween on m_paint that counts its setter calls into `trace`.
  Tween fade(const glm::vec4& to, float seconds, std::shared_ptr<Trace> trace = nullptr) {
    Paint* paint = m_paint;
    return Tween::to(
        *m_object, [paint] { return paint->m_color; },
        [paint, trace](const glm::vec4& c) {
          paint->m_color = c;
          if (trace) ++trace->sets;
        },
        to, seconds);
  }

  std::unique_ptr<TweenRunner> m_runner;
  platform::SceneObject* m_object = nullptr;
  Paint* m_paint = nullptr;
};

TEST_F(Tweens, ColourMovesLinearlyAndCompletesOnceAtItsDuration) {
  int completions = 0;
  fade(glm::vec4(1.0f, 1.0f, 1.0f, 0.0f), 1.0f).onComplete([&] { ++completions; });
  step(1, kFrame);  // the frame it starts in: reads the start value, does not advance
  EXPECT_FLOAT_EQ(m_paint->m_color.a, 1.0f);
  step(16, kFrame);
  EXPECT_FLOAT_EQ(m_paint->m_color.a, 0.75f);
  step(32, kFrame);
  EXPECT_FLOAT_EQ(m_paint->m_color.a, 0.25f);
  step(15, kFrame);
  EXPECT_EQ(completions, 0);
  step(1, kFrame);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(m_paint->m_color, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
  step(10, kFrame);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(m_runner->activeCount(), 0u);
}

TEST_F(Tweens, FillAndScaleTweensReachTheirTargets) {
  Paint* paint = m_paint;
  Tween fill = Tween::to(
      *m_object, [paint] { return paint->m_fill; }, [paint](float f) { paint->m_fill = f; }, 0.0f, 0.5f);
  Tween scale = Tween::scale(m_object->transform(), glm::vec3(0.0f), 0.25f);
  step(1, kFrame);
  step(8, kFrame);
  EXPECT_FLOAT_EQ(m_paint->m_fill, 0.75f);
  EXPECT_FLOAT_EQ(m_object->transform().localScale().x, 0.5f);
  step(24, kFrame);
  EXPECT_FLOAT_EQ(m_paint->m_fill, 0.0f);
  EXPECT_EQ(m_object->transform().localScale(), glm::vec3(0.0f));
  EXPECT_FALSE(fill.isActive());
  EXPECT_FALSE(scale.isActive());
}

// Frames until completion for a 1 s tween (1.5 s for the tip fade) under a time scale.
struct TimingCase {
  const char* name;
  float seconds;
  float timeScale;
  bool unscaled;
  int framesToComplete;
};

class TweenTiming : public Tweens, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(TweenTiming, CompletesAfterTheExpectedRealTime) {
  const TimingCase& c = GetParam();
  engine().clock().setTimeScale(c.timeScale);
  bool done = false;
  Tween t = fade(glm::vec4(0.0f), c.seconds).setUnscaled(c.unscaled).onComplete([&] { done = true; });
  step(1, kFrame);
  step(c.framesToComplete - 2, kFrame);
  EXPECT_FALSE(done) << c.name;
  EXPECT_TRUE(t.isActive()) << c.name;
  step(3, kFrame);
  EXPECT_TRUE(done) << c.name;
}

INSTANTIATE_TEST_SUITE_P(ScaledAndUnscaled, TweenTiming,
                         ::testing::Values(TimingCase{"game time", 1.0f, 1.0f, false, 64},
                                           TimingCase{"game time in slow motion takes ten times as long", 1.0f, 0.1f,
                                                      false, 640},
                                           TimingCase{"real time ignores slow motion", 1.5f, 0.1f, true, 96},
                                           TimingCase{"real time while paused", 1.0f, 0.0f, true, 64}),
                         [](const auto& info) { return std::to_string(info.index); });

TEST_F(Tweens, ScaledTweenDoesNotMoveWhileTimeIsStopped) {
  engine().clock().setTimeScale(0.0f);
  fade(glm::vec4(0.0f), 1.0f);
  step(200, kFrame);
  EXPECT_EQ(m_paint->m_color, glm::vec4(1.0f));
}

TEST_F(Tweens, SequenceRunsStepsInOrderAndCarriesLeftoverTime) {
  std::vector<std::string> log;
  Paint* paint = m_paint;
  Tween seq = Tween::sequence(*m_object);
  seq.appendCallback([&] { log.push_back("first"); })
      .append(fade(glm::vec4(0.0f), 0.5f).onComplete([&] { log.push_back("fade"); }))
      .appendInterval(0.25f)
      .appendCallback([&] { log.push_back("middle"); })
      .append(Tween::to(
          *m_object, [paint] { return paint->m_fill; }, [paint](float f) { paint->m_fill = f; }, 0.0f, 0.25f))
      .onComplete([&] { log.push_back("done"); });

  step(1, kFrame);  // start: the leading callback runs at once
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
  step(32, kFrame);  // 0.5 s
  EXPECT_EQ(log, (std::vector<std::string>{"first", "fade"}));
  step(15, kFrame);
  EXPECT_EQ(log.size(), 2u);
  step(1, kFrame);  // 0.75 s
  EXPECT_EQ(log, (std::vector<std::string>{"first", "fade", "middle"}));
  EXPECT_FLOAT_EQ(m_paint->m_fill, 1.0f);  // the fill step reads its start value only now
  step(8, kFrame);
  EXPECT_FLOAT_EQ(m_paint->m_fill, 0.5f);
  step(8, kFrame);  // 1.0 s
  EXPECT_EQ(log, (std::vector<std::string>{"first", "fade", "middle", "done"}));
  EXPECT_FALSE(seq.isActive());
}

TEST_F(Tweens, ColourCountdownSequenceEndsExactlyAfterTheSumOfItsSteps) {
  // 23 steps of 0.1 s then a call: it must come 2.3 s after the start however the frames
  // fall (147.2 frames of 1/64 s), not one frame per step late.
  const std::vector<float> jumps = {0.1f, 0.9f, 0.2f, 0.8f, 0.3f, 0.7f, 0.4f, 0.6f, 0.5f, 0.4f, 0.6f, 0.3f,
                                    0.7f, 0.2f, 0.8f, 0.1f, 0.9f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f};
  bool exploded = false;
  Tween seq = Tween::sequence(*m_object);
  for (float v : jumps) seq.append(fade(glm::vec4(1.0f, v, v, 1.0f), 0.1f));
  seq.appendCallback([&] { exploded = true; });
  step(1, kFrame);
  step(147, kFrame);
  EXPECT_FALSE(exploded);
  step(1, kFrame);
  EXPECT_TRUE(exploded);
  EXPECT_EQ(m_paint->m_color, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
}

TEST_F(Tweens, KillStopsWhereItStandsWithoutCallbacks) {
  auto trace = std::make_shared<Trace>();
  bool completed = false;
  Tween t = fade(glm::vec4(0.0f), 1.0f, trace).onComplete([&] { completed = true; });
  step(1 + 32, kFrame);
  t.kill();
  EXPECT_FALSE(t.isActive());
  const int sets = trace->sets;
  step(64, kFrame);
  EXPECT_FALSE(completed);
  EXPECT_EQ(trace->sets, sets);
  EXPECT_FLOAT_EQ(m_paint->m_color.r, 0.5f);
}

TEST_F(Tweens, KillingASequenceSkipsItsRemainingStepsAndCompletion) {
  std::vector<std::string> log;
  Tween seq = Tween::sequence(*m_object);
  Tween inner = fade(glm::vec4(0.0f), 0.5f);
  seq.append(inner).appendCallback([&] { log.push_back("later"); }).onComplete([&] { log.push_back("done"); });
  step(1 + 16, kFrame);
  inner.kill();  // killing a step kills its sequence
  EXPECT_FALSE(seq.isActive());
  step(64, kFrame);
  EXPECT_TRUE(log.empty());
  EXPECT_FLOAT_EQ(m_paint->m_color.r, 0.5f);
}

TEST_F(Tweens, SequenceKilledByItsOwnCallbackDoesNotComplete) {
  // A self-destructing mob: the last step's call kills the mob, whose reset kills the
  // sequence that is running the call.
  bool completed = false;
  bool called = false;
  Tween seq = Tween::sequence(*m_object);
  seq.append(fade(glm::vec4(0.0f), 0.25f))
      .appendCallback([&] {
        called = true;
        seq.kill();
        m_object->destroy();
      })
      .onComplete([&] { completed = true; });
  step(1 + 16, kFrame);
  step(5, kFrame);
  EXPECT_TRUE(called);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(seq.isActive());
}

TEST_F(Tweens, ReplacingARunningTweenKillsTheOldOneAndRestartsTheTime) {
  // A tip shown while an older one fades: the old fade's completion must not run, and
  // the new one takes its full time from now.
  int oldDone = 0;
  int newDone = 0;
  Tween current = fade(glm::vec4(1.0f, 1.0f, 1.0f, 0.0f), 1.5f).setUnscaled().onComplete([&] { ++oldDone; });
  step(1 + 64, kFrame);
  current.kill();
  m_paint->m_color.a = 1.0f;
  current = fade(glm::vec4(1.0f, 1.0f, 1.0f, 0.0f), 1.5f).setUnscaled().onComplete([&] { ++newDone; });
  step(1 + 95, kFrame);
  EXPECT_EQ(newDone, 0);
  step(1, kFrame);
  EXPECT_EQ(oldDone, 0);
  EXPECT_EQ(newDone, 1);
}

TEST_F(Tweens, DestroyedOwnerStopsItsTweenSilently) {
  auto trace = std::make_shared<Trace>();
  bool completed = false;
  Tween t = fade(glm::vec4(0.0f), 1.0f, trace).onComplete([&] { completed = true; });
  step(1 + 16, kFrame);
  m_object->destroy();
  step(1, kFrame);  // the tween still runs this frame; the object goes at its end
  const int sets = trace->sets;
  step(100, kFrame);  // a setter call now would write into a freed component
  EXPECT_EQ(trace->sets, sets);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(t.isActive());
  EXPECT_EQ(m_runner->activeCount(), 0u);
}

TEST_F(Tweens, SequenceStopsWhenTheOwnerOfOneOfItsStepsIsDestroyed) {
  platform::SceneObject* other = scene().createObject("Other");
  auto* otherPaint = other->addComponent<Paint>();
  bool later = false;
  bool completed = false;
  Tween seq = Tween::sequence(*m_object);
  seq.append(Tween::to(
                 *other, [otherPaint] { return otherPaint->m_fill; }, [otherPaint](float f) { otherPaint->m_fill = f; },
                 0.0f, 1.0f))
      .appendCallback([&] { later = true; })
      .onComplete([&] { completed = true; });
  step(1 + 8, kFrame);
  other->destroy();
  step(100, kFrame);
  EXPECT_FALSE(later);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(seq.isActive());
}

TEST_F(Tweens, StaleHandleNeitherReadsActiveNorKillsTheTweenReusingItsSlot) {
  Tween first = fade(glm::vec4(0.0f), 0.125f);
  step(1 + 8, kFrame);
  ASSERT_FALSE(first.isActive());
  step(1, kFrame);  // the finished slot is recycled after the update that ended it
  Tween second = fade(glm::vec4(1.0f), 1.0f);
  first.kill();
  EXPECT_FALSE(first.isActive());
  EXPECT_TRUE(second.isActive());
}

TEST_F(Tweens, CallbacksMayStartNewTweens) {
  int chained = 0;
  fade(glm::vec4(0.0f), 0.25f).onComplete([&] { fade(glm::vec4(1.0f), 0.25f).onComplete([&] { ++chained; }); });
  step(1 + 16, kFrame);
  EXPECT_FLOAT_EQ(m_paint->m_color.r, 0.0f);
  step(16, kFrame);
  EXPECT_FLOAT_EQ(m_paint->m_color.r, 1.0f);
  EXPECT_EQ(chained, 1);
}

TEST_F(Tweens, MisusedSequencesAreRefusedWithAnError) {
  Tween started = fade(glm::vec4(0.0f), 1.0f);
  Tween plain = fade(glm::vec4(0.0f), 1.0f);
  step(1, kFrame);
  Tween seq = Tween::sequence(*m_object);
  platform::log::clearCaptured();
  seq.append(started);         // already running on its own
  plain.appendInterval(1.0f);  // not a sequence
  seq.append(seq);             // itself
  EXPECT_EQ(platform::log::errorCount(), 3u);
  step(1, kFrame);
  seq.appendCallback([] {});  // started
  EXPECT_EQ(platform::log::errorCount(), 4u);
  EXPECT_TRUE(started.isActive());
}

TEST_F(Tweens, ZeroAndNegativeDurationsCompleteAtTheirFirstUpdate) {
  int done = 0;
  fade(glm::vec4(0.0f), 0.0f).onComplete([&] { ++done; });
  fade(glm::vec4(0.0f), -1.0f).onComplete([&] { ++done; });
  step(1, kFrame);
  EXPECT_EQ(done, 2);
  EXPECT_EQ(m_paint->m_color, glm::vec4(0.0f));
}

}  // namespace
}  // namespace cg::test
