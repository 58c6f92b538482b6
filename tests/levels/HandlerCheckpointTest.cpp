/*
 * Checks how HandlerCheckpoint runs the levels, first its random choice of portal rows without a
 * scene, then whole runs in one. A run goes in a fixed order: generateNextLevel opens the portals
 * of the level after the current one, and startNextLevel then raises the level counter.
 * resetPlayData clears a run, while restoreRun puts one back at a given level and crystal level.
 * Random results are checked by seeding the shared engine, repeating over many seeds and comparing
 * what turned up with what is allowed. The later tests cover crystal upgrades paid from a purse,
 * the end index and drops on the map.
 */
#include "LevelFixture.h"
#include "PBHandlerBattleCache.pb.h"
#include "actors/CrystalBev.h"
#include "actors/MapRoomBaseCtrl.h"
#include "actors/MapWoodenBoxBev.h"
#include "config/CryStalLevelConfig.h"
#include "config/MultiLanguage.h"
#include "config/PortalSpawnMobConfig.h"
#include "core/HandlerMgr.h"
#include "levels/HandlerCheckpoint.h"
#include "levels/PortalBev.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/random/Random.h"
#include "platform/scene/LayerNames.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/TextLabel.h"
#include "ui/UITextTip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

namespace cg::test {
namespace {

using platform::Random;
using platform::SceneObject;

// Several tests demand that every permitted outcome turns up at least once, so the number of seeds
// must be large enough for the rarest one. The seeds are fixed, so a result repeats from run to
// run.
constexpr int kSeeds = 2000;

// ---- portal ids, drawn without a scene ------------------------------------------------

struct CountRange {
  int level;
  // Both bounds are inclusive, and each count between them has to occur for some seed.
  int min;
  int max;
};

TEST(PortalIds, EachLevelOpensTheListedNumberOfPortals) {
  // The levels listed here differ from their neighbours. The loops below fill in the ranges
  // between them, so that levels 1 to 30 each have one row.
  std::vector<CountRange> table = {{1, 2, 2}, {10, 4, 5}, {11, 4, 4}, {20, 4, 5}, {21, 5, 5}, {30, 5, 5}};
  for (int a = 2; a <= 9; ++a) table.push_back({a, 3, 4});
  for (int a = 12; a <= 19; ++a) table.push_back({a, 4, 5});
  for (int a = 22; a <= 29; ++a) table.push_back({a, 5, 6});
  for (const CountRange& row : table) {
    std::set<std::size_t> seen;
    for (int seed = 0; seed < kSeeds; ++seed) {
      // Seeded anew for each draw, so a failing seed can be replayed alone, without the draws
      // before it.
      Random::engine().seed(static_cast<std::uint32_t>(seed));
      const std::size_t n = HandlerCheckpoint::portalIds(row.level).size();
      ASSERT_GE(n, static_cast<std::size_t>(row.min)) << "level " << row.level;
      ASSERT_LE(n, static_cast<std::size_t>(row.max)) << "level " << row.level;
      seen.insert(n);
    }
    // Comparing the number of distinct counts catches a draw stuck at one end: level 10 allows 4
    // and 5, so 5 - 4 + 1 = 2 different counts must have been seen.
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(row.max - row.min + 1)) << "level " << row.level;
  }
}

TEST(PortalIds, OrdinaryLevelsOpenTheirOwnRowAndExtrasNeverCrossABossLevel) {
  // Level 1 is left out because it opens just its two own portals, and the check below demands at
  // least one extra.
  for (int a = 2; a <= 29; ++a) {
    if (a % 10 == 0) continue;
    // The number of portals of the level's own row: 2 for level 5, 3 for level 15 and 4 for level
    // 25. They come first in the list, and the extras follow.
    const std::size_t base = a >= 20 ? 4 : a >= 10 ? 3 : 2;
    std::set<int> extras;
    for (int seed = 0; seed < kSeeds; ++seed) {
      Random::engine().seed(static_cast<std::uint32_t>(seed));
      const std::vector<int> ids = HandlerCheckpoint::portalIds(a);
      ASSERT_GT(ids.size(), base) << "level " << a;
      for (std::size_t i = 0; i < base; ++i) ASSERT_EQ(ids[i], a) << "level " << a;
      // Of the levels in this loop these are 11 and 21, with 3 + 1 = 4 and 4 + 1 = 5 portals.
      if (a % 10 == 1) {
        ASSERT_EQ(ids.size(), base + 1) << "level " << a << " gets exactly one extra portal";
      }
      extras.insert(ids.begin() + static_cast<std::ptrdiff_t>(base), ids.end());
    }
    // An extra repeats the level's own row or takes a neighbour's, but not across a multiple of
    // ten: level 15 allows 14, 15 and 16, level 19 only 18 and 19, level 21 only 21 and 22.
    std::set<int> allowed = {a};
    if (a % 10 != 9) allowed.insert(a + 1);
    if (a % 10 != 1) allowed.insert(a - 1);
    EXPECT_EQ(extras, allowed) << "level " << a;
  }
}

TEST(PortalIds, BossLevelsOpenTheBossRowAndRowsOfTheTenBefore) {
  for (const int a : {10, 20}) {
    std::set<int> others;
    for (int seed = 0; seed < kSeeds; ++seed) {
      Random::engine().seed(static_cast<std::uint32_t>(seed));
      const std::vector<int> ids = HandlerCheckpoint::portalIds(a);
      // The boss row is always first, and the scene test for boss levels relies on that position
      // too.
      ASSERT_EQ(ids.front(), a);
      others.insert(ids.begin() + 1, ids.end());
    }
    std::set<int> expected;
    // For level 20 this gives 11 to 19. Equality of the sets means that each of the nine rows
    // turns up and that the boss row is not drawn again.
    for (int i = a - 9; i <= a - 1; ++i) expected.insert(i);
    EXPECT_EQ(others, expected) << "level " << a;
  }
}

TEST(PortalIds, LevelThirtyOpensOneFinalRowTwoBossRowsAndTwoOfTheTwenties) {
  // Keyed by the first id drawn. Each final row leaves out one of 10, 20 and 30 and is followed by
  // the other two in rising order.
  const std::map<int, std::vector<int>> bosses = {{31, {20, 30}}, {32, {10, 30}}, {33, {10, 20}}};
  std::set<int> finals, twenties;
  for (int seed = 0; seed < kSeeds; ++seed) {
    Random::engine().seed(static_cast<std::uint32_t>(seed));
    const std::vector<int> ids = HandlerCheckpoint::portalIds(30);
    ASSERT_EQ(ids.size(), 5u);
    ASSERT_TRUE(bosses.count(ids[0])) << ids[0];
    EXPECT_EQ(std::vector<int>(ids.begin() + 1, ids.begin() + 3), bosses.at(ids[0]));
    finals.insert(ids[0]);
    for (std::size_t i = 3; i < 5; ++i) {
      ASSERT_GE(ids[i], 21);
      ASSERT_LE(ids[i], 29);
      twenties.insert(ids[i]);
    }
  }
  // All three final rows and all nine rows from 21 to 29 must occur over the seeds, so no choice
  // is out of reach.
  EXPECT_EQ(finals.size(), 3u);
  EXPECT_EQ(twenties.size(), 9u);
}

TEST(PortalIds, NoLevelOutsideTheRunHasPortals) {
  EXPECT_TRUE(HandlerCheckpoint::portalIds(0).empty());
  EXPECT_TRUE(HandlerCheckpoint::portalIds(31).empty());
}

// ---- the level in the scene -------------------------------------------------------

/// The angle of `pos` is a whole number of radians (mod 2 pi): the draw is an integer
/// used as radians, not degrees.
bool atWholeRadian(glm::vec2 pos) {
  const double angle = std::atan2(pos.y, pos.x);
  // Tries whole numbers from 0 to 359, the values a draw meant as degrees would take.
  for (int k = 0; k < 360; ++k) {
    // The remainder folds the difference into the range from -pi to pi, so full turns drop out. A
    // draw of 5 comes back from atan2 as about -1.283; the difference of -6.283 is one whole turn
    // and folds to about 0.
    const double d = std::remainder(angle - k, 2.0 * std::numbers::pi);
    // The tolerance lets roughly 11 percent of the circle pass by chance, so a single match proves
    // little. The caller checks 80 portals.
    if (std::abs(d) < 1e-3) return true;
  }
  return false;
}

class LevelGeneration : public LevelFixture {
 protected:
  /// Starts a new run after level `lastLevel` at crystal level `crystalLevel` and
  /// generates the next level with `seed`.
  std::vector<PortalBev*> generate(int lastLevel, int crystalLevel, std::uint32_t seed) {
    // Clears what an earlier call left behind, so tests can call this in a loop.
    HandlerMgr::Instance()->resetPlayData();
    restoreRun(lastLevel, crystalLevel);
    // Seeded after the reset and the restore, so that any numbers those draw cannot shift the
    // portals.
    Random::engine().seed(seed);
    // An EXPECT, because ASSERT macros return without a value and cannot be used in a function
    // that returns one.
    EXPECT_TRUE(checkpoint().generateNextLevel());
    std::vector<PortalBev*> portals;
    // The raw pointers do not keep the portals alive, so callers must be done with them before the
    // next reset.
    for (const auto& p : checkpoint().portals()) portals.push_back(p.get());
    return portals;
  }
};

TEST_F(LevelGeneration, TheMapStandsUnderMapaRootWithItsSceneryBesideIt) {
  SceneObject* root = scene().findRoot("MapaRoot");
  ASSERT_NE(root, nullptr);
  SceneObject* map = checkpoint().getMapGameObj();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->parent(), root);
  EXPECT_EQ(map->name(), "TempBattleMap1");
  EXPECT_NE(map->getComponent<MapRoomBaseCtrl>(), nullptr);
  SceneObject* scenery = root->find("Scenery");
  ASSERT_NE(scenery, nullptr);
  EXPECT_TRUE(scenery->activeInHierarchy());

