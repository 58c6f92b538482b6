// A battle under way allocates nothing: mobs that dash, shoot and touch the crystal (whose
// "under attack" tip shows again and again) on the real templates, trees on, counted
// with the allocation counter once every pool and list has met its first use. Counting
// allocations is no timing: the figure is exact and the same on every machine.

#include "MobFixture.h"
#include "actors/CrystalBev.h"
#include "actors/MobBev.h"
#include "combat/MobSkill_Catapult.h"
#include "fx/ResPool.h"
#include "platform/memory/AllocationCounter.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "ui/UIMgr.h"
#include "ui/UIRoot.h"
#include "ui/UITextTip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace cg::test {
namespace {

using platform::SceneObject;

constexpr float kFrame = 1.0f / 64.0f;

class SteadyBattleAllocationTest : public MobFixture {
 protected:
  void SetUp() override {
    MobFixture::SetUp();
    engine().clock().setFixedDeltaTime(kFrame);
    m_crystal->getComponent<platform::CircleCollider2D>()->setRadius(0.75f);
    if (!ResPool::Instance()) scene().createObject("Pools")->addComponent<ResPool>();
    createUIRoot(scene());
    step();
    ASSERT_NE(UITextTip::Instance(), nullptr);
    // The crystal outlasts the test.
    m_crystal->roleData().initAttrValue(RoleBev::AttrType::HP, 1 << 30);
  }
  void frames(int n) { step(n, kFrame); }
};

TEST_F(SteadyBattleAllocationTest, DashesBoltsAndCrystalHitsAllocateNothingOnceTheBattleIsUnderWay) {
  // Chasers (contact damage on the crystal), shooters and dashers on a ring around it.
  const int kinds[] = {101, 301, 401};
  constexpr int kEach = 4;
  std::vector<SceneObject*> mobs;
  std::vector<MobSkill_Catapult*> dashes;
  std::vector<const MobBev*> dashers;
  for (int i = 0; i < kEach * static_cast<int>(std::size(kinds)); ++i) {
    const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / (kEach * std::size(kinds));
    const float r = 5.0f + static_cast<float>(i % 3);
    SceneObject* mob = spawn(kinds[i % std::size(kinds)], {r * std::cos(a), r * std::sin(a)}, true);
    ASSERT_NE(mob, nullptr);
    mobs.push_back(mob);
    if (auto* dash = mob->getComponentInChildren<MobSkill_Catapult>(true)) {
      dashes.push_back(dash);
      dashers.push_back(&mobOf(mob));
    }
  }
  ASSERT_EQ(dashes.size(), static_cast<std::size_t>(kEach));
  // Ten seconds: every mob has dashed, shot or touched the crystal, the tip has shown.
  frames(640);

  const ResPool::GBPoolInfo* bolts = ResPool::Instance()->findPoolInfo("Bullets/MobBolt");
  ASSERT_NE(bolts, nullptr) << "the shooters fire the mob bolt";
  const SceneObject& tip = UITextTip::Instance()->gameObject();
  const int crystalHp = m_crystal->getRoleAttrValue(RoleBev::AttrLevelType::CURR, RoleBev::AttrType::HP);
  std::vector<bool> wasDashing(dashes.size(), false);
  int launches = 0;
  int pushedFrames = 0;
  int tipShows = 0;
  std::size_t boltsInFlight = 0;
  bool tipShown = tip.activeSelf();

  const long before = platform::allocationCount();
  for (int f = 0; f < 960; ++f) {
    frames(1);
    for (std::size_t i = 0; i < dashes.size(); ++i) {
      if (dashes[i]->isDashing() && !wasDashing[i]) ++launches;
      // A dash launched again pushes its mob like the first one did.
      if (dashes[i]->isDashing() && dashers[i]->isInSpecialMoving()) ++pushedFrames;
      wasDashing[i] = dashes[i]->isDashing();
    }
    if (tip.activeSelf() && !tipShown) ++tipShows;
    tipShown = tip.activeSelf();
    boltsInFlight = std::max(boltsInFlight, bolts->m_listActive.size());
  }
  const long allocations = platform::allocationCount() - before;

  // The window holds what allocated before: dashes, bolts in flight, the tip shown again.
  EXPECT_GE(launches, kEach) << "every dasher dashes again within 15 s";
  EXPECT_GE(pushedFrames, launches) << "each dash pushes its mob for a frame at least";
  EXPECT_GT(boltsInFlight, 0u);
  EXPECT_GE(tipShows, 3) << "the tip shows every two seconds while the crystal is hit";
  EXPECT_LT(m_crystal->getRoleAttrValue(RoleBev::AttrLevelType::CURR, RoleBev::AttrType::HP), crystalHp);
  EXPECT_EQ(allocations, 0) << "heap allocations in 15 s of steady battle";
}

}  // namespace
}  // namespace cg::test
