// The mob skill kinds on real mobs from the shipped templates and configuration, in a
// small battle (MobFixture: the mob handler and a crystal at the origin). Frames are
// 1/64 s, so the configured times fall on whole frames.

#include "MobFixture.h"
#include "actors/CrystalBev.h"
#include "actors/DaoPianMobBev.h"
#include "actors/HandlerMob.h"
#include "actors/HitValues.h"
#include "actors/MobBev.h"
#include "actors/MobMoveBev.h"
#include "actors/RoleRender.h"
#include "combat/CombatVisuals.h"
#include "combat/BuffEffectCtrl.h"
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
#include "combat/SkillControlEffectCtrl.h"
#include "config/MobConfig.h"
#include "fx/ResPool.h"
#include "platform/memory/AllocationCounter.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "ui/UIRoot.h"
#include "ui/UITextTip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace cg::test {
namespace {

using platform::SceneObject;
using State = SkillShowBase::SkillState;
using Res = SkillShowBase::CastRes;
using Attr = RoleBev::AttrType;
using Level = RoleBev::AttrLevelType;

constexpr float kFrame = 1.0f / 64.0f;

/// Something for mob attacks to hit: a role on the player's layer.
class Victim : public RoleBev {
 public:
  bool isAlive() const override { return getStateValue() != NormalStateType::DEAD; }
};

class MobSkillTest : public MobFixture {
 protected:
  void SetUp() override {
    MobFixture::SetUp();
    engine().clock().setFixedDeltaTime(kFrame);
    // The size of the shipped crystal.
    m_crystal->getComponent<platform::CircleCollider2D>()->setRadius(0.75f);
    if (!ResPool::Instance()) scene().createObject("Pools")->addComponent<ResPool>();
  }
  void frames(int n) { step(n, kFrame); }
  static int seconds(float s) { return static_cast<int>(std::lround(s / kFrame)); }