  // Walls and obstacles block on the wall layer, breakable crates on the map-prop layer
  // (bullets hit them, aiming looks past them); pads are triggers on the trigger layer.
  const auto& layers = platform::LayerNames::shared();
  // Each name is dereferenced without a check, so all three layers must be defined.
  const int wall = *layers.find("Wall");
  const int mapProp = *layers.find("MapProp");
  const int trigger = *layers.find("Trigger");
  std::vector<platform::Collider2D*> colliders;
  scenery->getComponentsInChildren(colliders);
  // The 12 are the 8 crates and 4 pads counted below, which leaves at least four colliders for the
  // wall layer.
  ASSERT_GE(colliders.size(), 4u + 12u);
  int crates = 0;
  int pads = 0;
  for (const auto* c : colliders) {
    const SceneObject& obj = c->gameObject();
    if (obj.layer() == mapProp) {
      ++crates;
      EXPECT_NE(obj.getComponent<MapWoodenBoxBev>(), nullptr) << obj.name();
    } else if (obj.layer() == trigger) {
      ++pads;
      EXPECT_TRUE(c->isTrigger()) << obj.name();
    } else {
      EXPECT_EQ(obj.layer(), wall) << obj.name();
    }
    // Checked in both directions: a pad has to be a trigger, and a wall or crate must not be one,
    // or it would stop blocking.
    EXPECT_EQ(c->isTrigger(), obj.layer() == trigger) << obj.name();
  }
  EXPECT_EQ(crates, 8);
  EXPECT_EQ(pads, 4);
  EXPECT_EQ(platform::log::errorCount(), 0u);
}

