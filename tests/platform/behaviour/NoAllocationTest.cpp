// Ticking a tree must not touch the heap: hundreds of mobs tick every frame on a phone.
// This executable counts every global allocation while a tree ticks.

#if defined(__GNUC__) && !defined(__clang__)
// GCC pairs the inlined replacement new with std::free and warns; the pair is the one below.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

#include "TestTasks.h"
#include "platform/behaviour/TreeInstance.h"
#include "platform/behaviour/TreeLibrary.h"
#include "platform/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace {
bool g_counting = false;
long g_allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
  if (g_counting) ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace cg::test {
namespace {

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
  platform::SceneObject target("Target");
  platform::TreeInstance instance(asset);
  ASSERT_TRUE(instance.setVariable("MobGameObj", platform::Ref<platform::SceneObject>(&target), error)) << error;

  g_allocations = 0;
  g_counting = true;
  for (int i = 0; i < 300; ++i) {
    instance.tick(0.02f);
    if (i == 100) instance.setVariable("Ready", true, error);
    if (i == 200) instance.restart();
  }
  g_counting = false;
  EXPECT_EQ(g_allocations, 0);
  EXPECT_GT(*instance.variableAs<int>("Count"), 0) << "the reactive branch must have run";
}

}  // namespace
}  // namespace cg::test