  Victim* makeVictim(glm::vec2 pos, int hp = 1000, float radius = 0.25f) {
    SceneObject* obj = scene().createObject("Victim");
    obj->setLayer(platform::PhysicsWorld::current()->layer("Player"));
    obj->transform().setPosition(glm::vec3(pos, 0.0f));
    obj->addComponent<SkillControlEffectCtrl>();
    obj->addComponent<BuffEffectCtrl>();
    obj->addComponent<platform::CircleCollider2D>()->setRadius(radius);
    auto* v = obj->addComponent<Victim>();
    v->roleData().initAttrValue(Attr::HP, hp);
    v->setRoleState(RoleBev::NormalStateType::IDLE, true);
    return v;
  }
  /// Spawns `mobId` and lets its skills find their owner.
  SceneObject* spawnReady(int mobId, glm::vec2 pos) {
    SceneObject* obj = spawn(mobId, pos);
    frames(1);
    return obj;
  }
  template <typename Kind>
  static Kind* skillOf(SceneObject* mob, std::size_t index = 0) {
    IActiveSkill* s = mobOf(mob).activeSkill(index);
    return s ? dynamic_cast<Kind*>(&s->skillComponent()) : nullptr;
  }
  static int hpOf(const RoleBev& r) { return r.getRoleAttrValue(Level::CURR, Attr::HP); }
  static int adOf(SceneObject* mob) { return mobOf(mob).getRoleAttrValue(Level::CURR, Attr::AD); }
  int crystalHp() const { return hpOf(*m_crystal); }
  /// Bullets of `path` handed out by the pool and still flying.
  static std::size_t activeCount(const std::string& path) {
    const ResPool::GBPoolInfo* info = ResPool::Instance()->findPoolInfo(path);
    return info ? info->m_listActive.size() : 0;
  }
  static void face(SceneObject* mob, glm::vec2 dir) { mobOf(mob).refreshAtkDir(dir); }
  static float scaleX(SceneObject* obj) { return obj->transform().localScale().x; }
};

// ---- Dash: the squash is the wind-up, then a dash that stops at the first contact.

TEST_F(MobSkillTest, DasherSquashesForFourTenthsThenDashesAndStopsAtTheFirstContact) {
  SceneObject* dasher = spawnReady(401, {6.0f, 0.0f});
  face(dasher, {-1.0f, 0.0f});
  auto* dash = skillOf<MobSkill_Catapult>(dasher);
  ASSERT_NE(dash, nullptr);
  EXPECT_FLOAT_EQ(dash->getSkillDistance(), 8.0f);
  EXPECT_EQ(mobOf(dasher).getRoleAttrValue(Level::CURR, Attr::MOVE_CUT_SPEED), 15);
  const int before = crystalHp();

  ASSERT_EQ(dash->castSkill(), Res::SUCCESS);
  EXPECT_EQ(dash->getSkillState(), State::SKILL_READY);
  EXPECT_EQ(dash->castSkill(), Res::CD_NOT_REVICE);
  // The squash: the body flattens along its facing and stays put.
  const struct {
    float at;
    float scale;
    bool dashing;
  } squash[] = {{0.1f, 0.9f, false}, {0.2f, 0.8f, false}, {0.3f, 0.7f, false}};
  int done = 0;
  for (const auto& c : squash) {
    frames(seconds(c.at) - done);
    done = seconds(c.at);
    EXPECT_NEAR(scaleX(dasher), c.scale, 0.02f) << "at " << c.at;
    EXPECT_EQ(dash->isDashing(), c.dashing) << "at " << c.at;
    EXPECT_NEAR(dasher->transform().position().x, 6.0f, 0.01f);
  }
  frames(seconds(0.4f) - done + 1);
  EXPECT_TRUE(dash->isDashing());
  EXPECT_EQ(dash->getSkillState(), State::SKILL_WAIT_CD);
  EXPECT_GT(scaleX(dasher), 1.1f);  // stretched at the launch
  frames(seconds(0.2f));
  EXPECT_FLOAT_EQ(scaleX(dasher), 1.0f);

  // It reaches the crystal, hits it once and stops there.
  for (int i = 0; i < seconds(1.0f) && dash->isDashing(); ++i) frames(1);
  EXPECT_FALSE(dash->isDashing());
  EXPECT_EQ(crystalHp(), before - (8 + adOf(dasher)));
  EXPECT_LT(dasher->transform().position().x, 2.0f);
  frames(10);
  EXPECT_FALSE(mobOf(dasher).isInSpecialMoving());
  EXPECT_GE(dasher->transform().position().x, 1.05f);  // against the crystal, not through it
  EXPECT_EQ(crystalHp(), before - (8 + adOf(dasher)));
}

TEST_F(MobSkillTest, ADashThatMeetsNothingEndsWhenItsSpeedRunsOut) {
  SceneObject* dasher = spawnReady(401, {6.0f, 0.0f});
  face(dasher, {1.0f, 0.0f});  // away from everything
  auto* dash = skillOf<MobSkill_Catapult>(dasher);
  ASSERT_EQ(dash->castSkill(), Res::SUCCESS);
  frames(seconds(0.4f) + 1);
  ASSERT_TRUE(dash->isDashing());
  // sprint_speed 12 slowing by 15 per second: about 0.8 s and 12² / 30 = 4.8 units.
  int dashFrames = 0;
  while (dash->isDashing() && dashFrames < 200) {
    frames(1);
    ++dashFrames;
  }
  EXPECT_NEAR(dashFrames * kFrame, 0.8f, 0.05f);
  EXPECT_NEAR(dasher->transform().position().x, 6.0f + 4.8f, 0.3f);
  frames(seconds(3.2f));
  EXPECT_EQ(dash->getSkillState(), State::NONE);
}

TEST_F(MobSkillTest, AnImmuneDasherTreatsItsRefusedDashAsOver) {
  SceneObject* dasher = spawnReady(401, {6.0f, 0.0f});
  dasher->getComponent<SkillControlEffectCtrl>()->setImmunityControl();
  auto* dash = skillOf<MobSkill_Catapult>(dasher);
  ASSERT_EQ(dash->castSkill(), Res::SUCCESS);
  frames(seconds(0.4f) + 1);
  EXPECT_FALSE(dash->isDashing());
  EXPECT_EQ(dash->getSkillState(), State::SKILL_WAIT_CD);
  frames(seconds(3.2f));
  EXPECT_EQ(dash->getSkillState(), State::NONE);
}

TEST_F(MobSkillTest, ADasherKilledMidSquashStartsItsNextLifeUnsquashed) {
  SceneObject* dasher = spawnReady(401, {6.0f, 0.0f});
  ASSERT_EQ(skillOf<MobSkill_Catapult>(dasher)->castSkill(), Res::SUCCESS);
  frames(seconds(0.2f));
  ASSERT_LT(scaleX(dasher), 0.9f);
  mobOf(dasher).doKill(false);
  EXPECT_FLOAT_EQ(scaleX(dasher), 1.0f);
}

// ---- Self-destruction: the countdown before the blast.

TEST_F(MobSkillTest, ExploderFlashesThroughItsCountdownThenBlastsAndBreaksApart) {
  SceneObject* far = spawnReady(501, {6.0f, 0.0f});
  auto* farBoom = skillOf<MobSkill_SelfBoom>(far);
  ASSERT_NE(farBoom, nullptr);
  EXPECT_FLOAT_EQ(farBoom->m_boomRange, 3.0f);
  EXPECT_FLOAT_EQ(farBoom->getSkillDistance(), 1.5f);  // max(0.5, 3 − 1.5)
  EXPECT_EQ(farBoom->castSkill(), Res::NOT_IN_CAST_DISTANCE);
  mobOf(far).doKill(false);

  SceneObject* exploder = spawnReady(501, {1.05f, 0.0f});
  Victim* near = makeVictim({1.05f, 2.0f});
  Victim* beyond = makeVictim({1.05f, -3.4f});
  auto* boom = skillOf<MobSkill_SelfBoom>(exploder);
  auto* sprite = mobOf(exploder).m_roleRender->getComponent<platform::SpriteRenderer>();
  SceneObject* ring = exploder->findInDescendants("BlastRing");
  ASSERT_NE(ring, nullptr);
  const int crystalBefore = crystalHp();

  ASSERT_EQ(boom->castSkill(), Res::SUCCESS);
  EXPECT_EQ(boom->getSkillState(), State::SKILL_CAST);
  // 23 steps of 70 ms: 1.61 s of flashing, the blast circle shown throughout.
  bool sawRed = false;
  for (int i = 0; i < seconds(1.55f); ++i) {
    frames(1);
    sawRed = sawRed || sprite->color().g < 0.2f;
    ASSERT_TRUE(mobOf(exploder).isAlive()) << "frame " << i;
    ASSERT_TRUE(ring->activeInHierarchy());
  }
  EXPECT_TRUE(sawRed);
  EXPECT_GT(mobOf(exploder).m_roleRender->transform().localScale().x, 1.25f);  // swollen
  // The circle on the floor is the blast's own size by now.
  EXPECT_NEAR(ring->transform().localScale().x * MobSkill_SelfBoom::c_blastRingDrawnDiameter, 2.0f * boom->m_boomRange,
              0.1f * boom->m_boomRange);
  frames(seconds(0.1f));
  EXPECT_FALSE(mobOf(exploder).isAlive());
  const int blast = 35 + adOf(exploder);
  EXPECT_EQ(crystalHp(), crystalBefore - blast);
  EXPECT_EQ(hpOf(*near), 1000 - blast);
  EXPECT_EQ(hpOf(*beyond), 1000);
  EXPECT_TRUE(mobOf(exploder).m_gbFragmentRoot->activeSelf());  // broke apart
  EXPECT_FALSE(ring->activeSelf());
}

TEST_F(MobSkillTest, ACountdownStopsWhenItsTargetLeavesTheRangeOrVanishes) {
  SceneObject* exploder = spawnReady(501, {1.05f, 0.0f});
  auto* boom = skillOf<MobSkill_SelfBoom>(exploder);
  auto* sprite = mobOf(exploder).m_roleRender->getComponent<platform::SpriteRenderer>();

  // Out of range: the mob moves away (3 units is the blast range).
  ASSERT_EQ(boom->castSkill(), Res::SUCCESS);
  frames(seconds(0.5f));
  exploder->transform().setPosition(glm::vec3(4.5f, 0.0f, 0.0f));
  frames(2);
  EXPECT_EQ(boom->getSkillState(), State::NONE);
  EXPECT_EQ(sprite->color(), glm::vec4(1.0f));
  EXPECT_FLOAT_EQ(mobOf(exploder).m_roleRender->transform().localScale().x, 1.0f);
  frames(seconds(2.0f));
  EXPECT_TRUE(mobOf(exploder).isAlive());

  // Gone: the crystal is destroyed mid-countdown; no blast, no crash.
  exploder->transform().setPosition(glm::vec3(1.05f, 0.0f, 0.0f));
  frames(1);
  ASSERT_EQ(boom->castSkill(), Res::SUCCESS);
  frames(seconds(0.5f));
  m_crystal->gameObject().destroy();
  frames(3);
  EXPECT_EQ(boom->getSkillState(), State::NONE);
  frames(seconds(2.0f));
  EXPECT_TRUE(mobOf(exploder).isAlive());
}

// ---- Touch damage: contact intervals in their units.

TEST_F(MobSkillTest, TouchSkillsHitEachTargetOncePerIntervalInTheirOwnUnits) {
  // The blade reads collide_interval in milliseconds (450), the chaser's contact in
  // hundredths of a second (200). Two targets in touch are hit independently.
  const struct {
    int mobId;
    float reach;  // collide_range by percent
    float watch;
    int hits;  // per target within `watch` seconds of the cast
    int atk;   // the hurt effect's atk_value (the mob's AD comes on top)
  } cases[] = {
      {901, 0.8f, 2.0f, 5, 5},  // 0, 0.45, 0.9, 1.35, 1.8
      {101, 0.6f, 4.5f, 3, 1},  // 0, 2, 4
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mobId);
    SceneObject* mob = spawnReady(c.mobId, {20.0f, 20.0f});
    IActiveSkill* skill = mobOf(mob).activeSkill(0);
    ASSERT_NE(skill, nullptr);
    EXPECT_FLOAT_EQ(skill->getSkillDistance(), c.reach);
    Victim* a = makeVictim({20.0f + c.reach * 0.5f + 0.2f, 20.0f});
    Victim* b = makeVictim({20.0f, 20.0f - c.reach * 0.5f - 0.2f});
    Victim* away = makeVictim({20.0f - c.reach - 0.4f, 20.0f});
    // Frozen in place, so nobody pushes anybody out of touch.
    for (Victim* v : {a, b, away}) v->addSpecialStateValue(RoleBev::SpecialStateType::FROZEN);
    mobOf(mob).addSpecialStateValue(RoleBev::SpecialStateType::FROZEN);
    const int dmg = c.atk + adOf(mob);
    ASSERT_EQ(skill->castSkill(), Res::SUCCESS);
    frames(seconds(c.watch));
    EXPECT_EQ(1000 - hpOf(*a), c.hits * dmg);
    EXPECT_EQ(1000 - hpOf(*b), c.hits * dmg);
    EXPECT_EQ(hpOf(*away), 1000);
    mobOf(mob).doKill(false);
    for (Victim* v : {a, b, away}) v->gameObject().destroy();
    frames(1);
  }
}

