/*
 * Casts skills and lands hits on test actors, then reads back skill state, HP, MP, special states,
 * kill counts and the error log. Durations are checked as frame counts, at 64 frames a second.
 * Cast tests go through castSkill and step until the skill is idle, while hit tests call
 * doHitEffect directly and need no cast. Battle state, the player and mob checks and kill counting
 * are replaced through the shared CombatSeams object, which has to be set before the hit that
 * reads it. The last test builds skills from their ids.
 */
#include "CombatFixture.h"
#include "combat/CommonSkill_AddBuffToSelf.h"
#include "combat/CommonSkill_GunShoot.h"
#include "combat/MobSkill_BossManyMuzzleRotationShoot.h"
#include "combat/MobSkill_BossManyMuzzleSwingShoot.h"
#include "combat/MobSkill_Bugs.h"
#include "combat/MobSkill_Catapult.h"
#include "combat/MobSkill_ContinuousShoot.h"
#include "combat/MobSkill_DaoPian.h"
#include "combat/MobSkill_SectorAtk.h"
#include "combat/MobSkill_SelfBoom.h"
#include "combat/MobSkill_SelfFission.h"
#include "combat/MobSkill_SelfRoundCollision.h"
#include "combat/PlayerPropsSkill_BoomProps.h"
#include "combat/PlayerPropsSkill_LightningProps.h"
#include "combat/PlayerPropsSkill_SpeedProps.h"
#include "combat/SkillCastTypeToBev.h"
#include "combat/SkillControlEffectCtrl.h"
#include "platform/log/Log.h"
#include "platform/scene/Transform.h"

#include <gtest/gtest.h>

#include <memory>

