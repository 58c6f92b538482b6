/*
 * Checks that the panel shown between two levels announces exactly the level the next-level button
 * then opens. A run state is parsed into the checkpoint handler, the HUD is put into its
 * between-levels mode, and a frame lets the panel make its plan. The tests copy that plan, click
 * the button and compare the opened portals, or the mobs they release, with the copy. Panel and
 * button share the global random engine, so its state at the click decides whether the two agree.
 */
#include "PlayerFixture.h"
#include "PBHandlerBattleCache.pb.h"
#include "actors/HandlerMob.h"
#include "levels/HandlerCheckpoint.h"
#include "levels/LevelPlan.h"
#include "levels/PortalBev.h"
#include "platform/random/Random.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/TextLabel.h"
#include "ui/battle/UIBattle.h"
#include "ui/battle/UILevelPreview.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace cg::test {
namespace {

class LevelPreviewTest : public PlayerFixture {
 protected:
  // The listener set by a test captures that test's locals by reference. It is cleared before the
  // base teardown, so a portal releasing a mob later cannot call into a finished test.
  void TearDown() override {
    PortalBev::setReleaseListener({});
    PlayerFixture::TearDown();
  }
  UIBattle& hud() const { return *UIBattle::Instance(); }
  HandlerCheckpoint& checkpoint() const { return *HandlerCheckpoint::Instance(); }
  UILevelPreview& preview() const {
    return *hud().gameObject().find("LevelPreview")->getComponent<UILevelPreview>();
  }
  /// The run between level `lastLevel` and the next, with that crystal level, the HUD
  /// between levels and one frame run so the preview has drawn.
  void betweenLevels(int lastLevel, int crystalLevel) {
    MsgPB::AllHandlerCache run;
    run.mutable_checkpointcache()->set_checkpointlevel(lastLevel);
    run.mutable_checkpointcache()->set_crystallevel(crystalLevel);
    checkpoint().parseBattleCache(run);
    hud().setUIMode(false);
    step();
  }
  /// The portals the next-level button opened match the plan one by one.
  void expectLevelIs(const LevelPlan& plan) {
    const auto& portals = checkpoint().portals();
    // The size check comes first because the loop indexes the plan with the portals' index. A
    // failed ASSERT leaves just this helper, and the calling test goes on.
    ASSERT_EQ(portals.size(), plan.m_portals.size());
    for (std::size_t i = 0; i < portals.size(); ++i) {
      const PortalBev* portal = portals[i].get();
      ASSERT_NE(portal, nullptr);
      const LevelPlan::PortalPlan& planned = plan.m_portals[i];
      EXPECT_EQ(portal->portalSpawnMobId(), planned.m_portalSpawnMobId) << "portal " << i;
      EXPECT_EQ(glm::vec2(portal->transform().position()), planned.m_position) << "portal " << i;
      EXPECT_EQ(std::vector<int>(portal->m_mobSpawnQueue.begin(), portal->m_mobSpawnQueue.end()), planned.m_queue)
          << "portal " << i;
    }
  }
};

TEST_F(LevelPreviewTest, ThePreviewIsTheLevelTheNextLevelButtonOpens) {
  startRun();
  struct Case {
    int lastLevel;
    int crystalLevel;
  };
  // Ordinary levels, a boss level with a small and a large defence radius, the last level.
  for (const Case c : {Case{1, 1}, Case{9, 1}, Case{9, 4}, Case{10, 2}, Case{29, 3}}) {
    SCOPED_TRACE(testing::Message() << "after level " << c.lastLevel << ", crystal level " << c.crystalLevel);
    betweenLevels(c.lastLevel, c.crystalLevel);
    ASSERT_NE(preview().shownPlan(), nullptr);
    // A copy, since the panel's own plan is gone once the level has opened and a frame has run.
    const LevelPlan plan = *preview().shownPlan();
    EXPECT_EQ(plan.m_level, c.lastLevel + 1);
    // Every tenth level is a boss level: after level 9 comes 10, a boss; after 10 comes 11, none;
    // after 29 comes 30, a boss.
    EXPECT_EQ(plan.m_bBoss, (c.lastLevel + 1) % 10 == 0);
    EXPECT_FALSE(plan.m_portals.empty());
    // Looking again takes nothing from the run's generator.
    const platform::Random before = platform::Random::engine();
    ASSERT_TRUE(checkpoint().previewNextLevel());
    // The whole engine state is compared. A single draw made by looking would shift the numbers
    // the button is about to use and open another level.
    EXPECT_TRUE(before == platform::Random::engine());

    hud().onBtnNextLevelClick();
    ASSERT_TRUE(hud().isBattleMode());
    // Compared before the next step, while the portals stand as they were opened.
    expectLevelIs(plan);
    step();
    EXPECT_EQ(preview().shownPlan(), nullptr) << "the panel goes with the between-levels mode";
  }
}

TEST_F(LevelPreviewTest, TheMobsThePreviewCountsAreTheMobsThePortalsRelease) {
  startRun();
  betweenLevels(2, 1);
  const LevelPlan plan = *preview().shownPlan();
  std::map<int, int> expected;
  for (const auto& [mobId, count] : plan.mobCounts()) expected[mobId] = count;
  // The panel shows each kind once with the sum of its mobs.
  int shownTotal = 0;
  for (const UILevelPreview::MobKind& kind : preview().shownKinds()) shownTotal += kind.m_count;
  int plannedTotal = 0;
  for (const auto& [mobId, count] : expected) plannedTotal += count;
  // Only the sums are compared here; the counts by mob id are checked against the released mobs
  // below.
  EXPECT_EQ(shownTotal, plannedTotal);
  const std::string portals = hud().gameObject().find("LevelPreview/Panel/Portals")->getComponent<platform::TextLabel>()->text();
  EXPECT_NE(portals.find(std::to_string(plan.m_portals.size())), std::string::npos) << portals;

  hud().onBtnNextLevelClick();
  // Collected right after the click and used for identity alone, to tell this level's portals from
  // older ones.
  std::vector<const PortalBev*> level;
  for (const auto& portal : checkpoint().portals()) level.push_back(portal.get());
  std::map<int, int> released;
  PortalBev::setReleaseListener([&](PortalBev& portal, int mobId, platform::SceneObject*) {
    // Portals of the run's first level are still closing: only this level's count.
    if (std::find(level.begin(), level.end(), &portal) != level.end()) ++released[mobId];
  });
  // At most 14,400 frames, so a portal that stays open ends in the failed check below and not in
  // an endless loop.
  for (int i = 0; i < 60 * 240 && checkpoint().hasOpenPortal(); ++i) {
    step();
    // Clears the field on every thirtieth pass, starting with the first, so released mobs do not
    // pile up during the long run.
    if (i % 30 == 0) HandlerMob::Instance()->clearAllMob();
  }
  EXPECT_FALSE(checkpoint().hasOpenPortal());
  // Map equality also catches a mob id that was released without being planned, or planned and not
  // released.
  EXPECT_EQ(released, expected);
}

TEST_F(LevelPreviewTest, ADrawBetweenLevelsChangesTheLevelAndThePreviewFollowsIt) {
  startRun();
  betweenLevels(4, 1);
  const LevelPlan before = *preview().shownPlan();
  platform::Random::engine().value();  // something draws while the player shops
  // The panel needs a frame to notice the moved engine and plan again.
  step();
  const LevelPlan after = *preview().shownPlan();
  std::vector<std::vector<int>> queuesBefore, queuesAfter;
  for (const auto& p : before.m_portals) queuesBefore.push_back(p.m_queue);
  for (const auto& p : after.m_portals) queuesAfter.push_back(p.m_queue);
  EXPECT_NE(queuesBefore, queuesAfter);
  hud().onBtnNextLevelClick();
  expectLevelIs(after);
}

}  // namespace
}  // namespace cg::test
