// Ticking a tree must not touch the heap: hundreds of mobs tick every frame on a phone.
// This executable counts every global allocation while a tree ticks.

#include "TestTasks.h"
#include "platform/behaviour/TreeInstance.h"
#include "platform/behaviour/TreeLibrary.h"
#include "platform/memory/AllocationCounter.h"
#include "platform/scene/SceneObject.h"

#include <gtest/gtest.h>

namespace cg::test {
namespace {

// The test actions have no id here, because noting a hook in the journal would itself allocate.
// Loading the tree and building the instance may allocate freely, since both come before the count
// is read.
TEST(TreeTick, AllocatesNothing) {
  registerTestTasks();
  std::string error;
  auto asset = platform::TreeLibrary::shared().loadFromText(
      "<BehaviorTree restartWhenComplete='true'>"
      "<Variables><Variable name='MobGameObj' type='Object'/><Variable name='Ready' type='Bool'/>"
      "<Variable name='Count' type='Int'/></Variables>"
      "<Selector>"
      "  <Sequence abort='lowerPriority'><FlagCondition flag='$Ready'/><CountUp counter='$Count'/>"
      "    <TestAction results='R,S'/></Sequence>"
      "  <Parallel><HasTarget target='$MobGameObj'/><Repeat count='3'><TestAction results='R,S'/></Repeat></Parallel>"
      "  <Sequence><Inverter><TestCondition results='F'/></Inverter><Wait seconds='0.05'/>"
      "    <Succeeder><TestAction results='R,F'/></Succeeder></Sequence>"
      "</Selector></BehaviorTree>",
      "mob.xml", &error);
  ASSERT_TRUE(asset) << error;
  // Declared before the instance that refers to it, so it is destroyed after it.
  platform::SceneObject target("Target");
  platform::TreeInstance instance(asset);
  ASSERT_TRUE(instance.setVariable("MobGameObj", platform::Ref<platform::SceneObject>(&target), error)) << error;

  // The window also covers setVariable and restart in the loop, which are held to zero allocations
  // like the ticks.
  const long before = platform::allocationCount();
  for (int i = 0; i < 300; ++i) {
    instance.tick(0.02f);
    // Ready is false up to i = 100, so the first branch fails at its condition. From i = 101 it
    // passes and CountUp runs, which the check on Count relies on.
    if (i == 100) instance.setVariable("Ready", true, error);
    if (i == 200) instance.restart();
  }
  EXPECT_EQ(platform::allocationCount() - before, 0);
  EXPECT_GT(*instance.variableAs<int>("Count"), 0) << "the reactive branch must have run";
}

}  // namespace
}  // namespace cg::test