TEST_F(LevelGeneration, TheFirstLevelOpensTwoOrdinaryPortalsOfRowOneOutsideTheDefenceRange) {
  const float range = static_cast<float>(CryStalLevelConfig::Instance().findCryStalLevelType(1)->m_defRange);
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    const std::vector<PortalBev*> portals = generate(0, 1, seed);
    ASSERT_EQ(portals.size(), 2u);
    for (PortalBev* portal : portals) {
      ASSERT_NE(portal, nullptr);
      EXPECT_EQ(portal->portalSpawnMobId(), 1);
      EXPECT_EQ(portal->gameObject().name(), "Portal");
      EXPECT_EQ(portal->gameObject().parent(), checkpoint().getMapGameObj());
      const float d = distanceFromOrigin(portal->gameObject());
      // The crystal of level 1 has a range of 5, so ordinary portals stand between 7 and 11 units
      // out. The small slack absorbs float rounding.
      EXPECT_GE(d, range + 2.0f - 1e-3f);
      EXPECT_LE(d, range + 6.0f + 1e-3f);
      EXPECT_TRUE(atWholeRadian(glm::vec2(portal->transform().position())));
      EXPECT_FLOAT_EQ(portal->transform().position().z, 0.0f);
    }
  }
}

TEST_F(LevelGeneration, BossLevelsOpenRedPortalsInsideTheDefenceRange) {
  struct Case {
    int lastLevel;
    int crystalLevel;
  };
  // These open levels 10, 20 and 30, each with a different crystal level, so the outer limit has
  // to follow the crystal and not the level.
  for (const Case c : {Case{9, 1}, Case{19, 6}, Case{29, 3}}) {
    const float range =
        static_cast<float>(CryStalLevelConfig::Instance().findCryStalLevelType(c.crystalLevel)->m_defRange);
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
      const std::vector<PortalBev*> portals = generate(c.lastLevel, c.crystalLevel, seed);
      ASSERT_GE(portals.size(), 4u);
      // Level 30 starts with a row from 31 to 33 and not with its own number, so only the count is
      // checked here.
      if (c.lastLevel == 29) {
        EXPECT_EQ(portals.size(), 5u);
      } else {
        EXPECT_EQ(portals.front()->portalSpawnMobId(), c.lastLevel + 1);
      }
      for (PortalBev* portal : portals) {
        EXPECT_EQ(portal->gameObject().name(), "PortalRed");
        const float d = distanceFromOrigin(portal->gameObject());
        // The inner limit stays at 4 whatever the crystal, while the outer one is its range:
        // between 4 and 5 units at crystal level 1.
        EXPECT_GE(d, 4.0f - 1e-3f);
        EXPECT_LE(d, range + 1e-3f);
      }
    }
  }
}

