/*
 * Pins down when a destroyed object or component really goes away. A destroy call only marks its
 * target: the frame still ticks it, and at the end of that step the disable and destroy hooks run
 * and Refs to it start to read null. Recorder components write their hooks into the fixture's
 * journal, which some tests clear after a first step so that only the destruction frame is left to
 * compare.
 */
#include "EngineFixture.h"
#include "Recorder.h"
#include "platform/scene/Engine.h"

#include <gmock/gmock.h>

namespace cg::test {
namespace {

using platform::Ref;
using platform::SceneObject;
using ::testing::ElementsAre;

class Destruction : public EngineFixture {
 protected:
  Journal journal;
};

TEST_F(Destruction, IsDeferredToTheEndOfTheFrameAndRefsReadNoneAfterwards) {
  SceneObject* obj = scene().createObject("A");
  SceneObject* child = obj->createChild("B");
  auto* rec = child->addComponent<Recorder>(&journal, "b");
  Ref<SceneObject> objRef = obj->ref();
  Ref<SceneObject> childRef = child->ref();
  Ref<Recorder> recRef(rec);
  step();
  obj->destroy();
  // Still there until the frame ends.
  EXPECT_TRUE(objRef);
  EXPECT_TRUE(recRef);
  step();
  EXPECT_FALSE(objRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(recRef);
  EXPECT_EQ(objRef.get(), nullptr);
  EXPECT_EQ(scene().findRoot("A"), nullptr);
}

TEST_F(Destruction, RunsDisableThenDestroyHooksAfterTheLastTick) {
  SceneObject* obj = scene().createObject("A");
  obj->addComponent<Recorder>(&journal, "a");
  obj->createChild("B")->addComponent<Recorder>(&journal, "b");
  step();
  journal.clear();
  obj->destroy();
  step();
  // Disable runs from the parent down but destroy from the child up, so a child's destroy hook
  // runs while its parent's has not.
  EXPECT_THAT(journal, ElementsAre("a.tick", "b.tick", "a.disable", "b.disable", "b.destroy", "a.destroy"));
}

TEST_F(Destruction, NeverCreatedComponentGetsNoDestroyHook) {
  SceneObject* obj = scene().createObject("A");
  // Deactivating before adding matters: on an active object addComponent runs the create hook at
  // once, and a destroy hook would then be due.
  obj->setActive(false);
  obj->addComponent<Recorder>(&journal, "a");
  obj->destroy();
  step();
  EXPECT_TRUE(journal.empty());
}

TEST_F(Destruction, DestroyingOneComponentKeepsTheObject) {
  SceneObject* obj = scene().createObject("A");
  auto* a = obj->addComponent<Recorder>(&journal, "a");
  obj->addComponent<Recorder>(&journal, "b");
  Ref<Recorder> aRef(a);
  step();
  journal.clear();
  a->destroy();
  step();
  EXPECT_FALSE(aRef);
  ASSERT_NE(obj->getComponent<Recorder>(), nullptr);
  EXPECT_EQ(obj->getComponent<Recorder>()->m_tag, "b");
  EXPECT_THAT(journal, ElementsAre("a.tick", "b.tick", "a.disable", "a.destroy"));
}

// getComponent remembers its answers; they must follow every change of the components.
TEST_F(Destruction, ComponentLookupsFollowAddedAndDestroyedComponents) {
  struct Other : platform::Component {};
  struct Third : platform::Component {};
  struct Fourth : platform::Component {};
  struct Fifth : platform::Component {};
  SceneObject* obj = scene().createObject("A");
  EXPECT_EQ(obj->getComponent<Recorder>(), nullptr);
  auto* a = obj->addComponent<Recorder>(&journal, "a");
  EXPECT_EQ(obj->getComponent<Recorder>(), a);
  auto* b = obj->addComponent<Recorder>(&journal, "b");
  EXPECT_EQ(obj->getComponent<Recorder>(), a);
  // More kinds looked up than are remembered: the oldest answers make room.
  EXPECT_EQ(obj->getComponent<Other>(), nullptr);
  EXPECT_EQ(obj->getComponent<Third>(), nullptr);
  auto* fourth = obj->addComponent<Fourth>();
  EXPECT_EQ(obj->getComponent<Fourth>(), fourth);
  EXPECT_EQ(obj->getComponent<Fifth>(), nullptr);
  // Four other kinds were asked for since the last Recorder lookup, so this answer must hold even
  // if the remembered one was dropped.
  EXPECT_EQ(obj->getComponent<Recorder>(), a);
  step();
  a->destroy();
  EXPECT_EQ(obj->getComponent<Recorder>(), a) << "destruction waits for the end of the frame";
  step();
  EXPECT_EQ(obj->getComponent<Recorder>(), b);
  fourth->destroy();
  step();
  EXPECT_EQ(obj->getComponent<Fourth>(), nullptr);
  // Every component matches the base type, so the first one left in order of adding is returned: a
  // and fourth are gone, which leaves b.
  EXPECT_EQ(obj->getComponent<platform::Component>(), b);
}

TEST_F(Destruction, DestroyHookMayDestroyOtherObjectsInTheSameFlush) {
  struct Chain : platform::Component {
    Ref<SceneObject> next;
    void onDestroy() override {
      // This runs while the flush is under way. The single step below must also finish the second
      // object, so the flush has to pick up targets added during it.
      if (auto* n = next.get()) n->destroy();
    }
  };
  SceneObject* first = scene().createObject("First");
  SceneObject* second = scene().createObject("Second");
  first->addComponent<Chain>()->next = second->ref();
  Ref<SceneObject> secondRef = second->ref();
  first->destroy();
  step();
  EXPECT_FALSE(secondRef);
}

}  // namespace
}  // namespace cg::test
