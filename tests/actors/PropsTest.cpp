// Placed props on the whole game scene with the real templates and skills: cells and the
// defence range, buying, taking back, the level's end, the three prop skills, the saved
// run, and the physics layer that keeps props acting on mobs only.

#include "GameFixture.h"
#include "PBHandlerBattleCache.pb.h"
#include "actors/CrystalBev.h"
#include "actors/HandlerMob.h"
#include "actors/HandlerPlayer.h"
#include "actors/HandlerPlayerProps.h"
#include "actors/HitValues.h"
#include "actors/IBuffEffectCtrl.h"
#include "actors/MobBev.h"
#include "actors/PlayerBev.h"
#include "actors/PlayerPropBev.h"
#include "actors/PlayerPutPropsBev.h"
#include "combat/PlayerPropsSkill_BoomProps.h"
#include "combat/PlayerPropsSkill_LightningProps.h"
#include "combat/PlayerPropsSkill_SpeedProps.h"
#include "config/LocalisedKeys.h"
#include "config/MobConfig.h"
#include "config/MultiLanguage.h"
#include "config/PlayerPropsConfig.h"
#include "core/HandlerMgr.h"
#include "levels/HandlerCheckpoint.h"
#include "persist/BattleCacheCheck.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "ui/HpHudMgr.h"
#include "ui/UIMgr.h"
#include "ui/UITextTip.h"
#include "ui/battle/BtnAtk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace cg::test {
namespace {

using platform::SceneObject;
using Level = RoleData::AttrLevelType;
using Attr = RoleData::AttrType;
using Put = HandlerPlayerProps::PutResult;

constexpr int kFrostTrap = 1;
constexpr int kBarricade = 2;
constexpr int kMine = 3;
constexpr int kTurret = 4;
constexpr int kTesla = 5;
constexpr int kFrostBuff = 901;

/// A run started from the main menu: level 1 running, the crystal at level 1 (range 5).
class PropsTest : public GameFixture {
 protected:
  // The order matters: the scene must exist and run two frames before the menu can be searched,
  // and the player and crystal are checked only after the start button's click has had a frame to
  // take effect. The HUD manager is created only when none is there yet.
  void SetUp() override {
    GameFixture::SetUp();
    buildScene();
    step(2);
    if (!HpHudMgr::Instance()) createHpHudMgr(scene());
    SceneObject* start = UIMgr::Instance()->findUIObject(UIMgr::UI_NAME_START_SELECT)->find("BtnStart");
    ASSERT_NE(start, nullptr);
    start->getComponent<platform::Button>()->click();
    step();
    ASSERT_NE(player(), nullptr);
    ASSERT_NE(CrystalBev::Instance(), nullptr);
    // The tally is set outright, so placements in the tests are decided by cells and range, not by
    // price. A test about lacking gold sets it again.
    player()->initTally(PlayerBev::TallyType::GOLD, 10000);
  }

  // These shortcuts dereference the singletons without a check, so they can be used only once
  // SetUp has built the scene and started the run.
  static HandlerPlayerProps& props() { return *HandlerPlayerProps::Instance(); }
  static PlayerBev* player() { return HandlerPlayer::Instance()->getSelfPlayerBev(); }
  static int gold() { return player()->getTally(PlayerBev::TallyType::GOLD); }
  static const PlayerPropsType* type(int id) { return PlayerPropsConfig::Instance().findPlayerPropsType(id); }

  /// Places a prop of `id` on `cell` and returns its role.
  PlayerPropBev* place(int id, glm::ivec2 cell) {
    // The position goes in as a world point, and the new prop is then read from the back of the
    // list, which relies on placements being appended in order.
    EXPECT_EQ(props().putPlayerProps(type(id), glm::vec2(cell)), Put::PLACED);
    step();  // the prop's first frame: its skill finds its owner
    const auto& list = props().placedProps();
    return list.empty() ? nullptr : list.back().m_gb->getComponent<PlayerPropBev>();
  }

  /// A mob of the first tier-1 chaser kind at `pos`, its behaviour off.
  SceneObject* spawnMob(glm::vec2 pos) {
    const MobType* chaser = MobConfig::Instance().findMobType(101);
    EXPECT_NE(chaser, nullptr);
    SceneObject* mob = chaser ? HandlerMob::Instance()->spawnMob(*chaser, pos) : nullptr;
    EXPECT_NE(mob, nullptr);
    if (!mob) return nullptr;
    // With its AI object off the mob stays where the test puts it, so the distances worked out in
    // the tests hold.
    if (auto* bev = mob->getComponent<MobBev>(); bev && bev->m_aiGameObj) bev->m_aiGameObj->setActive(false);
    return mob;
  }

