/*
 * Fixes the order and timing of component hooks. Adding a component to an active object, or
 * activating its object, runs create and enable inside that call, while start and the ticks wait
 * for the next step. The tests therefore compare the journal before as well as after stepping, and
 * an expected list is the whole history since the journal was last cleared. The last tests cover
 * callbacks hooked to the end of the frame and to rendering, which live as long as their tokens.
 */
#include "EngineFixture.h"
#include "Recorder.h"
#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"

#include <gmock/gmock.h>

namespace cg::test {
namespace {

using platform::Component;
using platform::SceneObject;
using ::testing::ElementsAre;

class Lifecycle : public EngineFixture {
 protected:
  Journal journal;
};

TEST_F(Lifecycle, HooksRunInOrderAcrossTheFirstFrames) {
  SceneObject* obj = scene().createObject("A");
  // Create and enable have already run when the flag is set; physics ticks come only with a step,
  // so none is missed.
  obj->addComponent<Recorder>(&journal, "a")->m_notePhysics = true;
  EXPECT_THAT(journal, ElementsAre("a.create", "a.enable"));
  step(2, 0.02f);
  // Start once, before the first tick of either kind; one physics step per 0.02 s frame.
  EXPECT_THAT(journal, ElementsAre("a.create", "a.enable", "a.start", "a.physics", "a.tick", "a.physics", "a.tick"));
}

TEST_F(Lifecycle, CreationWaitsForTheFirstActivationInTheHierarchy) {
  SceneObject* parent = scene().createObject("Parent");
  parent->setActive(false);
  SceneObject* child = parent->createChild("Child");
  auto* rec = child->addComponent<Recorder>(&journal, "c");
  step();
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(rec->created());
  parent->setActive(true);
  EXPECT_THAT(journal, ElementsAre("c.create", "c.enable"));
  step();
  EXPECT_THAT(journal, ElementsAre("c.create", "c.enable", "c.start", "c.tick"));
}

TEST_F(Lifecycle, DisabledComponentIsCreatedButNotEnabledStartedOrTicked) {
  SceneObject* obj = scene().createObject("A");
  obj->setActive(false);
  auto* rec = obj->addComponent<Recorder>(&journal, "a");
  // The object is inactive here, so nothing has run yet. On an active one, enable would already be
  // in the journal.
  rec->setEnabled(false);
  obj->setActive(true);
  step(3);
  EXPECT_THAT(journal, ElementsAre("a.create"));
  rec->setEnabled(true);
  step();
  EXPECT_THAT(journal, ElementsAre("a.create", "a.enable", "a.start", "a.tick"));
}

TEST_F(Lifecycle, DeactivatingAParentDisablesTheSubtreeAndReactivatingDoesNotRecreate) {
  SceneObject* parent = scene().createObject("P");
  SceneObject* child = parent->createChild("C");
  parent->addComponent<Recorder>(&journal, "p");
  child->addComponent<Recorder>(&journal, "c");
  step();
  journal.clear();
  parent->setActive(false);
  EXPECT_THAT(journal, ElementsAre("p.disable", "c.disable"));
  step();
  EXPECT_THAT(journal, ElementsAre("p.disable", "c.disable"));
  journal.clear();
  parent->setActive(true);
  step();
  // Neither create nor start appears again: both happen once in a component's life, while enable
  // follows each reactivation.
  EXPECT_THAT(journal, ElementsAre("p.enable", "c.enable", "p.tick", "c.tick"));
}

TEST_F(Lifecycle, ComponentEnabledDuringATickPassTicksFromTheNextFrame) {
  struct Spawner : Component {
    Journal* journal = nullptr;
    bool spawned = false;
    void onFrameTick(float) override {
      if (spawned) return;
      spawned = true;
      // The new Recorder is created and enabled inside the running tick pass, but its start and
      // first tick must wait for the next frame.
      gameObject().scene()->createObject("Late")->addComponent<Recorder>(journal, "late");
    }
  };
  auto* spawner = scene().createObject("S")->addComponent<Spawner>();
  spawner->journal = &journal;
  step();
  EXPECT_THAT(journal, ElementsAre("late.create", "late.enable"));
  step();
  EXPECT_THAT(journal, ElementsAre("late.create", "late.enable", "late.start", "late.tick"));
}

TEST_F(Lifecycle, OnlyComponentsThatOverrideTheTickStayInTheTickList) {
  struct Quiet : Component {};
  SceneObject* obj = scene().createObject("A");
  for (int i = 0; i < 5; ++i) obj->addComponent<Quiet>();
  obj->addComponent<Recorder>(&journal, "r");
  step();
  // Five Quiet components and one Recorder were added; only the Recorder overrides the frame tick,
  // so the count is 1.
  EXPECT_EQ(scene().frameTickCount(), 1u);
}

TEST_F(Lifecycle, EndOfFrameHooksRunAfterEveryFrameTickAndRoutine) {
  SceneObject* obj = scene().createObject("A");
  obj->addComponent<Recorder>(&journal, "a");
  // The returned token must be kept in a variable: its destruction removes the callback, so a
  // discarded result would unhook it before the first step.
  auto hook = engine().endOfFrameHooks().add([this] { journal.push_back("end-of-frame"); });
  auto render = engine().renderHooks().add([this] { journal.push_back("render"); });
  journal.clear();
  step(2, 0.001f);  // too short for a physics step
  EXPECT_THAT(journal, ElementsAre("a.start", "a.tick", "end-of-frame", "render", "a.tick", "end-of-frame", "render"));
}

TEST_F(Lifecycle, HookTokenRemovesItsCallback) {
  int calls = 0;
  {
    auto token = engine().endOfFrameHooks().add([&] { ++calls; });
    step();
  }
  step();
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace cg::test