TEST_F(LevelGeneration, ALargerCrystalPushesOrdinaryPortalsOutward) {
  const float range = static_cast<float>(CryStalLevelConfig::Instance().findCryStalLevelType(6)->m_defRange);
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    for (PortalBev* portal : generate(14, 6, seed)) {
      const float d = distanceFromOrigin(portal->gameObject());
      EXPECT_GE(d, range + 2.0f - 1e-3f);
      EXPECT_LE(d, range + 6.0f + 1e-3f);
    }
  }
}

TEST_F(LevelGeneration, EveryRowALevelCanOpenHasAConfiguration) {
  // The ids go past the thirty levels because level 30 also opens the final rows 31 to 33.
  for (int id = 1; id <= 33; ++id) {
    EXPECT_NE(PortalSpawnMobConfig::Instance().findPortalSpawnMobType(id), nullptr) << id;
  }
}

TEST_F(LevelGeneration, StartingTheFirstLevelCreatesTheCrystalAtTheOriginAndStartsThePortals) {
  HandlerMgr::Instance()->resetPlayData();
  // Lets the reset finish destroying, so the crystal found later must come from startNextLevel.
  step();
  EXPECT_EQ(CrystalBev::Instance(), nullptr);
  ASSERT_TRUE(checkpoint().generateNextLevel());
  // Generating only prepares the level; the counter moves when it starts.
  EXPECT_EQ(checkpoint().CurrLevel(), 0);
  checkpoint().startNextLevel();
  EXPECT_EQ(checkpoint().CurrLevel(), 1);
  CrystalBev* crystal = CrystalBev::Instance();
  ASSERT_NE(crystal, nullptr);
  EXPECT_EQ(crystal->gameObject().parent(), checkpoint().getMapGameObj());
  EXPECT_FLOAT_EQ(distanceFromOrigin(crystal->gameObject()), 0.0f);
  EXPECT_EQ(crystal->getRoleAttrValue(RoleBev::AttrLevelType::MAX, RoleBev::AttrType::HP),
            CryStalLevelConfig::Instance().findCryStalLevelType(1)->m_hp);
  // Like every actor it carries the controllers that buffs and control effects act through.
  EXPECT_NE(crystal->m_buffEffectCtrl.get(), nullptr);
  EXPECT_NE(crystal->m_skillControlEffectCtrl.get(), nullptr);
  step();
  // The range is held squared: 5 * 5 = 25 at crystal level 1.
  EXPECT_EQ(crystal->m_defRangeSqr, 25);
  EXPECT_TRUE(checkpoint().hasOpenPortal());
  for (const auto& p : checkpoint().portals()) EXPECT_GT(p->liveRoutineCount(), 1) << "opening and releasing";
}