TEST_F(MobSkillTest, TheBladeSpinsFasterOnlyWhileItCuts) {
  SceneObject* blade = spawnReady(901, {20.0f, 20.0f});
  auto* spin = blade->getComponent<DaoPianMobBev>();
  auto* cut = skillOf<MobSkill_DaoPian>(blade);
  ASSERT_EQ(cut->castSkill(), Res::SUCCESS);
  EXPECT_EQ(spin->currSpeed(), DaoPianMobBev::c_atkSpeed);
  frames(seconds(2.2f) + 1);
  EXPECT_NE(cut->getSkillState(), State::SKILL_CAST);
  EXPECT_EQ(spin->currSpeed(), DaoPianMobBev::c_normalSpeed);
}

TEST_F(MobSkillTest, TheContactSkillStaysOnUntilItsCooldownAndOffAfterDeath) {
  SceneObject* chaser = spawnReady(101, {20.0f, 20.0f});
  auto* contact = skillOf<MobSkill_SelfRoundCollision>(chaser);
  ASSERT_EQ(contact->castSkill(), Res::SUCCESS);
  frames(1);
  EXPECT_EQ(contact->getSkillState(), State::SKILL_WAIT_CD);  // stiffness 0
  EXPECT_FALSE(mobOf(chaser).hasActiveSkillCoolingComplete());
  mobOf(chaser).doKill(false);
  EXPECT_EQ(contact->getSkillState(), State::NONE);
  EXPECT_EQ(contact->castSkill(), Res::CD_NOT_REVICE);  // a dead mob casts nothing
}

