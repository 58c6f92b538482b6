#include "GameFixture.h"
#include "actors/HandlerMob.h"
#include "actors/HitValues.h"
#include "actors/MobBev.h"
#include "levels/HandlerCheckpoint.h"
#include "platform/scene/SceneObject.h"
#include "ui/HpHudMgr.h"

#include <gtest/gtest.h>

#include <vector>

namespace cg::test {
namespace {

/// The whole game scene playing level 1, with every mob killed as soon as it appears.
class LevelEndTest : public GameFixture {};

TEST_F(LevelEndTest, TheLevelEndsOnlyAfterEveryPortalIsGone) {
  buildScene();
  step(2);  // the main menu opens and resets the battle state
  if (!HpHudMgr::Instance()) createHpHudMgr(scene());
  HandlerCheckpoint* checkpoint = HandlerCheckpoint::Instance();
  HandlerMob* mobs = HandlerMob::Instance();
  ASSERT_NE(checkpoint, nullptr);
  ASSERT_NE(mobs, nullptr);
  ASSERT_TRUE(checkpoint->generateNextLevel());
  checkpoint->startNextLevel();
  ASSERT_TRUE(checkpoint->hasOpenPortal());

  bool sawBattle = false;
  int kills = 0;
  int emptyFramesWithPortal = 0;
  std::vector<platform::SceneObject*> living;
  for (int frame = 0; frame < 30 * 120 && !(sawBattle && !mobs->BBattleing()); ++frame) {
    step(1, 1.0f / 30.0f);
    if (mobs->BBattleing()) sawBattle = true;
    if (sawBattle && checkpoint->hasOpenPortal()) {
      EXPECT_TRUE(mobs->BBattleing()) << "frame " << frame;
      if (mobs->getAllMob().empty()) ++emptyFramesWithPortal;
    }
    living.clear();
    for (const auto& ref : mobs->getAllMob()) living.push_back(ref.get());
    for (platform::SceneObject* obj : living) {
      obj->getComponent<MobBev>()->doDamage(HitValues(1 << 30));
      ++kills;
    }
  }
  EXPECT_TRUE(sawBattle);
  EXPECT_FALSE(mobs->BBattleing());
  EXPECT_FALSE(checkpoint->hasOpenPortal());
  EXPECT_GE(kills, 10);  // two portals of five or six mobs each
  EXPECT_GT(emptyFramesWithPortal, 0);
}

}  // namespace
}  // namespace cg::test