TEST_F(LevelGeneration, ARunSetToStartLaterOpensThatLevelWithItsCrystal) {
  HandlerCheckpoint::setFirstLevel(10);
  // The reset keeps the first level set above, otherwise the run would begin at level 1.
  HandlerMgr::Instance()->resetPlayData();
  step();
  ASSERT_TRUE(checkpoint().generateNextLevel());
  checkpoint().startNextLevel();
  // Put back by hand before the checks, because a reset does not clear it and later runs would
  // start at level 10 as well.
  HandlerCheckpoint::setFirstLevel(1);
  EXPECT_EQ(checkpoint().CurrLevel(), 10);
  ASSERT_NE(CrystalBev::Instance(), nullptr);
  ASSERT_FALSE(checkpoint().portals().empty());
  for (const auto& p : checkpoint().portals()) EXPECT_EQ(p->gameObject().name(), "PortalRed");
  // The next run starts at level 1 again.
  HandlerMgr::Instance()->resetPlayData();
  EXPECT_EQ(checkpoint().CurrLevel(), 0);
}

TEST_F(LevelGeneration, AMissingCrystalLevelFailsTheGenerationWithoutPortals) {
  restoreRun(3, 99);
  // Cleared after the restore, so the error has to come from the generation itself.
  platform::log::clearCaptured();
  EXPECT_FALSE(checkpoint().generateNextLevel());
  EXPECT_FALSE(checkpoint().hasOpenPortal());
  EXPECT_TRUE(platform::log::capturedContains(platform::log::Level::Error, "crystal level 99"));
}

TEST_F(LevelGeneration, TheRunEndsWithLevelThirty) {
  restoreRun(30, 1);
  EXPECT_FALSE(checkpoint().generateNextLevel());
  EXPECT_TRUE(checkpoint().portals().empty());
}

// ---- reset and the suspended run ------------------------------------------------------

TEST_F(LevelGeneration, TheResetClearsTheRunButKeepsTheMapAndItsScenery) {
  HandlerMgr::Instance()->resetPlayData();
  ASSERT_TRUE(checkpoint().generateNextLevel());
  checkpoint().startNextLevel();
  // Raised so that the reset has a value other than zero to clear.
  checkpoint().addEndIndex();
  step(30);
  SceneObject* map = checkpoint().getMapGameObj();
  ASSERT_GE(map->childCount(), 3u);  // the crystal and two portals

  HandlerMgr::Instance()->resetPlayData();
  EXPECT_EQ(checkpoint().CurrLevel(), 0);
  EXPECT_EQ(checkpoint().CrystalLevel(), 1);
  EXPECT_EQ(checkpoint().EndIndex(), 0);
  // Objects still attached to the map must be inactive at once, before the step completes their
  // destruction.
  for (std::size_t i = 0; i < map->childCount(); ++i) EXPECT_FALSE(map->child(i)->activeSelf());
  step();
  EXPECT_FALSE(checkpoint().hasOpenPortal());
  EXPECT_EQ(CrystalBev::Instance(), nullptr);
  EXPECT_TRUE(map->activeInHierarchy());
  SceneObject* floor = scene().findRoot("MapaRoot")->find("Scenery/Floor");
  ASSERT_NE(floor, nullptr);
  EXPECT_TRUE(floor->activeInHierarchy());
  EXPECT_GT(floor->childCount(), 0u);
}

TEST_F(LevelGeneration, ASuspendedRunComesBackWithItsCrystalAndGoesOnWithTheNextLevel) {
  restoreRun(7, 3);
  EXPECT_EQ(checkpoint().CurrLevel(), 7);
  EXPECT_EQ(checkpoint().CrystalLevel(), 3);
  // A restored run resumes between two levels: the crystal stands, but portals open only with the
  // next generation.
  EXPECT_FALSE(checkpoint().hasOpenPortal());
  ASSERT_NE(CrystalBev::Instance(), nullptr);
  EXPECT_EQ(CrystalBev::Instance()->getRoleAttrValue(RoleBev::AttrLevelType::CURR, RoleBev::AttrType::HP),
            CryStalLevelConfig::Instance().findCryStalLevelType(3)->m_hp);

  MsgPB::AllHandlerCache saved;
  checkpoint().saveBattleCache(saved);
  EXPECT_EQ(saved.checkpointcache().checkpointlevel(), 7);
  EXPECT_EQ(saved.checkpointcache().crystallevel(), 3);

  ASSERT_TRUE(checkpoint().generateNextLevel());
  // Level 8 opens two portals of its own row and one or two extras, so at least three.
  ASSERT_GE(checkpoint().portals().size(), 3u);
  EXPECT_EQ(checkpoint().portals()[0]->portalSpawnMobId(), 8);
  checkpoint().startNextLevel();
  EXPECT_EQ(checkpoint().CurrLevel(), 8);
  step();
  std::vector<CrystalBev*> crystals;
  checkpoint().getMapGameObj()->getComponentsInChildren(crystals);
  EXPECT_EQ(crystals.size(), 1u) << "only a first level creates the crystal";
}

