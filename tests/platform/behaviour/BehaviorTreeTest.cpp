/*
 * Runs behaviour trees on scene objects and compares the journal written by the test tasks, such
 * as "idle.start idle.update", with the exact order of hooks expected. takeJournal() hands over
 * what was recorded since the last call, so each check covers just the steps before it. Ticks
 * happen inside step(), while restarting, switching off or swapping a tree aborts its running task
 * at once, before any further step. The other tests cover typed variables, separate instances and
 * load errors.
 */
#include "EngineFixture.h"
#include "TestTasks.h"
#include "platform/behaviour/BehaviorTree.h"
#include "platform/behaviour/TreeLibrary.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/TemplateLibrary.h"

#include <gtest/gtest.h>

namespace cg::test {
namespace {

using platform::BehaviorTree;
using platform::SceneObject;

class BehaviorTreeTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    platform::Resources::shared().addRoot(CG_TEST_SOURCE_DIR "/tests/platform/behaviour");
    platform::registerBehaviourComponents(platform::ComponentRegistry::shared());
    // The library outlives a single test, and a cached result, good or bad, would hide the loading
    // and the once-only errors that a later test counts.
    platform::TreeLibrary::shared().clearCache();
    registerTestTasks();
    // The journal and the log are emptied last, so nothing recorded during set-up reaches a test's
    // first check.
    journal().clear();
    platform::log::clearCaptured();
  }

  // A mob with its tree on an "AI" child, as the game's templates build it.
  BehaviorTree* spawnMob(SceneObject*& mob) {
    mob = platform::TemplateLibrary::shared().instantiate("BehaviourTest/Mob", nullptr, scene());
    EXPECT_NE(mob, nullptr);
    // The tree sits on the child, not on the mob itself, and null is returned when the template
    // could not be built.
    return mob ? mob->find("AI")->getComponent<BehaviorTree>() : nullptr;
  }

  // Returns a count so that tests can require an error exactly once, not merely its presence.
  static std::size_t errorsContaining(std::string_view fragment) {
    std::size_t n = 0;
    for (const auto& e : platform::log::captured()) {
      if (e.level == platform::log::Level::Error && e.text.find(fragment) != std::string::npos) ++n;
    }
    return n;
  }
};

TEST_F(BehaviorTreeTest, TemplateNamesTheTreeAndTasksReadTheVariableTheGameSets) {
  SceneObject* mob = nullptr;
  BehaviorTree* tree = spawnMob(mob);
  ASSERT_NE(tree, nullptr);
  EXPECT_TRUE(tree->hasTree());
  EXPECT_EQ(tree->treePath(), "BehaviourTest/Mob");

  step();
  // With no MobGameObj set, the tree falls through to its idle task.
  EXPECT_EQ(takeJournal(), "idle.start idle.update");
  EXPECT_EQ(tree->status(), TaskStatus::Running);

  ASSERT_TRUE(tree->setVariable("MobGameObj", mob));
  ASSERT_TRUE(tree->setVariable("Range", 4.0f));
  tree->restart();
  // restart() only ends the old run; the new one begins with the next step.
  EXPECT_EQ(takeJournal(), "idle.abort idle.end");
  step();
  // The probe task prints the target's name and the range, so the 4 shows that the written value
  // replaced the tree's 2.5.
  EXPECT_EQ(takeJournal(), "probe Mob 4 chase.start chase.update");
  ASSERT_NE(tree->getVariable<platform::Ref<SceneObject>>("MobGameObj"), nullptr);
  EXPECT_EQ(tree->getVariable<platform::Ref<SceneObject>>("MobGameObj")->get(), mob);
}

TEST_F(BehaviorTreeTest, EveryComponentRunsItsOwnInstance) {
  SceneObject* first = nullptr;
  SceneObject* second = nullptr;
  BehaviorTree* a = spawnMob(first);
  BehaviorTree* b = spawnMob(second);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a->instance(), b->instance());
  EXPECT_EQ(&a->instance()->asset(), &b->instance()->asset()) << "the compiled tree is shared";
  // Set on the first tree alone: the first then chases while the second idles, so variables belong
  // to the instance although the compiled tree is shared.
  a->setVariable("MobGameObj", first);
  step();
  EXPECT_EQ(takeJournal(), "probe Mob 2.5 chase.start chase.update idle.start idle.update");
}

TEST_F(BehaviorTreeTest, WrongVariableWritesAreRefusedWithAnError) {
  SceneObject* mob = nullptr;
  BehaviorTree* tree = spawnMob(mob);
  // Three ways to be refused: a wrong type, an unknown name, and text for a number. Each returns
  // false and logs one error of its own.
  EXPECT_FALSE(tree->setVariable("MobGameObj", 2.0f));
  EXPECT_FALSE(tree->setVariable("Target", mob));
  EXPECT_FALSE(tree->setVariable("Range", "far"));
  EXPECT_EQ(errorsContaining("variable \"MobGameObj\" is Object, not Float"), 1u);
  EXPECT_EQ(errorsContaining("no variable \"Target\""), 1u);
  EXPECT_EQ(errorsContaining("variable \"Range\" is Float, not String"), 1u);
  // The refused write left the tree's declared default in place.
  EXPECT_FLOAT_EQ(*tree->getVariable<float>("Range"), 2.5f);
}