TEST_F(MobSkillTest, TheMandibleArcShowsOnlyWhileItBitesAndGoesBackToThePoolWithTheSkill) {
  const std::string arcPath = "Effect/LightningArc";
  SceneObject* mandible = spawnReady(801, {20.0f, 20.0f});
  auto* bite = skillOf<MobSkill_Bugs>(mandible);
  ASSERT_NE(bite, nullptr);
  ASSERT_NE(bite->arcObject(), nullptr);
  EXPECT_FLOAT_EQ(bite->getSkillDistance(), 0.8f);
  EXPECT_FALSE(bite->arcObject()->activeSelf());
  face(mandible, {1.0f, 0.0f});
  // The bite point is 0.45 ahead of the body, its reach 0.45 around that.
  Victim* ahead = makeVictim({20.0f + 0.9f, 20.0f});
  Victim* behind = makeVictim({20.0f - 0.75f, 20.0f});
  for (Victim* v : {ahead, behind}) v->addSpecialStateValue(RoleBev::SpecialStateType::FROZEN);
  mobOf(mandible).addSpecialStateValue(RoleBev::SpecialStateType::FROZEN);

  ASSERT_EQ(bite->castSkill(), Res::SUCCESS);
  frames(2);
  EXPECT_TRUE(bite->arcObject()->activeSelf());
  EXPECT_EQ(1000 - hpOf(*ahead), 5 + adOf(mandible));
  EXPECT_EQ(hpOf(*behind), 1000);
  frames(seconds(1.5f) + seconds(0.1f) + 2);
  EXPECT_EQ(bite->getSkillState(), State::SKILL_WAIT_CD);
  EXPECT_FALSE(bite->arcObject()->activeSelf());

  // Each set-up takes one arc; a mob set up again gives its old one back.
  const std::size_t arcsInUse = activeCount(arcPath);
  for (int life = 0; life < 3; ++life) {
    mobOf(mandible).doKill(false);
    frames(seconds(10.0f) + 2);  // recycled into the pool
    ASSERT_EQ(spawnReady(801, {20.0f, 20.0f}), mandible) << "the pooled object is reused";
    frames(1);
    EXPECT_EQ(activeCount(arcPath), arcsInUse) << "life " << life;
  }
}