TEST_F(LevelGeneration, RestoringTwiceLeavesOneCrystal) {
  restoreRun(4, 2);
  restoreRun(4, 2);
  // The crystal of the first restore may linger until the frame ends, so the count is taken after
  // a step.
  step();
  std::vector<CrystalBev*> crystals;
  checkpoint().getMapGameObj()->getComponentsInChildren(crystals);
  EXPECT_EQ(crystals.size(), 1u);
}

// ---- crystal upgrade -----------------------------------------------------------------

class CrystalUpgrade : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    // Fixes the language, because the tests compare the tips with English text.
    MultiLanguage::setCurrLanguageIndex(MultiLanguage::c_english);
    installPurse();
    // Brings in a crystal of level 1 for the tests to upgrade, without opening any portals.
    restoreRun(1, 1);
    step();
  }
  const CryStalLevelType& level(int n) { return *CryStalLevelConfig::Instance().findCryStalLevelType(n); }
  bool tipShown() const { return UITextTip::Instance()->gameObject().activeSelf(); }
  std::string tipText() const { return UITextTip::Instance()->m_text->text(); }
};

TEST_F(CrystalUpgrade, GoldEqualToTheCostBuysTheNextLevelAndHealsTheCrystal) {
  CrystalBev* crystal = CrystalBev::Instance();
  ASSERT_NE(crystal, nullptr);
  // Damaged first, so that full health afterwards can only come from the upgrade.
  crystal->setRoleAttrValue(RoleBev::AttrLevelType::CURR, RoleBev::AttrType::HP, 100);
  // Exactly the cost, the smallest amount that must be enough. The price of an upgrade stands in
  // the row of the level being bought.
  m_gold[0] = level(2).m_upgradeCost;

  checkpoint().makeUpgradeCrystal();
  EXPECT_EQ(checkpoint().CrystalLevel(), 2);
  EXPECT_EQ(m_gold[0], 0);
  EXPECT_EQ(crystal->getRoleAttrValue(RoleBev::AttrLevelType::CURR, RoleBev::AttrType::HP), level(2).m_hp);
  EXPECT_EQ(crystal->getRoleAttrValue(RoleBev::AttrLevelType::MAX, RoleBev::AttrType::HP), level(2).m_hp);
  EXPECT_EQ(crystal->m_defRangeSqr, level(2).m_defRange * level(2).m_defRange);
  // The circle sprite is 10 units across at scale 1.
  EXPECT_FLOAT_EQ(crystal->m_gbCircle->transform().localScale().x, 0.2f * static_cast<float>(level(2).m_defRange));
  EXPECT_TRUE(tipShown());
  EXPECT_EQ(tipText(), "Crystal upgraded: level 1 → 2");
}

TEST_F(CrystalUpgrade, TooLittleGoldChangesNothingAndTellsOnlyTheLocalPlayer) {
  // One coin short, the largest amount that must still be refused.
  m_gold[0] = level(2).m_upgradeCost - 1;
  m_gold[7] = 3;
  // Player 7 is refused without a tip. makeUpgradeCrystal below acts for the local player, whose
  // gold is entry 0, and does show one.
  checkpoint().doUpgradeCrystal(7);
  EXPECT_FALSE(tipShown());
  checkpoint().makeUpgradeCrystal();
  EXPECT_EQ(checkpoint().CrystalLevel(), 1);
  EXPECT_EQ(m_gold[0], level(2).m_upgradeCost - 1);
  EXPECT_EQ(m_gold[7], 3);
  EXPECT_TRUE(tipShown());
  EXPECT_EQ(tipText(), "Not enough gold coins");
}