  static std::string tipText() {
    // A hidden tip reads as an empty string even though its label may still hold the last text.
    // Tests use this: they deactivate the tip object to be able to see whether the next call shows
    // it again.
    const UITextTip* tip = UITextTip::Instance();
    return tip && tip->m_text && tip->gameObject().activeInHierarchy() ? tip->m_text->text() : std::string();
  }
  static int hp(const RoleBev& role) { return role.getRoleAttrValue(Level::CURR, Attr::HP); }
};

// A half goes to the even neighbour on either side of zero: 1.5 and 2.5 both give 2, -0.5 gives 0
// and -3.5 gives -4. Rounding halves away from zero would turn 2.5 into 3 and -0.5 into -1, moving
// props to the wrong cell. Values off the half, such as 3.49 and 2.51, go to the nearest cell,
// here 3 for both.
TEST(PropCells, RoundHalvesToEvenAndHandleNegativeCoordinates) {
  struct Case {
    glm::vec2 pos;
    glm::ivec2 cell;
  };
  const Case cases[] = {
      {{0.5f, 2.5f}, {0, 2}},   {{1.5f, -0.5f}, {2, 0}},   {{-0.5f, -1.5f}, {0, -2}},
      {{-2.5f, 3.49f}, {-2, 3}}, {{2.51f, -2.51f}, {3, -3}}, {{-3.5f, 4.5f}, {-4, 4}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HandlerPlayerProps::cellOf(c.pos), c.cell) << c.pos.x << ", " << c.pos.y;
  }
}

TEST_F(PropsTest, TheRangeEdgeIsInsideAndTheCrystalCellsAreNeverFree) {
  // The test compares squared distances with the squared range of 5. Cell (4, 4) gives 32 and (-5,
  // 1) gives 26, both above 25, so even one unit over the edge is outside.
  EXPECT_TRUE(HandlerPlayerProps::inDefRange({3, 4}));  // 25 <= 25
  EXPECT_FALSE(HandlerPlayerProps::inDefRange({4, 4}));
  EXPECT_FALSE(HandlerPlayerProps::inDefRange({-5, 1}));
  // The crystal covers the 3 by 3 block around the origin. Those cells count as taken but hold no
  // prop, which is why placing is refused and taking back returns false as well.
  for (int x = -1; x <= 1; ++x) {
    for (int y = -1; y <= 1; ++y) {
      const auto check = props().checkPos(glm::vec2(x, y));
      EXPECT_TRUE(check.bView);
      EXPECT_FALSE(check.canPut) << x << ", " << y;
      EXPECT_EQ(props().putPlayerProps(type(kBarricade), glm::vec2(x, y)), Put::CELL_TAKEN);
      EXPECT_FALSE(props().recoverPlayerProps(glm::vec2(x, y)));
    }
  }
  EXPECT_EQ(tipText(), MultiLanguage::LC(LocalisedKey::PropsNeedFreePosition));
  // Nine is the crystal's block alone: the refused placements above must not have added any cell.
  EXPECT_EQ(props().takenCells().size(), 9u);
}

TEST_F(PropsTest, BuyingPaysThePriceAndATakenCellIsRefused) {
  const int before = gold();
  PlayerPropBev* turret = place(kTurret, {3, 0});
  ASSERT_NE(turret, nullptr);
  EXPECT_EQ(gold(), before - type(kTurret)->m_cost);
  EXPECT_EQ(turret->transform().position(), glm::vec3(3.0f, 0.0f, 0.0f));
  EXPECT_EQ(hp(*turret), type(kTurret)->m_hp);
  // The point (2.6, 0.4) rounds to cell (3, 0), where the turret stands, so a taken cell is
  // recognised by cell and not by exact position. The refusal must also leave the gold untouched.
  EXPECT_EQ(props().putPlayerProps(type(kMine), glm::vec2(2.6f, 0.4f)), Put::CELL_TAKEN);
  EXPECT_EQ(gold(), before - type(kTurret)->m_cost);

  // One coin below the price is the tightest failing amount. Cell (0, 3) is free and within range,
  // so gold is the only reason left to refuse.
  player()->initTally(PlayerBev::TallyType::GOLD, type(kTesla)->m_cost - 1);
  EXPECT_EQ(props().putPlayerProps(type(kTesla), glm::vec2(0.0f, 3.0f)), Put::NOT_ENOUGH_GOLD);
  EXPECT_EQ(tipText(), MultiLanguage::LC(LocalisedKey::NotEnoughGoldCoins));
  EXPECT_EQ(props().placedProps().size(), 1u);
  EXPECT_EQ(props().putPlayerProps(nullptr, glm::vec2(0.0f, 3.0f)), Put::NO_RECORD);
}

TEST_F(PropsTest, OutOfRangeAttemptsTellOnlyEverySecondTime) {
  // The tip is hidden first so that any text seen afterwards must come from the attempt under
  // test. Cell (6, 0) gives 36 against 25, clearly out of range.
  UITextTip::Instance()->gameObject().setActive(false);
  EXPECT_EQ(props().putPlayerProps(type(kMine), glm::vec2(6.0f, 0.0f)), Put::OUT_OF_RANGE);
  EXPECT_EQ(tipText(), "");
  EXPECT_EQ(props().putPlayerProps(type(kMine), glm::vec2(6.0f, 0.0f)), Put::OUT_OF_RANGE);
  EXPECT_EQ(tipText(), MultiLanguage::LC(LocalisedKey::PropsNeedDefenseRange));
  // The tip shown by the second attempt is still up, so it has to be hidden again or the silent
  // third attempt would seem to have spoken.
  UITextTip::Instance()->gameObject().setActive(false);
  EXPECT_EQ(props().putPlayerProps(type(kMine), glm::vec2(6.0f, 0.0f)), Put::OUT_OF_RANGE);
  EXPECT_EQ(tipText(), "");
  // The result of the call is the same on each attempt; only the tip alternates. After the third,
  // silent attempt the flag reads true.
  EXPECT_TRUE(props().hintTip());
}

TEST_F(PropsTest, TakingBackRefundsTheFullPriceOfADamagedProp) {
  PlayerPropBev* barricade = place(kBarricade, {-3, 2});
  ASSERT_NE(barricade, nullptr);
  barricade->doDamage(HitValues(150));
  // Gold is read after the purchase and the damage, so the expected rise is the whole price:
  // buying and taking back cost nothing in total, whatever HP the prop has lost.
  const int before = gold();
  // The mirrored cell (3, 2) is empty, so a lost sign in the cell arithmetic would show here. The
  // next call uses (-3.4, 2.2), which rounds to the barricade's cell (-3, 2).
  EXPECT_FALSE(props().recoverPlayerProps(glm::vec2(3.0f, 2.0f)));  // nothing there
  EXPECT_TRUE(props().recoverPlayerProps(glm::vec2(-3.4f, 2.2f)));
  EXPECT_EQ(gold(), before + type(kBarricade)->m_cost);
  EXPECT_TRUE(props().placedProps().empty());
  EXPECT_EQ(props().takenCells().size(), 9u);
  EXPECT_TRUE(props().checkPos(glm::vec2(-3.0f, 2.0f)).canPut);
}

// Follows three props through a battle: one dies, one is hurt and one is a trap. During the battle
// the dead prop still blocks its cell but is no longer a target. The end of the level then removes
// it, heals the survivor, switches the trap's collider off and hands the attack button back to
// interactive mode.
TEST_F(PropsTest, ADeadPropKeepsItsCellUntilTheLevelEndsAndTheEndRunsInOrder) {
  PlayerPropBev* dead = place(kBarricade, {2, 2});
  PlayerPropBev* hurt = place(kTurret, {-2, -2});
  PlayerPropBev* trap = place(kFrostTrap, {0, 3});
  ASSERT_TRUE(dead && hurt && trap);
  auto* trapCollider = trap->getComponent<platform::Collider2D>();
  props().onBattleStart();
  EXPECT_TRUE(trapCollider->enabled());
  EXPECT_FALSE(BtnAtk::Instance()->bInteractiveMode);

  // A hit of 1 << 20 is 1,048,576 damage, far more than the prop's HP, so a single hit kills it.
  dead->doDamage(HitValues(1 << 20));
  hurt->doDamage(HitValues(100));
  EXPECT_FALSE(dead->isAlive());
  EXPECT_EQ(props().putPlayerProps(type(kMine), glm::vec2(2.0f, 2.0f)), Put::CELL_TAKEN);
  // The dead barricade is only 0.5 away and the trap about 2.1, yet the crystal at about 3.2 is
  // chosen: dead props and traps are both passed over. The living turret is about 6 away and loses
  // on distance.
  EXPECT_EQ(props().getNearPropsGB(glm::vec2(2.0f, 2.5f)), &CrystalBev::Instance()->gameObject());

  CrystalBev& crystal = *CrystalBev::Instance();
  // The crystal is hurt first; at full HP the restoration checked after the battle's end would
  // prove nothing.
  crystal.doDamage(HitValues(50));
  props().onBattleEnd();
  EXPECT_EQ(hp(crystal), crystal.getRoleAttrValue(Level::MAX, Attr::HP));  // the gold collection began
  // Two are left, the turret and the trap. The dead barricade leaves the list only now, and its
  // cell becomes free with it.
  EXPECT_EQ(props().placedProps().size(), 2u);
  EXPECT_TRUE(props().checkPos(glm::vec2(2.0f, 2.0f)).canPut);
  EXPECT_EQ(hp(*hurt), type(kTurret)->m_hp);
  EXPECT_FALSE(trapCollider->enabled());
  EXPECT_TRUE(BtnAtk::Instance()->bInteractiveMode);
}

TEST_F(PropsTest, MobsAreSentToTheNearestBreakablePropOnly) {
  SceneObject* crystal = &CrystalBev::Instance()->gameObject();
  // The query point lies exactly on the trap, at distance 0, and the crystal 4 units away is still
  // returned, so the trap is excluded by kind and not by distance.
  place(kFrostTrap, {4, 0});
  EXPECT_EQ(props().getNearPropsGB(glm::vec2(4.0f, 0.0f)), crystal);
  PlayerPropBev* barricade = place(kBarricade, {3, 0});
  EXPECT_EQ(props().getNearPropsGB(glm::vec2(4.0f, 0.0f)), &barricade->gameObject());
  EXPECT_EQ(props().getNearPropsGB(glm::vec2(1.0f, 0.0f)), crystal);  // 1 < 2: the crystal
  // The pick is random, so one draw proves little. If the trap were in an even draw of three,
  // twenty draws would miss it only about once in 3,300 runs.
  for (int i = 0; i < 20; ++i) {
    SceneObject* r = props().getRandomPropsGB();
    EXPECT_TRUE(r == crystal || r == &barricade->gameObject());
  }
}

TEST_F(PropsTest, AFrostPadGivesOneFreshBuffPerTouchAndIsGoneAfterItsUses) {
  PlayerPropBev* pad = place(kFrostTrap, {3, 0});
  ASSERT_NE(pad, nullptr);
  // A pad's current HP is its number of uses. Set to 3, it goes to 2 and 1 with the first two
  // touches and is used up by the third.
  pad->setRoleAttrValue(Level::CURR, Attr::HP, 3);
  auto* skill = pad->getComponent<PlayerPropsSkill_SpeedProps>();
  ASSERT_NE(skill, nullptr);
  // The mob stands far from the pad so that physics reports no contact of its own; the touches are
  // delivered by hand and the uses can be counted exactly.
  SceneObject* mob = spawnMob({8.0f, 8.0f});
  ASSERT_NE(mob, nullptr);
  auto* buffs = mob->getComponent<IBuffEffectCtrl>();
  // The reference turns false once the object is destroyed. The raw pad pointer must not be read
  // after the last use, so the final check goes through this.
  const platform::Ref<SceneObject> padRef(&pad->gameObject());
  platform::Contact touch;
  touch.otherObject = mob;
  touch.isTrigger = true;
  const auto count = [&] {
    const auto ids = buffs->getAllBuffID();
    return std::count(ids.begin(), ids.end(), kFrostBuff);
  };
  skill->onTriggerEnter(touch);
  skill->onTriggerEnter(touch);
  // The second touch renews the buff instead of adding another, so the mob carries one, but each
  // touch still costs a use: 3 - 2 = 1.
  EXPECT_EQ(count(), 1);
  EXPECT_EQ(hp(*pad), 1);
  platform::Contact crate;  // an object without a buff controller spends nothing
  crate.otherObject = scene().createObject("Crate");
  skill->onTriggerEnter(crate);
  EXPECT_EQ(hp(*pad), 1);
  skill->onTriggerEnter(touch);
  EXPECT_EQ(count(), 1);
  // The pad's removal is checked only after a further frame, which gives the destruction time to
  // be carried out.
  step();
  EXPECT_FALSE(padRef);
}

TEST_F(PropsTest, ATeslaServesOneTargetPerArcEveryTenthOfASecond) {
  PlayerPropBev* tesla = place(kTesla, {3, 0});
  ASSERT_NE(tesla, nullptr);
  step();
  auto* skill = tesla->getComponent<PlayerPropsSkill_LightningProps>();
  ASSERT_NE(skill, nullptr);
  ASSERT_EQ(skill->m_listLightningBev.size(), 3u);
  // With fewer arcs than mobs in reach, the number of mobs hurt shows the limit. The mobs stand
  // about 1.4, 1.5 and 1.8 units from the prop.
  skill->m_listLightningBev.pop_back();  // two arcs for three mobs
  SceneObject* mobs[3] = {spawnMob({4.0f, 1.0f}), spawnMob({3.0f, -1.5f}), spawnMob({2.0f, 1.5f})};
  step();
  const int full = hp(*mobs[0]->getComponent<MobBev>());
  // The skill is driven by hand with chosen times. Zero seconds is enough for the first hits,
  // since a new target does not wait.
  skill->lightning(0.0f);
  int hit = 0;
  for (SceneObject* m : mobs) hit += hp(*m->getComponent<MobBev>()) < full ? 1 : 0;
  EXPECT_EQ(hit, 2);
  EXPECT_EQ(skill->m_dicHitCache.size(), 2u);
  // Which two of the three mobs are served is left open, so the test follows the target recorded
  // in the cache and not a fixed mob.
  const int afterFirst = hp(*skill->m_dicHitCache[0].m_target->getComponent<MobBev>());
  // After 0.06 s the target's 0.1 s are not over and its HP stays the same. The next 0.06 s bring
  // the total to 0.12 s, and it is hit again.
  skill->lightning(0.06f);
  EXPECT_EQ(hp(*skill->m_dicHitCache[0].m_target->getComponent<MobBev>()), afterFirst);
  skill->lightning(0.06f);
  EXPECT_LT(hp(*skill->m_dicHitCache[0].m_target->getComponent<MobBev>()), afterFirst);

  // A mob object reused from the pool is a new target: hit at once, not after the old
  // mob's remaining time.
  auto& entry = skill->m_dicHitCache[0];
  // With 0.05 s remaining, the 0.01 s passed below could not cause a hit on their own. Only the
  // changed life number can.
  entry.m_seconds = 0.05f;
  entry.m_life += 1000;  // as if the object now carried another mob's life
  const int beforeReuse = hp(*entry.m_target->getComponent<MobBev>());
  skill->lightning(0.01f);
  EXPECT_LT(hp(*entry.m_target->getComponent<MobBev>()), beforeReuse);
}

TEST_F(PropsTest, AMineExplodesWhenAHitDestroysItButNotWhenTakenBack) {
  PlayerPropBev* mine = place(kMine, {3, 0});
  ASSERT_NE(mine, nullptr);
  SceneObject* mob = spawnMob({4.2f, 0.0f});
  ASSERT_NE(mob, nullptr);
  step();
  props().onBattleStart();
  EXPECT_TRUE(mine->getComponent<platform::Collider2D>()->enabled());
  auto* mobRole = mob->getComponent<MobBev>();
  const int full = hp(*mobRole);

  // The second mine is bought while the battle runs and then taken back, which removes it without
  // a killing hit. The mob's HP must not change.
  PlayerPropBev* other = place(kMine, {0, 4});
  step();
  ASSERT_TRUE(props().recoverPlayerProps(glm::vec2(0.0f, 4.0f)));
  step();
  EXPECT_EQ(hp(*mobRole), full);
  (void)other;

  // The mob's HP is read straight after this call with no frame between, so the explosion has to
  // happen inside doDamage and not in a later update.
  mine->doDamage(HitValues(1 << 20));
  EXPECT_LT(hp(*mobRole), full);
  EXPECT_FALSE(mine->isAlive());
}

TEST_F(PropsTest, PlacedPropsSurviveARestartOfTheGame) {
  place(kTurret, {3, 1});
  place(kFrostTrap, {-2, 3});
  PlayerPropBev* dead = place(kBarricade, {0, -3});
  // The third prop is killed before saving, so the restored run must hold two props and not three.
  dead->doDamage(HitValues(1 << 20));
  HandlerMgr::Instance()->saveBattleCache();
  step();
  restartGame();
  step(2);
  ASSERT_TRUE(HandlerMgr::Instance()->hasOldBattle());
  // The restart leaves nothing from before usable, including the prop pointers above. The HUD
  // manager and battle screen are set up again before the saved run is loaded.
  if (!HpHudMgr::Instance()) createHpHudMgr(scene());
  UIMgr::Instance()->showUI(UIMgr::UI_NAME_BATTLE);  // as the menu's last-battle button does
  ASSERT_TRUE(HandlerMgr::Instance()->doLastBattle());
  step();
  const auto& list = props().placedProps();
  ASSERT_EQ(list.size(), 2u);
  // The saved order is kept: the turret bought first is still entry 0. Both the stored cell and
  // the object's transform are checked, as they are restored separately from each other.
  EXPECT_EQ(list[0].m_pos, glm::ivec2(3, 1));
  EXPECT_EQ(list[0].m_gb->getComponent<PlayerPropBev>()->m_playerPropsType->m_id, kTurret);
  EXPECT_EQ(list[1].m_pos, glm::ivec2(-2, 3));
  EXPECT_EQ(list[1].m_gb->transform().position(), glm::vec3(-2.0f, 3.0f, 0.0f));
  // After loading, the dead barricade's cell is free, unlike during the level in which it died,
  // while the turret's cell is taken again.
  EXPECT_TRUE(props().checkPos(glm::vec2(0.0f, -3.0f)).canPut);
  EXPECT_FALSE(props().checkPos(glm::vec2(3.0f, 1.0f)).canPut);
  ASSERT_NE(BtnAtk::Instance(), nullptr);
  // This is the state onBattleEnd leaves the button in, and the enabled marker goes with it, so
  // props can be placed in the restored run.
  EXPECT_TRUE(BtnAtk::Instance()->bInteractiveMode);
  auto* marker = player()->getComponent<PlayerPutPropsBev>();
  ASSERT_NE(marker, nullptr);
  EXPECT_TRUE(marker->enabled());
}

TEST_F(PropsTest, ASavedRunWithPropsOnBadCellsIsRefused) {
  struct Case {
    glm::ivec2 a, b;
    const char* why;
  };
  const Case cases[] = {
      {{1, -1}, {3, 3}, "crystal's cell"},
      {{2, 2}, {2, 2}, "two props"},
      {{2, 2}, {6, 0}, "outside the defence range"},
  };
  for (const Case& c : cases) {
    // A fresh valid run is made for each case, so the two props are its only possible fault. In
    // the first case (1, -1) lies in the crystal's block; in the last, (2, 2) is fine and only (6,
    // 0) breaks the rule.
    MsgPB::AllHandlerCache run = makeRestorableRun();
    run.mutable_checkpointcache()->set_crystallevel(1);  // range 5
    run.mutable_propscache()->clear_propsinfos();
    for (const glm::ivec2 cell : {c.a, c.b}) {
      auto* p = run.mutable_propscache()->add_propsinfos();
      p->set_propsid(kTurret);
      p->mutable_pos()->set_x(cell.x);
      p->mutable_pos()->set_y(cell.y);
    }
    std::string error;
    EXPECT_FALSE(checkBattleCache(run, error)) << c.why;
    // The reason is matched as well as the refusal, or a run rejected for some other cause would
    // pass.
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
  }
  // The counterpart: the same run at the same crystal level, without the bad props, is accepted.
  MsgPB::AllHandlerCache ok = makeRestorableRun();
  ok.mutable_checkpointcache()->set_crystallevel(1);
  std::string error;
  EXPECT_TRUE(checkBattleCache(ok, error)) << error;
}

TEST_F(PropsTest, PropsActOnMobsOnlyNotOnThePlayer) {
  const platform::PhysicsWorld* world = platform::PhysicsWorld::current();
  ASSERT_NE(world, nullptr);
  // The mask has one bit per layer that props collide with. A zero result means the player's layer
  // is not among them.
  EXPECT_EQ(world->collisionMask("Props") & platform::PhysicsSettings::layerBit(player()->gameObject().layer()), 0u);
  PlayerPropBev* pad = place(kFrostTrap, {3, 0});
  // The battle start switches the pad's collider on. Without it the pad could touch nobody and the
  // test would pass for the wrong reason.
  props().onBattleStart();
  const int uses = hp(*pad);
  // The player is put right on the pad and ten frames are run, so the physics has every chance to
  // report a contact. Neither a buff nor a spent use may follow.
  player()->transform().setPosition(glm::vec3(3.0f, 0.0f, 0.0f));
  step(10);
  const auto ids = player()->getComponent<IBuffEffectCtrl>()->getAllBuffID();
  EXPECT_EQ(std::count(ids.begin(), ids.end(), kFrostBuff), 0);
  EXPECT_EQ(hp(*pad), uses);
}

}  // namespace
}  // namespace cg::test