// ---- Sweep: the fan's arc.

TEST_F(MobSkillTest, TheSweepHitsInsideItsFanOnlyAndShowsItsBladeLight) {
  // The stroller's fan: 100 degrees, 2.2 units, toward its target (the crystal, at the
  // origin, west of it).
  SceneObject* stroller = spawnReady(201, {1.2f, 0.0f});
  auto* sweep = skillOf<MobSkill_SectorAtk>(stroller);
  ASSERT_NE(sweep, nullptr);
  EXPECT_FLOAT_EQ(sweep->getSkillDistance(), sweep->m_length - 1.0f);
  const glm::vec2 apex(1.2f, 0.0f);
  const float deg = 3.14159265f / 180.0f;
  const struct {
    float angle;  // from the fan's centre line
    float dist;
    bool hit;
  } cases[] = {{40.0f, 1.5f, true}, {-40.0f, 1.5f, true}, {65.0f, 1.5f, false}, {0.0f, 2.6f, false}};
  std::vector<Victim*> victims;
  for (const auto& c : cases) {
    const float a = 3.14159265f + c.angle * deg;
    victims.push_back(makeVictim(apex + c.dist * glm::vec2(std::cos(a), std::sin(a)), 1000, 0.15f));
    victims.back()->addSpecialStateValue(RoleBev::SpecialStateType::FROZEN);
  }
  mobOf(stroller).addSpecialStateValue(RoleBev::SpecialStateType::FROZEN);
  SceneObject* light = stroller->findInDescendants("BladeLight");
  ASSERT_NE(light, nullptr);
  EXPECT_FALSE(light->activeSelf());
  const int before = crystalHp();

  ASSERT_EQ(sweep->castSkill(), Res::SUCCESS);
  EXPECT_TRUE(light->activeSelf());
  // The light lies along the fan and is as long as the sweep.
  EXPECT_NEAR(light->transform().localScale().x * MobSkill_SectorAtk::c_bladeLightDrawnLength, sweep->m_length, 1e-4f);
  EXPECT_NEAR(std::fmod(light->transform().eulerAngles().z + 360.0f, 360.0f), 180.0f, 0.5f);
  EXPECT_NEAR(sweep->sweepDir().x, -1.2f, 1e-4f);
  frames(seconds(0.3f));
  EXPECT_TRUE(light->activeSelf());
  const int dmg = 6 + adOf(stroller);
  for (std::size_t i = 0; i < victims.size(); ++i) {
    EXPECT_EQ(1000 - hpOf(*victims[i]), cases[i].hit ? dmg : 0) << "case " << i;
  }
  EXPECT_EQ(before - crystalHp(), dmg);  // once, however long the sweep
  frames(seconds(0.1f));
  EXPECT_EQ(sweep->getSkillState(), State::SKILL_WAIT_CD);
  EXPECT_FALSE(light->activeSelf());

  stroller->transform().setPosition(glm::vec3(8.0f, 0.0f, 0.0f));
  frames(seconds(2.0f));
  EXPECT_EQ(sweep->getSkillState(), State::NONE);
  EXPECT_EQ(sweep->castSkill(), Res::NOT_IN_CAST_DISTANCE);
}

