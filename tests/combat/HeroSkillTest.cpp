/*
 * Casts the hero's skills and checks their results: bullet angles and speeds, special movement,
 * damage, arcs and visuals. One fixture puts skills with records made in the test on a plain role;
 * the other spawns hero templates and gives them shipped skill ids. In both, a skill is added,
 * given its record and stepped one frame before it is cast. After that, counted frames of 1/64 s
 * carry it through cast, cooldown and back to idle.
 */
#include "CombatFixture.h"
#include "actors/PlayerBev.h"
#include "actors/RoleRender.h"
#include "combat/CommonSkill_AddBuffToSelf.h"
#include "combat/CombatVisuals.h"
#include "combat/CommonSkill_GunShoot.h"
#include "combat/NormalBulletBehaviour.h"
#include "combat/PlayerSkill_Lightning.h"
#include "combat/PlayerSkill_Sprint.h"
#include "combat/PlayerSkill_SwingSword.h"
#include "combat/SectorCollisionBehaviour.h"
#include "combat/SkillControlEffectCtrl.h"
#include "fx/ResPool.h"
#include "platform/log/Log.h"
#include "platform/render/AnimationPlayer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/scene/Transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cg::test {
namespace {

using Attr = RoleBev::AttrType;
using Special = RoleBev::SpecialStateType;
using State = SkillShowBase::SkillState;
using Res = SkillShowBase::CastRes;
// Effect id whose hits cost 5 HP each in these tests.
constexpr int kFixedHurt5 = 2;

// Degrees from the positive x axis, counter-clockwise, between -180 and 180; straight up is 90.
float angleOf(glm::vec2 d) { return std::atan2(d.y, d.x) * 180.0f / std::numbers::pi_v<float>; }

class HeroSkillTest : public CombatFixture {
 protected:
  void SetUp() override {
    CombatFixture::SetUp();
    m_player = makeActor("Player", {0, -30}, "Player", 100);
  }
  // The skill is given a pointer to the record, so pass one that outlives it, such as a result of
  // makeSkill, which the fixture keeps.
  template <typename Kind>
  Kind* add(const SkillType& record) {
    auto* skill = m_player->gameObject().addComponent<Kind>();
    skill->setSkillType(&record);
    frames(1);
    return skill;
  }
  /// Angles of the bullets in flight, sorted.
  std::vector<float> bulletAngles() {
    std::vector<float> out;
    for (NormalBulletBehaviour* b : flying()) out.push_back(angleOf(b->flyDir()));
    std::sort(out.begin(), out.end());
    return out;
  }
  TestRole* m_player = nullptr;
};

TEST_F(HeroSkillTest, GunSpreadsFanOutAroundTheAimAndShotgunBulletsWiden) {
  // Aiming up puts the middle bullet at 90°; three bullets 15° apart then lie at 75, 90 and 105.
  m_player->refreshAtkDir({0, 1});
  auto* gun =
      add<CommonSkill_GunShoot>(makeSkill(3101, {}, {"bullet_id:1", "bullet_num:3", "bullet_included_angle:15"}, 0, 0));
  ASSERT_EQ(gun->castSkill(), Res::SUCCESS);
  std::vector<float> a = bulletAngles();
  ASSERT_EQ(a.size(), 3u);
  EXPECT_NEAR(a[0], 75.0f, 1e-3f);
  EXPECT_NEAR(a[1], 90.0f, 1e-3f);
  EXPECT_NEAR(a[2], 105.0f, 1e-3f);

  // With no stiffness and no cooldown, two frames bring the skill back to a castable state.
  frames(2);
  // The first volley goes back to the pool so that the next count sees new bullets only.
  for (NormalBulletBehaviour* b : flying()) m_pool->delObj(&b->gameObject());
  // Two extra bullets make five at the same 15° spacing, so the fan widens to 30° on each side of
  // 90.
  setAttr(*m_player, Attr::SHOTGUN_BULLET_NUM, 2);
  ASSERT_EQ(gun->castSkill(), Res::SUCCESS);
  a = bulletAngles();
  ASSERT_EQ(a.size(), 5u);
  EXPECT_NEAR(a.front(), 60.0f, 1e-3f);
  EXPECT_NEAR(a.back(), 120.0f, 1e-3f);
}

TEST_F(HeroSkillTest, SingleShotsDeviateWithinTheIntegerHalvedRange) {
  struct Case {
    const char* deviation;
    float lo, hi;
  };
  // Half the range is taken in whole numbers: 7 / 2 = 3, so the shots lie between -3 and 7 - 3 =
  // 4. An even 10 gives -5 to 5.
  for (const Case c : {Case{"bullet_angle_deviation:10", -5.0f, 5.0f}, Case{"bullet_angle_deviation:7", -3.0f, 4.0f}}) {
    auto* gun = add<CommonSkill_GunShoot>(makeSkill(3101, {}, {"bullet_id:1", c.deviation}, 0, 0));
    float lo = 1e9f, hi = -1e9f;
    // Many shots are needed because the test also expects angles within one degree of both ends of
    // the range.
    for (int i = 0; i < 200; ++i) {
      ASSERT_EQ(gun->castSkill(), Res::SUCCESS);
      for (NormalBulletBehaviour* b : flying()) {
        const float a = angleOf(b->flyDir());
        lo = std::min(lo, a);
        hi = std::max(hi, a);
        m_pool->delObj(&b->gameObject());
      }
      frames(2);  // SKILL_CAST → SKILL_WAIT_CD → NONE
    }
    EXPECT_GE(lo, c.lo - 1e-3f) << c.deviation;
    EXPECT_LE(hi, c.hi + 1e-3f) << c.deviation;
    EXPECT_LT(lo, c.lo + 1.0f) << c.deviation << ": the whole range is used";
    EXPECT_GT(hi, c.hi - 1.0f) << c.deviation;
    // Removes this gun so that the next case has the only one on the player.
    gun->destroy();
  }
}

TEST_F(HeroSkillTest, MissingBulletNumFiresOneAndSpeedAdditionSpeedsBullets) {
  setAttr(*m_player, Attr::BULLET_SPEED_ADDITION, 50);
  auto* gun = add<CommonSkill_GunShoot>(makeSkill(3101, {}, {"bullet_id:1"}, 0, 0));
  ASSERT_EQ(gun->castSkill(), Res::SUCCESS);
  const auto bullets = flying();
  ASSERT_EQ(bullets.size(), 1u);
  // The addition is a percentage: 50 gives 1.5 times the record's speed. Reading that speed from
  // the configuration keeps the test valid if it is retuned.
  EXPECT_FLOAT_EQ(bullets[0]->currSpeed(), BulletConfig::Instance().findBulletType(1)->m_speed * 1.5f);
}

TEST_F(HeroSkillTest, RecoilPushesTheShooterBackAgainstItsAim) {
  m_player->refreshAtkDir({1, 0});
  auto* gun = add<CommonSkill_GunShoot>(makeSkill(3101, {}, {"bullet_id:1", "recoilForce:4"}, 0, 0));
  ASSERT_EQ(gun->castSkill(), Res::SUCCESS);
  EXPECT_EQ(m_player->getSpecialStateValue(Special::REPEL), 1);
  // The recoil is a repel on the shooter itself: force 4 against an aim of (1, 0) gives (-4, 0).
  EXPECT_EQ(m_player->getSpecialSpeed(), glm::vec2(-4, 0));
  // The push lasts between four and five frames, so ten leave room for the controller to clear it.
  frames(10);  // 4 / 60 s ≈ 0.07 s
  EXPECT_EQ(m_player->getSpecialStateValue(Special::REPEL), 0);
  EXPECT_FALSE(m_player->isInSpecialMoving());
}

TEST_F(HeroSkillTest, MuzzleFlashGrowsAndHidesAfterItsTime) {
  platform::SceneObject* flash = scene().createObject("Flash");
  auto* hider = flash->addComponent<GunMuzzleEffectHideAction>();
  hider->WaitHideTime(0.07f);
  frames(2);
  EXPECT_GT(flash->transform().localScale().x, 1.0f);
  frames(3);  // 5 frames = 0.078 s: time is up, it hides on the following frame
  EXPECT_TRUE(flash->activeSelf());
  frames(1);
  EXPECT_FALSE(flash->activeSelf());
  // Starting the wait again shows the hidden object and resets its grown scale, so one flash can
  // serve shot after shot.
  hider->WaitHideTime(0.07f);
  EXPECT_TRUE(flash->activeSelf());
  EXPECT_EQ(flash->transform().localScale(), glm::vec3(1.0f));
}

TEST_F(HeroSkillTest, LightningHitsOnContactThenEveryFifthOfASecond) {
  auto& record = makeSkill(1002, {kFixedHurt5},
                           {"collide_layer:13", "collide_range:300", "bullet_res:Effect/LightningArc"}, 1.0f, 1.5f);
  auto* skill = add<PlayerSkill_Lightning>(record);
  // Five arcs are ready before any cast; they are shown as targets come into range.
  ASSERT_EQ(skill->m_listLightningBev.size(), 5u);
  // Targets are placed relative to the player, who stands at y = -30. At this range distances of 1
  // and 2 are reached and 5 is not.
  const glm::vec2 p(m_player->transform().position());
  TestRole* a = makeActor("A", p + glm::vec2(1, 0), "Mob", 1000);
  TestRole* b = makeActor("B", p + glm::vec2(0, 2), "Mob", 1000);
  TestRole* far = makeActor("Far", p + glm::vec2(5, 0), "Mob", 1000);
  frames(1);
  ASSERT_EQ(skill->castSkill(), Res::SUCCESS);
  frames(1);
  EXPECT_EQ(hp(*a), 995);
  EXPECT_EQ(hp(*b), 995);
  EXPECT_EQ(hp(*far), 1000);
  int shown = 0;
  // An entry may be empty, so it is tested before use.
  for (auto& arc : skill->m_listLightningBev) shown += arc && arc->gameObject().activeSelf() ? 1 : 0;
  EXPECT_EQ(shown, 2);
  // 12/64 s is 0.1875 s and 13/64 s about 0.203 s, so a steady target is hit on every thirteenth
  // frame.
  frames(12);  // 12/64 s of contact: not yet past 0.2 s
  EXPECT_EQ(hp(*a), 995);
  frames(1);  // 13/64 s > 0.2 s
  EXPECT_EQ(hp(*a), 990);
  frames(64);
  EXPECT_EQ(skill->getSkillState(), State::SKILL_WAIT_CD) << "the channel lasts the stiffness";
  // Five hits of 5 HP make 25. A sixth would fall on frame 65, after the channel has closed.
  EXPECT_EQ(hp(*a), 975) << "hits at 0, 13, 26, 39, 52 frames of a 64-frame channel";
  // 8/64 s is 0.125 s, just over the time the arcs take to hide.
  frames(8);
  shown = 0;
  for (auto& arc : skill->m_listLightningBev) shown += arc && arc->gameObject().activeSelf() ? 1 : 0;
  EXPECT_EQ(shown, 0) << "arcs hide within 0.1 s";
}

TEST_F(HeroSkillTest, LightningGrowsAnArcForEachTargetBeyondTheFive) {
  auto& record = makeSkill(1002, {kFixedHurt5},
                           {"collide_layer:13", "collide_range:300", "bullet_res:Effect/LightningArc"}, 1.0f, 1.5f);
  auto* skill = add<PlayerSkill_Lightning>(record);
  const glm::vec2 p(m_player->transform().position());
  // Steps of 0.9 radians spread seven actors over 5.4 of the circle's 6.28, so none overlap, and
  // all stand 2 units away, within reach.
  for (int i = 0; i < 7; ++i) makeActor("M", p + glm::vec2(std::cos(i * 0.9f), std::sin(i * 0.9f)) * 2.0f, "Mob", 100);
  frames(1);
  ASSERT_EQ(skill->castSkill(), Res::SUCCESS);
  frames(1);
  // The list grew from five to seven, so a sixth and seventh target are not left without an arc.
  EXPECT_EQ(skill->m_listLightningBev.size(), 7u);
}

TEST_F(HeroSkillTest, SprintIsASelfRepelAlongTheMovementDirection) {
  // Replaces the source of the movement direction; the fixture restores the default afterwards.
  CombatSeams::shared().moveDir = [](const RoleBev&) { return glm::vec2(0, 1); };
  setAttr(*m_player, Attr::MOVE_SPEED, 300);
  auto* sprint = add<PlayerSkill_Sprint>(makeSkill(1001, {}, {"sprint_distance:800", "sprint_speed:900"}));
  ASSERT_EQ(sprint->castSkill(), Res::SUCCESS);
  EXPECT_EQ(sprint->getSkillState(), State::SKILL_CAST);
  // A cast during the dash is refused, so dashes cannot stack.
  EXPECT_EQ(sprint->castSkill(), Res::CD_NOT_REVICE);
  EXPECT_EQ(m_player->getSpecialStateValue(Special::REPEL), 1);
  EXPECT_NEAR(m_player->getSpecialSpeed().y, 12.0f, 1e-4f);  // 9 + 300 × 0.01
  EXPECT_NEAR(m_player->getSpecialSpeed().x, 0.0f, 1e-4f);
  // 12/64 s is still under the dash time of 0.2 s; two more frames pass it.
  frames(12);  // 12 / 60 = 0.2 s
  EXPECT_EQ(sprint->getSkillState(), State::SKILL_CAST);
  frames(2);
  // The record has a cooldown of 0.5 s by default, yet the skill skips that wait.
  EXPECT_EQ(sprint->getSkillState(), State::NONE) << "castable the moment the dash ends";
  EXPECT_EQ(m_player->getSpecialStateValue(Special::REPEL), 0);
}

TEST_F(HeroSkillTest, SprintOfAnImmunePlayerDoesNotLeaveTheSkillBusy) {
  auto* sprint = add<PlayerSkill_Sprint>(makeSkill(1001, {}, {"sprint_distance:800", "sprint_speed:900"}));
  m_player->getComponent<SkillControlEffectCtrl>()->setImmunityControl();
  // The cast reports success although the controller refuses the repel. A refused effect never
  // runs its stop action, so the skill must return to idle by itself or it would stay busy for
  // good.
  EXPECT_EQ(sprint->castSkill(), Res::SUCCESS);
  EXPECT_EQ(sprint->getSkillState(), State::NONE);
  EXPECT_FALSE(m_player->isInSpecialMoving());
}

TEST_F(HeroSkillTest, SwordSwingsAlternateSenseAndMirrorTheBlade) {
  auto& record = makeSkill(1102, {kFixedHurt5}, {"angle_range:120", "length:300", "audio:sfx_sword"}, 0.25f, 0.5f);
  auto* sword = add<PlayerSkill_SwingSword>(record);
  const glm::vec2 p(m_player->transform().position());
  TestRole* mob = makeActor("Mob", p + glm::vec2(2, 0), "Mob", 100);
  frames(1);
  float sense[2];
  glm::vec3 scale[2];
  for (int swing = 0; swing < 2; ++swing) {
    ASSERT_EQ(sword->castSkill(), Res::SUCCESS);
    // Read straight after the cast because the mirroring is applied as the swing begins.
    scale[swing] = m_player->transform().localScale();
    const float start = m_player->transform().localEulerAngles().z;
    // 8 frames are 0.125 s, half of the 0.25 s sweep, so 60 of the 120 degrees should be covered.
    frames(8);
    sense[swing] = m_player->transform().localEulerAngles().z - start;
    std::vector<SectorCollisionBehaviour*> sectors;
    m_player->gameObject().getComponents(sectors);
    EXPECT_EQ(sectors.size(), 1u);
    // Together with the first 8 this makes 0.75 s, the length of stiffness and cooldown, so the
    // next cast is accepted.
    frames(40);
    ASSERT_EQ(sword->getSkillState(), State::NONE);
    // Emptied so that the pointer from the first query cannot be mistaken for a fan that is still
    // there.
    sectors.clear();
    m_player->gameObject().getComponents(sectors);
    EXPECT_TRUE(sectors.empty()) << "the fan goes with the swing";
  }
  EXPECT_LT(sense[0], 0.0f);
  EXPECT_GT(sense[1], 0.0f);
  EXPECT_NEAR(std::fabs(sense[0]), 60.0f, 2.0f) << "half the arc in half the stiffness";
  EXPECT_EQ(scale[0], glm::vec3(1, 1, 1));
  // The second swing turns the other way, and flipping y mirrors the blade to match.
  EXPECT_EQ(scale[1], glm::vec3(1, -1, 1));
  EXPECT_EQ(hp(*mob), 90) << "hit once per swing";
}

// The hero templates as the game spawns them, with the skills that show their looks.
class HeroLookTest : public CombatFixture {
 protected:
  // Returns null when the template is missing. The check is an EXPECT with an early return because
  // a fatal assertion cannot be used in a function that returns a value.
  PlayerBev* spawnHero(const std::string& path) {
    platform::SceneObject* obj = platform::TemplateLibrary::shared().instantiate(path, nullptr, scene());
    EXPECT_NE(obj, nullptr) << path;
    if (!obj) return nullptr;
    auto* player = obj->getComponent<PlayerBev>();
    // Both pools are filled before the first frame, so the hero can pay for its skills.
    player->roleData().initAttrValue(RoleBev::AttrType::HP, 100);
    player->roleData().initAttrValue(RoleBev::AttrType::MP, 100);
    frames(1);
    return player;
  }
  // Looks the skill up by its id in the shipped configuration, so these tests cover the real
  // records as well as the code.
  template <typename Kind>
  Kind* addSkill(PlayerBev& player, int skillId) {
    auto* skill = player.gameObject().addComponent<Kind>();
    skill->setSkillTypeId(skillId);
    frames(1);
    return skill;
  }
  static const char* const kHeroes[4];
};

const char* const HeroLookTest::kHeroes[4] = {"Players/GunBlaster", "Players/GunLongshot", "Players/GunScatter",
                                             "Players/GunThumper"};

TEST_F(HeroLookTest, EveryHeroCarriesTheSwordTrailWhereTheSwordLooksAndFlashesUnderItsMuzzle) {
  for (const char* path : kHeroes) {
    PlayerBev* hero = spawnHero(path);
    ASSERT_NE(hero, nullptr);
    auto* sword = addSkill<PlayerSkill_SwingSword>(*hero, 231);
    ASSERT_NE(sword->m_lightSmearObj.get(), nullptr) << path;
    EXPECT_EQ(sword->m_lightSmearObj->name(), "SwordTrail") << path;
    EXPECT_FALSE(sword->m_lightSmearObj->activeSelf()) << path;
    auto* trail = sword->m_lightSmearObj->getComponent<platform::SpriteRenderer>();
    ASSERT_NE(trail, nullptr) << path;
    // A renderer without a sprite would draw nothing, so the picture is checked as well as the
    // component.
    EXPECT_NE(trail->sprite(), nullptr) << path;
    EXPECT_EQ(hero->m_gbFragmentRoot->name(), "Fragments") << path;

    platform::SceneObject* fx = hero->m_roleRender->getGameObjByEnum(RoleRender::PosTypeEnum::GUN_MUZZLE_EFFECT);
    ASSERT_NE(fx, nullptr) << path;
    ASSERT_GE(fx->childCount(), 2u) << path;
    // The flashes must start hidden, or a hero would show them before its first shot.
    for (std::size_t i = 0; i < fx->childCount(); ++i) {
      platform::SceneObject* flash = fx->child(i);
      EXPECT_FALSE(flash->activeSelf()) << path << " " << flash->name();
      auto* sprite = flash->getComponent<platform::SpriteRenderer>();
      ASSERT_NE(sprite, nullptr) << path << " " << flash->name();
      EXPECT_NE(sprite->sprite(), nullptr) << path << " " << flash->name();
    }
    // The hero is removed and a frame run before the next one spawns, so heroes do not pile up in
    // the scene.
    hero->gameObject().destroy();
    frames(1);
  }
}

TEST_F(HeroLookTest, TheSwordShowsItsTrailWhileItSweepsAndLeavesTheGunTheRightWayUp) {
  PlayerBev* hero = spawnHero("Players/GunBlaster");
  hero->refreshAtkDir({-1, 0});  // aiming left: the gun is mirrored, not upside down
  // Saved after aiming and before any swing: this is the mirrored scale that a swing has to
  // restore.
  const glm::vec3 aimed = hero->transform().localScale();
  ASSERT_LT(aimed.x, 0.0f);
  auto* sword = addSkill<PlayerSkill_SwingSword>(*hero, 231);
  // Swings alternate their sense, so three cover both and the change back to the first.
  for (int swing = 0; swing < 3; ++swing) {
    ASSERT_EQ(sword->castSkill(), Res::SUCCESS);
    frames(2);
    EXPECT_TRUE(sword->m_lightSmearObj->activeSelf()) << "swing " << swing;
    // 18 frames in all are about 0.28 s, just past the end of the sweep.
    frames(16);  // the sweep lasts 0.25 s
    EXPECT_FALSE(sword->m_lightSmearObj->activeSelf()) << "swing " << swing;
    frames(64);
    ASSERT_EQ(sword->getSkillState(), State::NONE);
    EXPECT_EQ(hero->transform().localScale(), aimed) << "swing " << swing;
    EXPECT_NEAR(hero->transform().localEulerAngles().z, 0.0f, 0.01f) << "facing its aim again";
  }
}

TEST_F(HeroLookTest, AShotShowsOneMuzzleFlashForAMoment) {
  PlayerBev* hero = spawnHero("Players/GunBlaster");
  auto* gun = addSkill<CommonSkill_GunShoot>(*hero, 101);
  platform::SceneObject* fx = hero->m_roleRender->getGameObjByEnum(RoleRender::PosTypeEnum::GUN_MUZZLE_EFFECT);
  // Counts the visible direct children, so it tells one flash from several as well as from none.
  auto shown = [fx] {
    int n = 0;
    for (std::size_t i = 0; i < fx->childCount(); ++i) n += fx->child(i)->activeSelf() ? 1 : 0;
    return n;
  };
  ASSERT_EQ(gun->castSkill(), Res::SUCCESS);
  EXPECT_EQ(shown(), 1);
  // 3 frames are about 0.047 s, within the flash time; 7 are about 0.11 s, beyond it.
  frames(3);
  EXPECT_EQ(shown(), 1) << "0.07 s";
  frames(4);
  EXPECT_EQ(shown(), 0);
}

TEST_F(HeroLookTest, OverdriveShowsTheHeroAuraOnItsRenderAndGivesItsBuff) {
  PlayerBev* hero = spawnHero("Players/GunBlaster");
  auto* overdrive = addSkill<CommonSkill_AddBuffToSelf>(*hero, 241);
  // The animation name comes from the shipped record and must match a state of the aura's player,
  // which is checked after the cast.
  ASSERT_EQ(overdrive->m_aniName, "overdrive");
  platform::SceneObject* aura = nullptr;
  for (std::size_t i = 0; i < hero->m_roleRender->gameObject().childCount(); ++i) {
    // Only direct children of the render object are searched, and the name must match exactly.
    if (hero->m_roleRender->gameObject().child(i)->name() == "BuffAura") aura = hero->m_roleRender->gameObject().child(i);
  }
  ASSERT_NE(aura, nullptr);
  EXPECT_FALSE(aura->activeSelf());
  ASSERT_EQ(overdrive->castSkill(), Res::SUCCESS);
  // No frame has run since the cast, so the aura must appear within the call.
  EXPECT_TRUE(aura->activeSelf());
  auto* animation = aura->getComponent<platform::AnimationPlayer>();
  ASSERT_NE(animation, nullptr);
  EXPECT_EQ(animation->currentState(), "overdrive");
  EXPECT_EQ(hero->getRoleAttrValue(RoleBev::AttrLevelType::CURR, Attr::SHOOT_SPEED_ADDITION), 50);
  // Five frames at 12 a second last about 0.42 s; 40 engine frames are 0.625 s, enough for the
  // aura to finish and hide.
  frames(40);  // five frames at 12 a second
  EXPECT_FALSE(aura->activeSelf()) << "hidden when its animation ends";
  // A shot asks for an animation the hero does not have: nothing shows, nothing is logged.
  platform::log::clearCaptured();
  hero->m_roleRender->playAniByKey("gun_flash_ani");
  EXPECT_FALSE(aura->activeSelf());
  EXPECT_EQ(platform::log::errorCount(), 0u);
}

}  // namespace
}  // namespace cg::test
