// Running tweens must not allocate per frame: this executable counts every operator new.

#include "EngineFixture.h"
#include "platform/memory/AllocationCounter.h"
#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenRunner.h"

#include <gtest/gtest.h>

namespace cg::test {
namespace {

using platform::Tween;

struct Paint : platform::Component {
  glm::vec4 m_color{1.0f};
  float m_fill = 1.0f;
};

class TweenAllocation : public EngineFixture {};

TEST_F(TweenAllocation, RunningTweensAndSequencesAllocateNothingPerFrame) {
  auto runner = platform::TweenRunner::install(engine());
  std::vector<Paint*> paints;
  for (int i = 0; i < 200; ++i) {
    auto* object = scene().createObject("T");
    auto* paint = object->addComponent<Paint>();
    paints.push_back(paint);
    // Sequences fall on multiples of 4, so the 50 of them run unscaled. The 150 plain tweens split
    // into 50 unscaled and 100 scaled.
    const bool unscaled = i % 2 == 0;
    if (i % 4 == 0) {
      Tween seq = Tween::sequence(*object);
      seq.append(Tween::to(
                     *object, [paint] { return paint->m_color; }, [paint](const glm::vec4& c) { paint->m_color = c; },
                     glm::vec4(0.0f), 50.0f))
          .appendInterval(10.0f)
          .appendCallback([] {})
          .setUnscaled(unscaled);
    } else {
      Tween::to(
          *object, [paint] { return paint->m_fill; }, [paint](float f) { paint->m_fill = f; }, 0.0f, 60.0f)
          .setUnscaled(unscaled);
    }
  }
  runner->update(0.0f, 0.0f);  // starts them all
  // Read after the set-up and the first update, so that creating and starting the tweens stays out
  // of the count.
  const long before = platform::allocationCount();
  // 600 frames make 10 s, well short of the 50 s and 60 s durations, so no tween ends inside the
  // measured stretch.
  for (int frame = 0; frame < 600; ++frame) runner->update(1.0f / 60.0f, 1.0f / 60.0f);
  EXPECT_EQ(platform::allocationCount() - before, 0);
  EXPECT_EQ(runner->activeCount(), 200u);
  // Shows that the tweens really moved: index 1 is a plain fill tween, at about 0.83 after 10 of
  // its 60 s.
  EXPECT_LT(paints[1]->m_fill, 1.0f);
}

}  // namespace
}  // namespace cg::test