TEST_F(BehaviorTreeTest, ADestroyedTargetReadsAsNone) {
  SceneObject* mob = nullptr;
  BehaviorTree* tree = spawnMob(mob);
  SceneObject* player = scene().createObject("Player");
  tree->setVariable("MobGameObj", player);
  step();
  EXPECT_EQ(takeJournal(), "probe Player 2.5 chase.start chase.update");
  player->destroy();
  step();  // destroyed at the end of this frame
  // Drops what was recorded during the frame in which the player still existed.
  takeJournal();
  tree->restart();
  step();
  // The first two entries come from restart(). No probe or chase follows, so the reference to the
  // destroyed player reads as empty and the tree goes idle.
  EXPECT_EQ(takeJournal(), "chase.abort chase.end idle.start idle.update");
}

TEST_F(BehaviorTreeTest, DeactivationAbortsTheTreeAndReactivationStartsAtTheRoot) {
  SceneObject* mob = nullptr;
  BehaviorTree* tree = spawnMob(mob);
  tree->setVariable("MobGameObj", mob);
  step(2);
  EXPECT_EQ(takeJournal(), "probe Mob 2.5 chase.start chase.update chase.update");

  mob->setActive(false);
  // Checked with no step in between: the abort happens inside setActive().
  EXPECT_EQ(takeJournal(), "chase.abort chase.end");
  step(3);
  EXPECT_EQ(takeJournal(), "") << "an inactive tree does not tick";

  mob->setActive(true);
  step();
  EXPECT_EQ(takeJournal(), "probe Mob 2.5 chase.start chase.update") << "variables survive deactivation";

  // Disabling the component alone has the same effect as deactivating its object.
  tree->setEnabled(false);
  EXPECT_EQ(takeJournal(), "chase.abort chase.end");
  step();
  EXPECT_EQ(takeJournal(), "");
}

TEST_F(BehaviorTreeTest, ATaskThatDeactivatesItsOwnTreeStopsTheTickAtOnce) {
  SceneObject* mob = scene().createObject("Mob");
  auto* tree = mob->addComponent<BehaviorTree>();
  ASSERT_TRUE(tree->setTreePath("BehaviourTest/SelfDestruct"));
  step();
  // The third child never starts; the first is aborted once the running hook returns.
  EXPECT_EQ(takeJournal(), "a.start a.update deactivate a.abort a.end");
  EXPECT_EQ(tree->status(), TaskStatus::Inactive);
  EXPECT_FALSE(mob->activeSelf());

  mob->setActive(true);
  // Nothing is left over from the cut-off run: the tree starts at its root again and goes the same
  // way.
  step();
  EXPECT_EQ(takeJournal(), "a.start a.update deactivate a.abort a.end");
}

TEST_F(BehaviorTreeTest, AMalformedTreeIsLoggedOnceAndLeavesNoTree) {
  SceneObject* first = scene().createObject("First");
  SceneObject* second = scene().createObject("Second");
  auto* a = first->addComponent<BehaviorTree>();
  auto* b = second->addComponent<BehaviorTree>();
  EXPECT_FALSE(a->setTreePath("BehaviourTest/Broken"));
  // The backslash spelling names the same tree, so the second failure reuses the first result and
  // adds no error.
  EXPECT_FALSE(b->setTreePath("BehaviourTest\\Broken"));
  EXPECT_EQ(errorsContaining("trees/BehaviourTest/Broken.xml:3: <TestAction>: attribute \"speed\"=\"fast\""), 1u);
  EXPECT_EQ(platform::log::errorCount(), 1u);

  EXPECT_FALSE(a->setVariable("MobGameObj", first)) << "no tree: nothing to set, and no second error";
  step(2);
  EXPECT_EQ(a->status(), TaskStatus::Inactive);
  EXPECT_EQ(takeJournal(), "") << "no part of a rejected tree runs";

  EXPECT_FALSE(a->setTreePath("BehaviourTest/Missing"));
  EXPECT_FALSE(b->setTreePath("BehaviourTest/Missing"));
  EXPECT_EQ(errorsContaining("behaviour tree \"BehaviourTest/Missing\" not found"), 1u);
  // One error for the broken tree and one for the missing one, however many components asked.
  EXPECT_EQ(platform::log::errorCount(), 2u);
}

TEST_F(BehaviorTreeTest, SetTreePathSwapsTheTreeAndAbortsTheOldOne) {
  SceneObject* mob = nullptr;
  BehaviorTree* tree = spawnMob(mob);
  step();
  EXPECT_EQ(takeJournal(), "idle.start idle.update");
  ASSERT_TRUE(tree->setTreePath("BehaviourTest/SelfDestruct"));
  EXPECT_EQ(takeJournal(), "idle.abort idle.end");
  // Variables come from the tree's own declarations and do not carry over from the tree it
  // replaced.
  EXPECT_FALSE(tree->setVariable("MobGameObj", mob)) << "the new tree declares no such variable";
}

}  // namespace
}  // namespace cg::test