// ---- Split.

TEST_F(MobSkillTest, ASplitterKilledByAHitSplitsAndOneRemovedByAKillDoesNot) {
  SceneObject* splitter = spawnReady(601, {10.0f, 10.0f});
  ASSERT_NE(skillOf<MobSkill_SelfFission>(splitter, 1), nullptr);
  auto dic = std::make_shared<HitValueDic>();
  mobOf(splitter).doDamage(HitValues(100000, dic));
  const auto& all = m_handler->getAllMob();
  ASSERT_EQ(all.size(), 2u);
  for (const auto& ref : all) {
    EXPECT_EQ(mobOf(ref.get()).getMobType()->m_id, 611);
    const glm::vec2 d = glm::vec2(ref->transform().position()) - glm::vec2(10.0f, 10.0f);
    EXPECT_GE(d.x, 0.0f);
    EXPECT_LE(d.x, 1.0f);
    EXPECT_GE(d.y, 0.0f);
    EXPECT_LE(d.y, 1.0f);
  }
  SceneObject* quiet = spawnReady(601, {-10.0f, 10.0f});
  mobOf(quiet).doKill(false);
  EXPECT_EQ(m_handler->getAllMob().size(), 2u);
}

TEST_F(MobSkillTest, AnArmedSplitDoesNotKeepTheMobFromItsOtherSkills) {
  // The overlord carries a split among its skills: once it is armed, the boss's
  // volleys still come round.
  SceneObject* boss = spawnReady(1003, {0.0f, 8.0f});
  MobBev& mob = mobOf(boss);
  mob.TempBossTargetGB(&m_crystal->gameObject());
  IActiveSkill* volleys = mob.activeSkill(0);
  IActiveSkill* split = mob.activeSkill(3);
  ASSERT_NE(dynamic_cast<MobSkill_SelfFission*>(&split->skillComponent()), nullptr);
  ASSERT_EQ(split->castSkill(), Res::SUCCESS);
  EXPECT_EQ(split->getSkillState(), State::SKILL_WAIT_CD);
  EXPECT_EQ(split->castSkill(), Res::CD_NOT_REVICE);
  int volleyCasts = 0;
  for (int i = 0; i < seconds(12.0f); ++i) {
    if (mob.doActiveSkill() == volleys) ++volleyCasts;
    frames(1);
  }
  EXPECT_GE(volleyCasts, 2);
  EXPECT_EQ(split->getSkillState(), State::SKILL_WAIT_CD);  // still armed
  mob.doDamage(HitValues(1000000, std::make_shared<HitValueDic>()));
  EXPECT_EQ(m_handler->getAllMob().size(), 4u);  // 103, 103, 403, 403
}