TEST_F(CrystalUpgrade, TheTopLevelIsTheLastAndSaysNothing) {
  int top = 1;
  while (CryStalLevelConfig::Instance().findCryStalLevelType(top + 1)) ++top;
  restoreRun(1, top);
  // Far more than any upgrade should need, so only the absence of a next level can stop the
  // purchase.
  m_gold[0] = 1000000;
  checkpoint().makeUpgradeCrystal();
  EXPECT_EQ(checkpoint().CrystalLevel(), top);
  EXPECT_EQ(m_gold[0], 1000000);
  EXPECT_FALSE(tipShown());
}

TEST_F(CrystalUpgrade, UpgradesClimbOneLevelAtATimeUntilTheTop) {
  m_gold[0] = 1000000;
  int expectedGold = 1000000;
  int n = 1;
  while (CryStalLevelConfig::Instance().findCryStalLevelType(n + 1)) {
    checkpoint().makeUpgradeCrystal();
    ++n;
    // The counter was raised just before, so the cost is read from the level now reached: the
    // first pass pays the price in row 2.
    expectedGold -= level(n).m_upgradeCost;
    EXPECT_EQ(checkpoint().CrystalLevel(), n);
    EXPECT_EQ(m_gold[0], expectedGold);
  }
  // One more try at the top must take no gold, although plenty may be left.
  checkpoint().makeUpgradeCrystal();
  EXPECT_EQ(checkpoint().CrystalLevel(), n);
  EXPECT_EQ(m_gold[0], expectedGold);
}

TEST_F(CrystalUpgrade, WithoutAPlayerNothingIsBought) {
  // An empty purse leaves the handler without a player to charge, which it reports as an error and
  // not as a lack of gold.
  HandlerCheckpoint::setGoldPurse({});
  platform::log::clearCaptured();
  checkpoint().makeUpgradeCrystal();
  EXPECT_EQ(checkpoint().CrystalLevel(), 1);
  EXPECT_FALSE(tipShown());
  EXPECT_TRUE(platform::log::capturedContains(platform::log::Level::Error, "no player"));
}

// ---- the end index ----------------------------------------------------------------------

TEST_F(LevelGeneration, TheEndIndexCountsDeadDefendersAndNeverDropsBelowZero) {
  checkpoint().addEndIndex();
  checkpoint().addEndIndex();
  EXPECT_EQ(checkpoint().EndIndex(), 2);
  checkpoint().delEndIndex();
  EXPECT_EQ(checkpoint().EndIndex(), 1);
  checkpoint().delEndIndex();
  EXPECT_EQ(checkpoint().EndIndex(), 0);
  platform::log::clearCaptured();
  // One call more than there were additions: the index stays at zero and exactly one error is
  // logged.
  checkpoint().delEndIndex();
  EXPECT_EQ(checkpoint().EndIndex(), 0);
  EXPECT_EQ(platform::log::errorCount(), 1u);
}

// ---- drops through the map ---------------------------------------------------------------

TEST_F(LevelGeneration, TheMapRemembersDropsOnlyWhenAskedAndNoneOnceDestroyed) {
  MapRoomBaseCtrl* ctrl = checkpoint().getMapGameObj()->getComponent<MapRoomBaseCtrl>();
  // Made with bClear as the map came, in which case the drop is placed but not remembered.
  SceneObject* first = ctrl->addDrop(HandlerCheckpoint::m_strPortal, glm::vec3(3.0f, 4.0f, 0.0f));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->parent(), checkpoint().getMapGameObj());
  EXPECT_FLOAT_EQ(first->transform().position().x, 3.0f);
  EXPECT_TRUE(ctrl->m_drops.empty());
  ctrl->bClear = false;
  SceneObject* second = ctrl->addDrop(HandlerCheckpoint::m_strPortal, glm::vec3(1.0f, 0.0f, 0.0f));
  ASSERT_EQ(ctrl->m_drops.size(), 1u);
  EXPECT_EQ(ctrl->m_drops[0].get(), second);
  // Set by hand, so the refusal can be tested while the map still exists.
  ctrl->m_bOnDestroy = true;
  EXPECT_EQ(ctrl->addDrop(HandlerCheckpoint::m_strPortal, glm::vec3(0.0f)), nullptr);
}

}  // namespace
}  // namespace cg::test