namespace cg::test {
namespace {

using Attr = RoleBev::AttrType;
using Level = RoleBev::AttrLevelType;
using Special = RoleBev::SpecialStateType;
using State = SkillShowBase::SkillState;
using Res = SkillShowBase::CastRes;

// Shipped skill effects used here: 1 NORMAL_HURT atk_value 4, 2 FIXED_HURT 5, 10 FROZEN.
constexpr int kNormalHurt4 = 1;
constexpr int kFixedHurt5 = 2;
constexpr int kFrozen = 10;

class SkillShowBaseTest : public CombatFixture {
 protected:
  /// A gun (a shooting kind) or a self-buff (a kind without cool-down speed-up) on `owner`.
  template <typename Kind>
  Kind* addSkill(RoleBev& owner, const SkillType& record) {
    // The component exists before it has a record, so the record must be set before the first
    // frame runs. It is passed by address and has to outlive its use by the skill.
    auto* skill = owner.gameObject().addComponent<Kind>();
    skill->setSkillType(&record);
    frames(1);  // finds its owner before its first frame tick
    return skill;
  }
  /// Frames until the skill is idle again (cap 200).
  int framesUntilIdle(SkillShowBase& skill) {
    // The frame is stepped before the state is read, so the smallest result is 1, even for a skill
    // that is idle already.
    for (int i = 1; i <= 200; ++i) {
      frames(1);
      if (skill.getSkillState() == State::NONE) return i;
    }
    // -1 matches no expected count, so a skill that stays busy fails the comparison instead of
    // hanging the test.
    return -1;
  }
  std::shared_ptr<HitValueDic> dic() { return std::make_shared<HitValueDic>(); }
};

// Both timers start at the cast and run side by side. If the cool-down waited for the stiffness,
// idle would come after 16 + 32 = 48 frames, not 32.
TEST_F(SkillShowBaseTest, CastCycleIdleAgainWhenBothTimersRanOut) {
  TestRole* owner = makeActor("Player", {0, -20}, "Player", 100);
  // Stiff 0.25 s, cd 0.5 s: idle again 0.5 s (32 frames) after the cast, to the frame.
  auto* gun = addSkill<CommonSkill_GunShoot>(*owner, makeSkill(3101, {}, {"bullet_id:1"}, 0.25f, 0.5f));
  ASSERT_EQ(gun->castSkill(), Res::SUCCESS);
  EXPECT_EQ(gun->getSkillState(), State::SKILL_CAST);
  EXPECT_EQ(gun->castSkill(), Res::CD_NOT_REVICE);
  frames(16);
  EXPECT_EQ(gun->getSkillState(), State::SKILL_WAIT_CD);
  // This refused cast comes 16 frames in. Had it restarted the timers, the skill would need 32
  // more frames, not 16.
  EXPECT_EQ(gun->castSkill(), Res::CD_NOT_REVICE);
  EXPECT_EQ(framesUntilIdle(*gun), 16);
}

TEST_F(SkillShowBaseTest, ShootSpeedAdditionSpeedsUpOnlyShootingKinds) {
  TestRole* owner = makeActor("Player", {0, -20}, "Player", 100);
  // The addition is a percentage on top of the base speed: 1 + 100 / 100 = 2, so 0.5 s of
  // cool-down last 0.25 s.
  setAttr(*owner, Attr::SHOOT_SPEED_ADDITION, 100);
  // Cool-down 0.5 s at speed 2 and stiffness 0.25 s run out in the same frame (16): the
  // skill becomes idle one frame later, since only one transition happens per frame.
  auto* gun = addSkill<CommonSkill_GunShoot>(*owner, makeSkill(3101, {}, {"bullet_id:1"}, 0.25f, 0.5f));
  EXPECT_FLOAT_EQ(gun->getCDSpeed(), 2.0f);
  ASSERT_EQ(gun->castSkill(), Res::SUCCESS);
  EXPECT_EQ(framesUntilIdle(*gun), 17);

  // The owner still carries the addition, yet this kind reports speed 1 and needs the full 32
  // frames. Its cool-down ends well after the stiffness, so the two transitions do not fall due
  // together and no extra frame is added.
  auto* buff = addSkill<CommonSkill_AddBuffToSelf>(*owner, makeSkill(3001, {}, {}, 0.25f, 0.5f));
  EXPECT_FLOAT_EQ(buff->getCDSpeed(), 1.0f);
  ASSERT_EQ(buff->castSkill(), Res::SUCCESS);
  EXPECT_EQ(framesUntilIdle(*buff), 32);
}

TEST_F(SkillShowBaseTest, MpIsSpentAtTheCastAndShortageChangesNothing) {
  TestRole* owner = makeActor("Player", {0, -20}, "Player", 100);
  setAttr(*owner, Attr::MP, 3);
  // Without stiffness and cool-down, MP is what decides the second cast. The cost equals the
  // owner's MP, so an exact match must be enough for the first one.
  auto* gun = addSkill<CommonSkill_GunShoot>(*owner, makeSkill(3101, {}, {"bullet_id:1"}, 0.0f, 0.0f, 3));
  EXPECT_EQ(gun->castSkill(), Res::SUCCESS);
  EXPECT_EQ(owner->getRoleAttrValue(Level::CURR, Attr::MP), 0);
  EXPECT_EQ(flying().size(), 1u);
  frames(3);
  // The skill has to be idle here, otherwise the refusal would be CD_NOT_REVICE and say nothing
  // about MP.
  ASSERT_EQ(gun->getSkillState(), State::NONE);
  EXPECT_EQ(gun->castSkill(), Res::NOT_HAS_MP);
  EXPECT_EQ(gun->getSkillState(), State::NONE);
  EXPECT_EQ(owner->getRoleAttrValue(Level::CURR, Attr::MP), 0);

  // The no-mana fallback: a skill without cost casts whatever the MP.
  auto* free = addSkill<CommonSkill_GunShoot>(*owner, makeSkill(3101, {}, {"bullet_id:1"}, 0.0f, 0.0f, 0));
  EXPECT_EQ(free->castSkill(), Res::SUCCESS);
}

TEST_F(SkillShowBaseTest, NormalHurtAddsTheAttackAndFixedHurtDoesNot) {
  TestRole* owner = makeActor("Player", {0, -20}, "Player", 100);
  setAttr(*owner, Attr::AD, 20);
  TestRole* mob = makeActor("Mob", {5, 0}, "Mob", 100);
  auto* skill = addSkill<CommonSkill_AddBuffToSelf>(*owner, makeSkill(3001, {kNormalHurt4, kFixedHurt5}, {}));
  skill->doHitEffect(&mob->gameObject(), dic());
  // AD 20 raises the normal hurt to 4 + 20 = 24 while the fixed hurt stays 5, leaving 71 HP.
  EXPECT_EQ(hp(*mob), 100 - 24 - 5);
}

TEST_F(SkillShowBaseTest, HitsDoNothingOutsideARunningBattleOrDuringTheEndSequence) {
  TestRole* owner = makeActor("Player", {0, -20}, "Player", 100);
  TestRole* mob = makeActor("Mob", {5, 0}, "Mob", 100);
  auto* skill = addSkill<CommonSkill_AddBuffToSelf>(*owner, makeSkill(3001, {kFixedHurt5}, {}));

  CombatSeams::shared().battleRunning = nullptr;  // no mob handler: no battle
  skill->doHitEffect(&mob->gameObject(), dic());
  EXPECT_EQ(hp(*mob), 100);

  // The battle runs now, so the end index of 1 is what blocks this hit.
  CombatSeams::shared().battleRunning = [] { return true; };
  CombatSeams::shared().endIndex = [] { return 1; };
  skill->doHitEffect(&mob->gameObject(), dic());
  EXPECT_EQ(hp(*mob), 100);

  // With the same skill and mob the hit now takes 5 HP, so the earlier two were stopped by the
  // seams and not by the setup.
  CombatSeams::shared().endIndex = [] { return 0; };
  skill->doHitEffect(&mob->gameObject(), dic());
  EXPECT_EQ(hp(*mob), 95);
}

TEST_F(SkillShowBaseTest, MissingEffectIdIsLoggedAndTheRestStillApplies) {
  TestRole* owner = makeActor("Player", {0, -20}, "Player", 100);
  TestRole* mob = makeActor("Mob", {5, 0}, "Mob", 100);
  // The unknown id comes first, so the HP loss below proves that the loop goes on past it.
  const SkillType& record = makeSkill(3001, {987654, kFixedHurt5}, {});
  auto* skill = addSkill<CommonSkill_AddBuffToSelf>(*owner, record);
  platform::log::clearCaptured();
  skill->doHitEffect(&mob->gameObject(), dic());
  EXPECT_EQ(hp(*mob), 95);
  EXPECT_TRUE(platform::log::capturedContains(
      platform::log::Level::Error,
      "not find skillEffectType by SkillType" + std::to_string(record.m_id) + " effectId987654"));
}

TEST_F(SkillShowBaseTest, EffectsAfterALethalHurtStillActOnTheDeadTarget) {
  TestRole* owner = makeActor("Player", {0, -20}, "Player", 100);
  TestRole* mob = makeActor("Mob", {5, 0}, "Mob", 5);
  // Effects run in list order: the hurt takes the mob from 5 to 0 HP before the freeze is reached.
  auto* skill = addSkill<CommonSkill_AddBuffToSelf>(*owner, makeSkill(3001, {kFixedHurt5, kFrozen}, {}));
  skill->doHitEffect(&mob->gameObject(), dic());
  EXPECT_FALSE(mob->isAlive());
  // Whether the target is alive is decided at the start of a hit, not between its effects, so the
  // freeze still lands.
  EXPECT_EQ(mob->getSpecialStateValue(Special::FROZEN), 1);
  // A dead target is not hit again.
  skill->doHitEffect(&mob->gameObject(), dic());
  EXPECT_EQ(mob->getSpecialStateValue(Special::FROZEN), 1);
}

TEST_F(SkillShowBaseTest, LifeStealIsAShareOfTheVictimsMaxHpPaidOnKillsOnly) {
  struct Case {
    int victimMaxHp;
    int heal;
  };
  // 3 % of 30 is 0.9 and heals 1, so a share below 1 is not lost; 3 % of 1000 heals 30. A share of
  // the damage dealt would be the same in both cases, as each kill takes 5 HP.
  for (const Case c : {Case{30, 1}, Case{1000, 30}}) {
    TestRole* owner = makeActor("Player", {0, -20}, "Player", 100);
    // Half HP leaves room for the larger heal: 50 + 30 stays below the maximum of 100, so no cap
    // can hide a wrong amount.
    owner->setRoleAttrValue(Level::CURR, Attr::HP, 50);
    setAttr(*owner, Attr::SUCK_BLOOD, 3);
    TestRole* victim = makeActor("Mob", {5, 0}, "Mob", c.victimMaxHp);
    // Lowering current HP alone lets one fixed hurt kill while the maximum keeps its case value.
    victim->setRoleAttrValue(Level::CURR, Attr::HP, 5);
    auto* skill = addSkill<CommonSkill_AddBuffToSelf>(*owner, makeSkill(3001, {kFixedHurt5}, {}));
    TestRole* survivor = makeActor("Mob", {5, 5}, "Mob", 100);
    skill->doHitEffect(&survivor->gameObject(), dic());
    EXPECT_EQ(hp(*owner), 50) << "no heal without a kill";
    skill->doHitEffect(&victim->gameObject(), dic());
    EXPECT_FALSE(victim->isAlive());
    EXPECT_EQ(hp(*owner), 50 + c.heal) << "victim max HP " << c.victimMaxHp;
  }
}

TEST_F(SkillShowBaseTest, KillsCountForThePlayerOnlyAndOnlyMobsTheHitKilled) {
  TestRole* owner = makeActor("Player", {0, -20}, "Player", 100);
  int kills = 0;
  // This lambda and the next hold references to locals of the test, so they must not be called
  // once it has returned.
  CombatSeams::shared().isPlayer = [&](const RoleBev& r) { return &r == owner; };
  CombatSeams::shared().addKill = [&](RoleBev&) { ++kills; };
  auto* skill = addSkill<CommonSkill_AddBuffToSelf>(*owner, makeSkill(3001, {kFixedHurt5}, {}));
  // Without a MobBev a broken target (a crate, a test role) is no kill.
  skill->doHitEffect(&makeActor("Crate", {4, 0}, "Mob", 5)->gameObject(), dic());
  EXPECT_EQ(kills, 0);

  CombatSeams::shared().isMob = [](const platform::SceneObject& target) { return target.name() == "Mob"; };
  TestRole* killed = makeActor("Mob", {5, 0}, "Mob", 5);
  skill->doHitEffect(&killed->gameObject(), dic());
  skill->doHitEffect(&makeActor("Mob", {6, 0}, "Mob", 50)->gameObject(), dic());
  EXPECT_EQ(kills, 1);
  skill->doHitEffect(&killed->gameObject(), dic());  // hitting the dead mob again
  EXPECT_EQ(kills, 1);
}

TEST_F(SkillShowBaseTest, SpecialRollsFollowOnlyNonLethalHurts) {
  TestRole* owner = makeActor("Player", {0, -20}, "Player", 100);
  setAttr(*owner, Attr::BULLET_FROZEN_PROBABILITY, 100);
  setAttr(*owner, Attr::BULLET_CORROSION_PROBABILITY, 100);
  auto* skill = addSkill<CommonSkill_AddBuffToSelf>(*owner, makeSkill(3001, {kFixedHurt5}, {}));

  TestRole* survivor = makeActor("Mob", {5, 0}, "Mob", 100);
  skill->doHitEffect(&survivor->gameObject(), dic());
  EXPECT_EQ(survivor->getSpecialStateValue(Special::FROZEN), 1);
  EXPECT_EQ(survivor->getSpecialStateValue(Special::CORROSION), 1);

  TestRole* killed = makeActor("Mob", {6, 0}, "Mob", 5);
  skill->doHitEffect(&killed->gameObject(), dic());
  // A lethal hurt skips the rolls. A freeze listed in the record differs: it still reaches a
  // target killed by an effect before it.
  EXPECT_EQ(killed->getSpecialStateValue(Special::FROZEN), 0);
  EXPECT_EQ(killed->getSpecialStateValue(Special::CORROSION), 0);

  // A chance of 0 never applies.
  setAttr(*owner, Attr::BULLET_FROZEN_PROBABILITY, 0);
  setAttr(*owner, Attr::BULLET_CORROSION_PROBABILITY, 0);
  TestRole* other = makeActor("Mob", {7, 0}, "Mob", 100);
  skill->doHitEffect(&other->gameObject(), dic());
  EXPECT_EQ(other->getSpecialStateValue(Special::FROZEN), 0);
}

TEST_F(SkillShowBaseTest, FrozenFromARollEndsAfterThreeSeconds) {
  TestRole* owner = makeActor("Player", {0, -20}, "Player", 100);
  setAttr(*owner, Attr::BULLET_FROZEN_PROBABILITY, 100);
  auto* skill = addSkill<CommonSkill_AddBuffToSelf>(*owner, makeSkill(3001, {kFixedHurt5}, {}));
  TestRole* mob = makeActor("Mob", {5, 0}, "Mob", 100);
  skill->doHitEffect(&mob->gameObject(), dic());
  // 3 s are 192 frames. The checks at 188 and 196 leave four frames on either side, so the exact
  // frame of expiry is not fixed here.
  frames(64 * 3 - 4);
  EXPECT_EQ(mob->getSpecialStateValue(Special::FROZEN), 1);
  frames(8);
  EXPECT_EQ(mob->getSpecialStateValue(Special::FROZEN), 0);
}

TEST_F(SkillShowBaseTest, CastTypeToBevMakesTheNamedKindOrNone) {
  // The skills of this test pile up on one object and no frame is run, so they are created but not
  // played.
  platform::SceneObject* obj = scene().createObject("Actor");
  platform::log::clearCaptured();
  EXPECT_EQ(SkillCastTypeToBev::addSkillBev(*obj, 555555), nullptr);
  EXPECT_TRUE(platform::log::capturedContains(platform::log::Level::Error,
                                              "SkillCastTypeToBev addSkillBev skillTypeId 555555 is null"));
  EXPECT_FALSE(SkillCastTypeToBev::hasKind(9999));
  // Every mob and prop cast type makes its kind (the shipped skill of each).
  const struct {
    int skillId;
    // Lambdas without captures convert to this plain function pointer. A dynamic_cast of null
    // gives null, so a skill that was not made counts as the wrong kind instead of crashing.
    bool (*isKind)(SkillShowBase*);
  } mobKinds[] = {
      {306, [](SkillShowBase* s) { return dynamic_cast<MobSkill_SelfBoom*>(s) != nullptr; }},
      {301, [](SkillShowBase* s) { return dynamic_cast<MobSkill_SelfRoundCollision*>(s) != nullptr; }},
      {307, [](SkillShowBase* s) { return dynamic_cast<MobSkill_SelfFission*>(s) != nullptr; }},
      {302, [](SkillShowBase* s) { return dynamic_cast<MobSkill_SectorAtk*>(s) != nullptr; }},
      {311, [](SkillShowBase* s) { return dynamic_cast<MobSkill_DaoPian*>(s) != nullptr; }},
      {305, [](SkillShowBase* s) { return dynamic_cast<MobSkill_Catapult*>(s) != nullptr; }},
      {320, [](SkillShowBase* s) { return dynamic_cast<MobSkill_BossManyMuzzleRotationShoot*>(s) != nullptr; }},
      {304, [](SkillShowBase* s) { return dynamic_cast<MobSkill_ContinuousShoot*>(s) != nullptr; }},
      {322, [](SkillShowBase* s) { return dynamic_cast<MobSkill_BossManyMuzzleSwingShoot*>(s) != nullptr; }},
      {310, [](SkillShowBase* s) { return dynamic_cast<MobSkill_Bugs*>(s) != nullptr; }},
      {401, [](SkillShowBase* s) { return dynamic_cast<PlayerPropsSkill_BoomProps*>(s) != nullptr; }},
      {402, [](SkillShowBase* s) { return dynamic_cast<PlayerPropsSkill_SpeedProps*>(s) != nullptr; }},
      {403, [](SkillShowBase* s) { return dynamic_cast<PlayerPropsSkill_LightningProps*>(s) != nullptr; }},
  };
  for (const auto& k : mobKinds) {
    SkillShowBase* skill = SkillCastTypeToBev::addSkillBev(*obj, k.skillId);
    EXPECT_TRUE(k.isKind(skill)) << "skill " << k.skillId;
    if (skill) {
      EXPECT_EQ(skill->skillType()->m_id, k.skillId);
    }
  }
  EXPECT_FALSE(platform::log::capturedContains(platform::log::Level::Error, "not find bev"));
  SkillShowBase* gun = SkillCastTypeToBev::addSkillBev(*obj, 101);
  // This has to be an ASSERT, since the static_cast below is valid only if the object really is a
  // gun.
  ASSERT_NE(dynamic_cast<CommonSkill_GunShoot*>(gun), nullptr);
  EXPECT_EQ(gun->skillType()->m_id, 101);
  // The bullet id can be read with no frame run, so the record's parameters are already taken over
  // when addSkillBev returns.
  EXPECT_EQ(static_cast<CommonSkill_GunShoot*>(gun)->m_bulletID, 1);
}

}  // namespace
}  // namespace cg::test