TEST_F(MobSkillTest, AMobSetUpAgainWithoutASplitDoesNotSplit) {
  SceneObject* splitter = spawnReady(601, {10.0f, 10.0f});
  mobOf(splitter).doKill(false);
  frames(seconds(10.0f) + 2);
  // The same pooled object comes back as a mob of the same look without the split.
  MobType plain = mobType(601);
  plain.m_selfSkills = {301};
  ASSERT_EQ(m_handler->spawnMob(plain, {10.0f, 10.0f}), splitter);
  frames(2);
  mobOf(splitter).doDamage(HitValues(100000, std::make_shared<HitValueDic>()));
  EXPECT_TRUE(m_handler->getAllMob().empty());
}

// ---- Bursts: volley spacing, the boss's turn, no fire after death.

TEST_F(MobSkillTest, AShooterBurstKeepsItsSpacingAndStopsWithTheShooter) {
  const std::string bolt = "Bullets/MobBolt";
  const struct {
    int speedUp;  // SHOOT_SPEED_ADDITION
    float spacing;
  } cases[] = {{0, 0.18f}, {100, 0.09f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.speedUp);
    SceneObject* shooter = spawnReady(302, {30.0f, 0.0f});
    face(shooter, {1.0f, 0.0f});  // away from everything
    mobOf(shooter).roleData().initAttrValue(Attr::SHOOT_SPEED_ADDITION, c.speedUp);
    auto* gun = skillOf<MobSkill_ContinuousShoot>(shooter);
    ASSERT_NE(gun, nullptr);
    const std::size_t base = activeCount(bolt);
    ASSERT_EQ(gun->castSkill(), Res::SUCCESS);
    std::vector<float> shots = {0.0f};
    for (int i = 1; i <= seconds(0.6f); ++i) {
      const std::size_t before = activeCount(bolt);
      frames(1);
      if (activeCount(bolt) > before) shots.push_back(static_cast<float>(i) * kFrame);
    }
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_NEAR(shots[1], c.spacing, kFrame);
    EXPECT_NEAR(shots[2], 2.0f * c.spacing, kFrame);
    EXPECT_EQ(activeCount(bolt), base + 3);
    mobOf(shooter).doKill(false);
    frames(seconds(3.0f));
  }

  // Killed after its first shot: the rest of the burst is never fired.
  SceneObject* shooter = spawnReady(302, {30.0f, 0.0f});
  face(shooter, {1.0f, 0.0f});
  auto* gun = skillOf<MobSkill_ContinuousShoot>(shooter);
  const std::size_t base = activeCount(bolt);
  ASSERT_EQ(gun->castSkill(), Res::SUCCESS);
  EXPECT_EQ(activeCount(bolt), base + 1);
  mobOf(shooter).doKill(false);
  EXPECT_FALSE(gun->burst().running());
  frames(seconds(1.0f));
  EXPECT_EQ(activeCount(bolt), base + 1);
}

TEST_F(MobSkillTest, TheSpinningBossFiresFromEveryMuzzleAtEachVolleyWhileItTurns) {
  const std::string orb = "Bullets/BossOrb";
  SceneObject* boss = spawnReady(1001, {0.0f, 12.0f});
  auto* spin = skillOf<MobSkill_BossManyMuzzleRotationShoot>(boss);
  ASSERT_NE(spin, nullptr);
  const auto* muzzles = mobOf(boss).m_roleRender->getComponent<ManyMuzzleInfo>();
  ASSERT_NE(muzzles, nullptr);
  const std::size_t perVolley = muzzles->m_listMuzzleInfo.size();
  EXPECT_GE(perVolley, 6u);
  const float startZ = boss->transform().eulerAngles().z;
  ASSERT_EQ(spin->castSkill(), Res::SUCCESS);
  EXPECT_EQ(activeCount(orb), perVolley);
  // Volleys 0.3 s apart: after 1 s, three more have left and the boss turned 120°.
  EXPECT_FLOAT_EQ(spin->burst().m_intervalTime, 0.3f);
  frames(seconds(1.0f) + 1);
  EXPECT_EQ(activeCount(orb), 4 * perVolley);
  EXPECT_NEAR(std::fmod(boss->transform().eulerAngles().z - startZ + 360.0f, 360.0f), 120.0f, 2.5f);
  mobOf(boss).doKill(false);
  const std::size_t atDeath = activeCount(orb);
  frames(seconds(0.5f));
  EXPECT_LE(activeCount(orb), atDeath);
}

TEST_F(MobSkillTest, TheSwingingBossSweepsBetweenItsLimitsStartingUpward) {
  SceneObject* boss = spawnReady(1002, {0.0f, 12.0f});
  auto* swing = skillOf<MobSkill_BossManyMuzzleSwingShoot>(boss);
  ASSERT_NE(swing, nullptr);
  const float startZ = boss->transform().eulerAngles().z;
  auto offset = [&] {
    float d = std::fmod(boss->transform().eulerAngles().z - startZ + 540.0f, 360.0f) - 180.0f;
    return d;
  };
  ASSERT_EQ(swing->castSkill(), Res::SUCCESS);
  float lo = 0.0f, hi = 0.0f, first = 0.0f;
  for (int i = 0; i < seconds(2.5f); ++i) {
    frames(1);
    const float d = offset();
    if (i == 5) first = d;
    lo = std::min(lo, d);
    hi = std::max(hi, d);
  }
  EXPECT_GT(first, 0.0f);  // toward + first
  // 70°/s while its 10 volleys last (1.98 s): up to +50, then back down past the middle.
  EXPECT_NEAR(hi, 50.0f, 1.5f);
  EXPECT_NEAR(lo, 50.0f - (1.98f * 70.0f - 50.0f), 2.5f);
  EXPECT_GE(lo, -50.0f);
}

// ---- A battle under way: dashes, bolts and the crystal's hit tip come from what exists.

TEST_F(MobSkillTest, DashesBoltsAndCrystalHitsAllocateNothingOnceTheBattleIsUnderWay) {
  createUIRoot(scene());
  frames(1);
  ASSERT_NE(UITextTip::Instance(), nullptr);
  m_crystal->roleData().initAttrValue(Attr::HP, 1 << 30);  // the crystal outlasts the test
  // Chasers (contact damage on the crystal), shooters and dashers on a ring around it,
  // trees on: a battle under way allocates nothing once every pool and list has met its
  // first use (a count of allocations, not a timing: exact on every machine).
  const int kinds[] = {101, 301, 401};
  constexpr int kEach = 4;
  std::vector<MobSkill_Catapult*> dashes;
  std::vector<const MobBev*> dashers;
  for (int i = 0; i < kEach * static_cast<int>(std::size(kinds)); ++i) {
    const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / (kEach * std::size(kinds));
    const float r = 5.0f + static_cast<float>(i % 3);
    SceneObject* mob = spawn(kinds[i % std::size(kinds)], {r * std::cos(a), r * std::sin(a)}, true);
    ASSERT_NE(mob, nullptr);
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
  const int crystalHp = m_crystal->getRoleAttrValue(Level::CURR, Attr::HP);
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
  EXPECT_LT(m_crystal->getRoleAttrValue(Level::CURR, Attr::HP), crystalHp);
  EXPECT_EQ(allocations, 0) << "heap allocations in 15 s of steady battle";
}

}  // namespace
}  // namespace cg::test
