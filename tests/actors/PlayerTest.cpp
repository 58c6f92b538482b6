/*
 * Drives a hero through whole runs and checks what it does with input, aiming, movement, mana,
 * saving, death and a crowd of mobs. Tests start a run through the fixture's startRun or create
 * the hero through HandlerPlayer, act on the PlayerBev or the handler, then step the engine and
 * read the state back. Steps matter, since velocities, the camera, the after-images and the death
 * sequence are read after the engine has moved on. Most cases count skill casts or read
 * attributes, while CrowdTest installs the game's own skills because its chasers need their real
 * reach.
 */
#include "PBHandlerBattleCache.pb.h"
#include "PlayerFixture.h"
#include "actors/CameraFollow.h"
#include "actors/HandlerMob.h"
#include "actors/HandlerPlayer.h"
#include "actors/MobBev.h"
#include "actors/PlayerBev.h"
#include "actors/PlayerMoveBev.h"
#include "actors/PlayerPhantomBev.h"
#include "actors/SkillBevSeam.h"
#include "combat/SkillCastTypeToBev.h"
#include "combat/SkillShowBase.h"
#include "config/AttachSkillConfig.h"
#include "config/HeroAttrConfig.h"
#include "config/MobConfig.h"
#include "config/SkillConfig.h"
#include "core/HandlerMgr.h"
#include "persist/CacheData.h"
#include "persist/CacheKey.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody2D.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "ui/UIMgr.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cmath>
#include <numbers>

namespace cg::test {
namespace {

using A = RoleData::AttrType;
using L = RoleData::AttrLevelType;
using S = RoleData::SpecialStateType;
using platform::SceneObject;

class PlayerTest : public PlayerFixture {};

/// The rotation about the screen axis, in (-180, 180].
float screenAngle(const PlayerBev* p) {
  // fmod keeps the sign of its first argument, so z lies strictly between -360 and 360 here and
  // one correction is enough: 315 becomes -45, and -270 becomes 90.
  float z = std::fmod(p->transform().eulerAngles().z, 360.0f);
  if (z > 180.0f) z -= 360.0f;
  if (z <= -180.0f) z += 360.0f;
  return z;
}

TEST_F(PlayerTest, TheStartButtonStartsARunWithTheSelectedGunAndSixHundredGold) {
  // The gun id has to be stored before the run starts, because the start reads it to choose the
  // hero. Id 2 shows up again below as m_heroID.
  HandlerMgr::Instance()->cacheData()->setInt32(CacheKey::LAST_SELECT_GUN_ID, 2);
  startRun();
  PlayerBev* p = player();
  EXPECT_EQ(p->gameObject().name(), "GunScatter");
  EXPECT_EQ(HandlerPlayer::Instance()->selfUserId(), 1);
  EXPECT_EQ(glm::vec2(p->transform().position()), glm::vec2(2.0f, 0.0f));
  EXPECT_EQ(p->getTally(PlayerBev::TallyType::GOLD), 600);
  EXPECT_EQ(p->getTally(PlayerBev::TallyType::KILLS), 0);
  ASSERT_NE(p->AttrType(), nullptr);
  EXPECT_EQ(p->AttrType()->m_heroID, 2);
  EXPECT_EQ(p->getRoleAttrValue(L::MAX, A::HP), p->AttrType()->m_hp);
  EXPECT_EQ(p->getRoleAttrValue(L::CURR, A::MOVE_SPEED), p->AttrType()->m_speed);
  EXPECT_NE(p->MainSkill(), nullptr);
  EXPECT_NE(p->NoMpSkill(), nullptr);
  EXPECT_NE(p->AttachSkill(), nullptr);
  EXPECT_FALSE(UIMgr::Instance()->findUIObject(UIMgr::UI_NAME_START_SELECT)->activeSelf());
  EXPECT_TRUE(UIMgr::Instance()->findUIObject(UIMgr::UI_NAME_BATTLE)->activeSelf());
  // A second press (the menu is hidden, but a stray click) does not spawn a second hero.
  SceneObject* first = &p->gameObject();
  // Comparing object addresses catches a replaced hero, which a comparison of names or tallies
  // would miss.
  startRun();
  EXPECT_EQ(&player()->gameObject(), first);
}

TEST_F(PlayerTest, WithoutManaTheFallbackSkillIsCastEveryTime) {
  startRun();
  const int mainId = player()->AttrType()->m_mainSkillId;
  const int noMpId = player()->AttrType()->m_noMpSkillId;
  player()->doAtk();
  EXPECT_EQ(skill(mainId)->m_casts, 1);
  EXPECT_EQ(skill(noMpId)->m_casts, 0);
  // Results are scripted per skill id. From here the main skill refuses for want of mana, yet it
  // is still asked first on every attack, and refused attempts count in m_casts.
  CountingSkill::s_results[mainId] = IActiveSkill::CastRes::NOT_HAS_MP;
  for (int i = 0; i < 5; ++i) {
    player()->doAtk();
    step();
  }
  // One successful cast and five refused ones make 6 for the main skill; each refusal leads to one
  // fallback cast, which makes 5.
  EXPECT_EQ(skill(mainId)->m_casts, 6);
  EXPECT_EQ(skill(noMpId)->m_casts, 5);
}

TEST_F(PlayerTest, AimingKeepsNearPointsIgnoresFrozenAndMirrorsToTheLeft) {
  startRun();
  PlayerBev* p = player();
  const glm::vec2 at(p->transform().position());
  p->refreshTargetPosByPos(at + glm::vec2(0.0f, 3.0f));
  EXPECT_NEAR(screenAngle(p), 90.0f, 1e-3f);
  p->refreshTargetPosByPos(at + glm::vec2(0.5f, 0.0f));  // under one unit: keeps aiming up
  EXPECT_NEAR(screenAngle(p), 90.0f, 1e-3f);

  // The offset (-2, 2) points at 135 degrees. Mirroring in x makes the unrotated hero face 180
  // degrees, so a turn of -45 is enough to point up-left without putting the sprite upside down.
  p->refreshTargetPosByPos(at + glm::vec2(-2.0f, 2.0f));  // up-left: mirrored, upright
  EXPECT_LT(p->transform().localScale().x, 0.0f);
  EXPECT_NEAR(screenAngle(p), -45.0f, 1e-3f);
  // The attack direction keeps the length of the offset: x is -2 here, not the -0.707 of a unit
  // vector.
  EXPECT_NEAR(p->getAtkDir().x, -2.0f, 1e-4f);
  p->refreshTargetPosByPos(at + glm::vec2(3.0f, 0.0f));  // right again: unmirrored
  EXPECT_GT(p->transform().localScale().x, 0.0f);
  EXPECT_NEAR(screenAngle(p), 0.0f, 1e-3f);

  // The hero faces right at 0 degrees when it freezes. The new point straight below would turn it
  // to -90, so an unchanged angle shows that the call was ignored.
  p->addSpecialStateValue(S::FROZEN);
  p->refreshTargetPosByPos(at + glm::vec2(0.0f, -3.0f));
  EXPECT_NEAR(screenAngle(p), 0.0f, 1e-3f);
  EXPECT_GT(p->transform().localScale().x, 0.0f);
}

TEST_F(PlayerTest, MovementFollowsInputAndYieldsToKnockBack) {
  startRun();
  PlayerBev* p = player();
  PlayerMoveBev* move = p->playerMoveBev();
  // Speed attributes are in hundredths of a unit per second, so a value of 500 would mean 5 units
  // per second.
  const float speed = p->getRoleAttrValue(L::CURR, A::MOVE_SPEED) * 0.01f;
  // The input has length 2 but the expected velocity is exactly the hero's speed, so only the
  // direction of the input counts. The velocity is set by the call itself, before a step has run.
  move->startMove(glm::vec2(0.0f, 2.0f));
  EXPECT_NEAR(glm::length(playerVelocity() - glm::vec2(0.0f, speed)), 0.0f, 1e-4f);
  step();
  EXPECT_NEAR(glm::length(playerVelocity() - glm::vec2(0.0f, speed)), 0.0f, 1e-3f);

  // Knocked back: the knock-back velocity rules; input neither turns nor stops it.
  p->addSpecialStateValue(S::REPEL);
  // The cell is a handle to one entry among the special speeds: the velocity is written through
  // it, and the same handle is needed later to take the entry out again.
  RoleBev::SpecialSpeedCell cell = p->getNewSpecialSpeed();
  *cell = glm::vec2(3.0f, 4.0f);
  move->startMove(glm::vec2(-1.0f, 0.0f));
  move->endMove();
  EXPECT_TRUE(move->isMoving());
  step();
  EXPECT_NEAR(glm::length(playerVelocity() - glm::vec2(3.0f, 4.0f)), 0.0f, 1e-3f);
  EXPECT_EQ(move->MoveDir(), glm::vec2(0.0f, 1.0f));
  p->removeSpecialSpeed(cell);
  step();
  EXPECT_EQ(playerVelocity(), glm::vec2(0.0f));  // repelled with an empty stack: still
  // Ending the knock-back does not bring back the walk that was under way before it. After the
  // next step the hero is no longer moving, and a new startMove is needed.
  p->delSpecialStateValue(S::REPEL);
  step();
  EXPECT_FALSE(move->isMoving());
  EXPECT_EQ(playerVelocity(), glm::vec2(0.0f));

  // Frozen: no move is taken up, and the body stands still.
  p->addSpecialStateValue(S::FROZEN);
  move->startMove(glm::vec2(1.0f, 0.0f));
  EXPECT_FALSE(move->isMoving());
  step();
  EXPECT_EQ(playerVelocity(), glm::vec2(0.0f));
}

TEST_F(PlayerTest, TheAimTargetIsTheNearestVisibleMobAtLeastOneUnitAway) {
  startRun();
  const glm::vec2 from(player()->transform().position());
  const unsigned mask = platform::PhysicsWorld::current()->collisionMask("BallCollider");
  // An id of 0 means that no target was found. The same answer is expected below when the only mob
  // is half a unit away, inside the one-unit minimum.
  EXPECT_EQ(HandlerPlayer::searchAimTarget(from, mask), 0);  // no mobs

  SceneObject* tooNear = spawnMob(from + glm::vec2(0.5f, 0.0f));
  EXPECT_EQ(HandlerPlayer::searchAimTarget(from, mask), 0);
  // Distances from the player are now 0.5, 5, 3 and 3. The spawn order of the last two matters,
  // because it settles the tie between them.
  SceneObject* far = spawnMob(from + glm::vec2(0.0f, 5.0f));
  SceneObject* near = spawnMob(from + glm::vec2(0.0f, -3.0f));
  SceneObject* tie = spawnMob(from + glm::vec2(-3.0f, 0.0f));
  ASSERT_TRUE(tooNear && far && near && tie);
  EXPECT_EQ(HandlerPlayer::searchAimTarget(from, mask), near->getComponent<MobBev>()->mobID());

  // A wall between the player and both mobs at 3 units: the one at 5 is chosen.
  SceneObject* wall = scene().createObject("Wall");
  wall->setLayer(platform::PhysicsWorld::current()->layer("Wall"));
  // Relative to the player, this wall is centred at (-1, -1.5) and is wide enough to cross the
  // line to the mob at (0, -3). The second one, at (-1.5, 0), crosses the line to the mob at (-3,
  // 0). The line up to (0, 5) stays open.
  wall->transform().setPosition(glm::vec3(from + glm::vec2(-1.0f, -1.5f), 0.0f));
  wall->addComponent<platform::BoxCollider2D>()->setSize(glm::vec2(4.0f, 0.4f));
  SceneObject* wall2 = scene().createObject("Wall");
  wall2->setLayer(platform::PhysicsWorld::current()->layer("Wall"));
  wall2->transform().setPosition(glm::vec3(from + glm::vec2(-1.5f, 0.0f), 0.0f));
  wall2->addComponent<platform::BoxCollider2D>()->setSize(glm::vec2(0.4f, 1.0f));
  step();
  EXPECT_EQ(HandlerPlayer::searchAimTarget(from, mask), far->getComponent<MobBev>()->mobID());
  // Without the walls the earlier of the two at 3 units wins the tie.
  wall->destroy();
  wall2->destroy();
  step();
  EXPECT_EQ(HandlerPlayer::searchAimTarget(from, mask), near->getComponent<MobBev>()->mobID());
  // A dead mob is never chosen.
  near->getComponent<MobBev>()->setRoleState(RoleData::NormalStateType::DEAD, true);
  // With the tie's first winner dead, the other mob at 3 units is chosen, still ahead of the
  // living one at 5.
  EXPECT_EQ(HandlerPlayer::searchAimTarget(from, mask), tie->getComponent<MobBev>()->mobID());
}

TEST_F(PlayerTest, ASavedRunRestoresTheHeroTalliesAttachedSkillAndActiveBuffs) {
  startRun();
  using Level = RoleData::AttrLevelType;
  using Attr = RoleData::AttrType;
  // Taken before any buff is added, so that the restored attack can be compared with a plain
  // value.
  const int baseAd = player()->getRoleAttrValue(Level::MAX, Attr::AD);
  player()->addTally(PlayerBev::TallyType::GOLD, 150);
  player()->addTally(PlayerBev::TallyType::KILLS, 9);
  // A blessing (+3 attack) stays; Overdrive (4 s) has run out; an id without a record
  // never started; a blessing replaced by its next level is gone.
  player()->addBuff(21);
  player()->addBuff(801);
  player()->addBuff(7);
  player()->addBuff(41);
  player()->removeBuff(41);
  player()->addBuff(42);
  // Longer than the 4 seconds of the timed buff, so it has ended by the time the cache is written.
  stepSeconds(4.5);
  const int attachId = player()->AttachSkillType()->m_id;
  MsgPB::AllHandlerCache cache;
  HandlerPlayer::Instance()->saveBattleCache(cache);
  EXPECT_EQ(cache.playercache().gunid(), 1);
  EXPECT_EQ(cache.playercache().gunlevel(), 1);
  EXPECT_EQ(cache.playercache().attachskillid(), attachId);
  // The 600 gold of a new run plus the 150 added above.
  EXPECT_EQ(cache.playercache().goldcount(), 750);
  EXPECT_EQ(std::vector<int>(cache.playercache().buffs().begin(), cache.playercache().buffs().end()),
            (std::vector<int>{21, 42}));

  // The cache is a message of its own and outlives the reset. Dropping the hero first makes sure
  // that the values checked below come from the cache and not from the old object.
  HandlerPlayer::Instance()->resetBattleData();
  EXPECT_EQ(HandlerPlayer::Instance()->selfUserId(), 0);
  EXPECT_EQ(player(), nullptr);
  step();
  HandlerPlayer::Instance()->parseBattleCache(cache);
  ASSERT_NE(player(), nullptr);
  EXPECT_EQ(player()->getTally(PlayerBev::TallyType::GOLD), 750);  // not 750 + 600
  EXPECT_EQ(player()->getTally(PlayerBev::TallyType::KILLS), 9);
  EXPECT_EQ(player()->AttachSkillType()->m_id, attachId);
  EXPECT_EQ(player()->getAllBuffID(), (std::vector<int>{21, 42}));
  // Equal to the base plus 3, so the blessing is applied again on loading, and just once: applied
  // twice it would give 6.
  EXPECT_EQ(player()->getRoleAttrValue(Level::MAX, Attr::AD), baseAd + 3);
  EXPECT_EQ(glm::vec2(player()->transform().position()), glm::vec2(2.0f, 0.0f));
}

TEST_F(PlayerTest, CommandsForAnUnknownUserAndBadRecordsAreHarmless) {
  HandlerPlayer* handler = HandlerPlayer::Instance();
  // No run has been started, so user id 1 has no hero yet and each of these calls must return
  // without touching one.
  handler->doAtk(1);
  handler->startMove(1, glm::vec2(1.0f, 0.0f));
  handler->refreshPlayerTargetPosByMobId(1, 12345);
  // A failed creation must leave nothing behind, which the next check on player() confirms.
  EXPECT_EQ(handler->createPlayer(1, 999, 1, 1, 1), nullptr);  // no such hero
  EXPECT_EQ(player(), nullptr);
  // An attached skill that does not exist: the run still starts, without one.
  ASSERT_NE(handler->createPlayer(1, 1, 1, 999, 1), nullptr);
  EXPECT_EQ(player()->AttachSkill(), nullptr);
  // With no attached skill the call has a null pointer to deal with; the test passes if it and the
  // following step do nothing harmful.
  player()->doAttachSkill();
  step();
}

TEST_F(PlayerTest, StoredLevelsOutsideTheTablesAreClampedAndLoggedNeverIndexed) {
  HandlerPlayer* handler = HandlerPlayer::Instance();
  const auto gunLevels = HeroAttrConfig::Instance().findHeroAttr(1);
  const AttachSkillType* attach = AttachSkillConfig::Instance().findAttachSkillType(1);
  ASSERT_FALSE(gunLevels.empty());
  ASSERT_NE(attach, nullptr);
  // Levels count from 1 and the lists from 0, so the size of a list is also its highest valid
  // level, and level n is found at index n - 1.
  const int topGun = static_cast<int>(gunLevels.size());
  const int topSkill = static_cast<int>(attach->m_listSkillInfo.size());
  struct Case {
    int gunLevel, skillLevel, wantGun, wantSkill;
    bool logged;
  };
  // Each row gives the requested gun and skill levels, the levels expected after clamping, and
  // whether an error must be logged. In the row {-7, 0}, both values lie below 1 and become 1; the
  // row with both top levels is in range and must log nothing. The integer limits are there
  // because a subtraction made before clamping could overflow.
  const Case cases[] = {
      {1, 1, 1, 1, false},           {0, 1, 1, 1, true},          {-7, 0, 1, 1, true},
      {99, 1, topGun, 1, true},      {1, 99, 1, topSkill, true},  {topGun, topSkill, topGun, topSkill, false},
      {INT32_MIN, INT32_MAX, 1, topSkill, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.gunLevel << " " << c.skillLevel);
    // Cleared for each case, since the error count would otherwise still include the errors of the
    // rows before it.
    platform::log::clearCaptured();
    // The hero of the previous case has to go first, so that createPlayer builds a new one with
    // the levels of this row.
    handler->resetBattleData();
    step();
    ASSERT_NE(handler->createPlayer(1, 1, c.gunLevel, 1, c.skillLevel), nullptr);
    EXPECT_EQ(player()->AttrType(), gunLevels[static_cast<std::size_t>(c.wantGun - 1)]);
    EXPECT_EQ(player()->AttachSkillType(),
              attach->m_listSkillInfo[static_cast<std::size_t>(c.wantSkill - 1)].m_skillType);
    EXPECT_EQ(platform::log::errorCount() > 0, c.logged);
  }
  // The last row logs an error on purpose, and this keeps it from staying in the capture after the
  // test.
  platform::log::clearCaptured();
}

TEST_F(PlayerTest, ManaPickUpIsCappedAndABattleEndRefills) {
  startRun();
  PlayerBev* p = player();
  const int maxMp = p->getRoleAttrValue(L::MAX, A::MP);
  // Mana is already full, so the pick-up must leave it at the maximum.
  p->addItem(2);
  EXPECT_EQ(p->getRoleAttrValue(L::CURR, A::MP), maxMp);
  p->setRoleAttrValue(L::CURR, A::MP, 1);
  p->setRoleAttrValue(L::CURR, A::HP, 1);
  p->addItem(2);
  p->addItem(1);  // gold is the crystal's to collect
  // Mana started at 1 and item 2 adds 5, which gives 6. Item 1 adds nothing to it.
  EXPECT_EQ(p->getRoleAttrValue(L::CURR, A::MP), 6);
  HandlerPlayer::Instance()->onBattleEnd();
  EXPECT_EQ(p->getRoleAttrValue(L::CURR, A::MP), maxMp);
  EXPECT_EQ(p->getRoleAttrValue(L::CURR, A::HP), p->getRoleAttrValue(L::MAX, A::HP));
}

TEST_F(PlayerTest, TheCameraRigFollowsThePlayerWithAParallaxBackground) {
  startRun();
  ASSERT_NE(CameraFollow::Instance(), nullptr);
  player()->playerMoveBev()->teleportPos(glm::vec2(-4.0f, 6.4f));
  step(3);
  const platform::Transform& rig = CameraFollow::Instance()->transform();
  EXPECT_NEAR(rig.position().x, player()->transform().position().x, 1e-4f);
  EXPECT_NEAR(rig.position().y, player()->transform().position().y, 1e-4f);
  EXPECT_FLOAT_EQ(rig.position().z, -10.0f);  // its own depth is kept
  // The child moves against the rig by 6/64 of its position. With the rig at (-4, 6.4), its local
  // offset is (0.375, -0.6). Its local depth of 10 cancels the rig's own -10.
  const glm::vec3 child = CameraFollow::Instance()->m_childTrans->transform().localPosition();
  EXPECT_NEAR(child.x, -rig.position().x * 6.0f / 64.0f, 1e-4f);
  EXPECT_NEAR(child.y, -rig.position().y * 6.0f / 64.0f, 1e-4f);
  EXPECT_FLOAT_EQ(child.z, 10.0f);
}

TEST_F(PlayerTest, AfterImagesShowOnlyWhenFasterThanTheBaseSpeedAndFadeOut) {
  startRun();
  PlayerBev* p = player();
  auto* phantoms = p->getComponent<PlayerPhantomBev>();
  ASSERT_NE(phantoms, nullptr);
  p->playerMoveBev()->startMove(glm::vec2(1.0f, 1.0f));  // walking at the base speed
  step(10);
  EXPECT_EQ(phantoms->visibleCount(), 0u);

  p->addSpecialStateValue(S::REPEL);  // a dash at three times the base speed
  // The factor 0.03 below is three times the 0.01 that turns the speed attribute into units per
  // second.
  RoleBev::SpecialSpeedCell cell = p->getNewSpecialSpeed();
  *cell = glm::vec2(p->AttrType()->m_speed * 0.03f, 0.0f);
  step(6);
  EXPECT_GT(phantoms->visibleCount(), 0u);
  p->removeSpecialSpeed(cell);
  p->delSpecialStateValue(S::REPEL);
  p->playerMoveBev()->endMove();
  stepSeconds(0.25);
  EXPECT_EQ(phantoms->visibleCount(), 0u);  // all faded within 0.18 s
  // Faded copies are kept rather than destroyed. Nothing is visible at this point, so the spare
  // count is the total number of copies made so far.
  const std::size_t spare = phantoms->spareCount();
  EXPECT_GT(spare, 0u);
  // A second dash reuses the faded copies before making new ones.
  p->addSpecialStateValue(S::REPEL);
  cell = p->getNewSpecialSpeed();
  *cell = glm::vec2(0.0f, p->AttrType()->m_speed * 0.03f);
  // A copy moves between spare and visible without changing their sum. A sum above the earlier
  // total would mean that a new copy was made while faded ones were still at hand.
  step(2);
  EXPECT_EQ(phantoms->spareCount() + phantoms->visibleCount(), spare);
}

TEST_F(PlayerTest, DeathSlowsTimeHidesTheHudAndRevivalBringsThePlayerBack) {
  startRun();
  PlayerBev* p = player();
  const int mainId = p->AttrType()->m_mainSkillId;
  // Read before the kill, because the death sequence changes the fixed step and the test needs the
  // normal value to compare with.
  const float step0 = engine().clock().fixedDeltaTime();
  p->doKill(false);
  EXPECT_FALSE(p->isAlive());
  EXPECT_FALSE(p->getComponent<platform::CircleCollider2D>()->enabled());
  EXPECT_GE(skill(mainId)->m_stops, 1);
  step();
  EXPECT_FALSE(UIMgr::Instance()->findUIObject(UIMgr::UI_NAME_BATTLE)->activeSelf());
  EXPECT_FLOAT_EQ(engine().clock().timeScale(), 0.1f);
  // The fixed step shrinks by the same factor as the time scale. The number of physics steps per
  // real second therefore stays as it was, and slow motion does not become jerky.
  EXPECT_FLOAT_EQ(engine().clock().fixedDeltaTime(), step0 / 10.0f);
  p->doAtk();  // dead: nothing is cast
  EXPECT_EQ(skill(mainId)->m_casts, 0);
  stepSeconds(1.7);
  EXPECT_FLOAT_EQ(engine().clock().timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(engine().clock().fixedDeltaTime(), step0);

  p->setRoleAttrValue(L::CURR, A::MP, 0);
  // Mana is refilled by the call itself, but the hero counts as alive only later, so code that
  // acts after a revival must check isAlive rather than assume it.
  p->revival();
  EXPECT_EQ(p->getRoleAttrValue(L::CURR, A::MP), p->getRoleAttrValue(L::MAX, A::MP));
  EXPECT_FALSE(p->isAlive());  // the fragments fly back first
  stepSeconds(2.2);
  EXPECT_TRUE(p->isAlive());
  EXPECT_TRUE(p->getComponent<platform::CircleCollider2D>()->enabled());
  EXPECT_TRUE(p->isActiveAndEnabled());
  p->doAtk();
  // The total is one, which also confirms that the attack made while dead was never counted.
  EXPECT_EQ(skill(mainId)->m_casts, 1);
}

// Twenty chasers close in on a hero standing away from the crystal. They press on it but
// do not carry it off; one that walks on through them keeps its course.
class CrowdTest : public PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    // The game's own skills: a chaser closes in to its skills' reach.
    setAddSkillBev([](SceneObject& obj, int skillId) -> IActiveSkill* { return SkillCastTypeToBev::addSkillBev(obj, skillId); });
    // The run starts only after the skill factory has been replaced, so that the hero and the
    // chasers spawned below both get their skills from it.
    startRun();
    // Hit points to spare: contact damage must not end the test early.
    player()->roleData().initAttrValue(A::HP, 1000000);
    placePlayer(m_start);
    const MobType* chaser = MobConfig::Instance().findMobType(101);
    ASSERT_NE(chaser, nullptr);
    // The chasers stand in a ring 18 degrees apart, at radii that cycle through 1.6, 2.4 and 3.2
    // so that neighbours do not start on top of each other. Chaser 4, for example, stands at 72
    // degrees and 1.6 + 0.8 * 1 = 2.4 units.
    for (int i = 0; i < 20; ++i) {
      const float a = static_cast<float>(i) * 2.0f * std::numbers::pi_v<float> / 20.0f;
      const float r = 1.6f + 0.8f * static_cast<float>(i % 3);
      ASSERT_NE(HandlerMob::Instance()->spawnMob(*chaser, m_start + r * glm::vec2(std::cos(a), std::sin(a))), nullptr);
    }
  }
  // Sets the position directly, past the movement code. The physics world keeps its own copy of
  // positions, so it is synced at once and does not work from the old place.
  void placePlayer(glm::vec2 pos) {
    player()->transform().setPosition(glm::vec3(pos, 0.0f));
    platform::PhysicsWorld::current()->syncTransforms();
  }
  glm::vec2 playerPos() const { return glm::vec2(player()->transform().position()); }
  // Counts the mobs whose centre lies closer to the hero's centre than the given distance. Entries
  // in the list can be null, and those are skipped.
  int pressing(float within) const {
    int n = 0;
    for (const auto& mob : HandlerMob::Instance()->getAllMob()) {
      if (mob && glm::distance(glm::vec2(mob->transform().position()), playerPos()) < within) ++n;
    }
    return n;
  }
  glm::vec2 m_start{6.0f, 0.0f};
};

TEST_F(CrowdTest, AnIdleHeroAmongTwentyChasersStaysWhereItStood) {
  float farthest = 0.0f;
  for (int i = 0; i < 60 * 10; ++i) {
    step();
    // The largest distance over all 600 steps is kept, so a hero that is pushed away and drifts
    // back still fails.
    farthest = std::max(farthest, glm::distance(playerPos(), m_start));
  }
  // Guards the check below: if the chasers never arrived, the hero would stay in place for the
  // wrong reason.
  EXPECT_GE(pressing(1.2f), 6) << "the chasers are pressing on the hero";
  EXPECT_LT(farthest, 1.0f);
}

TEST_F(CrowdTest, AHeroWalkingThroughTheCrowdKeepsItsCourse) {
  stepSeconds(2.0);  // let them close in
  // Measured after the crowd has closed in, so any push during those first two seconds does not
  // count as part of the walk.
  const glm::vec2 from = playerPos();
  HandlerPlayer::Instance()->startMove(HandlerPlayer::Instance()->selfUserId(), glm::vec2(0.0f, 1.0f));
  stepSeconds(2.0);
  const glm::vec2 moved = playerPos() - from;
  // The distance that two seconds of unhindered walking would cover. At a speed attribute of 500
  // that is 2 * 500 * 0.01 = 10 units, and the hero would have to make more than 6 of them.
  const float free = 2.0f * player()->getRoleAttrValue(L::CURR, A::MOVE_SPEED) * 0.01f;
  EXPECT_LT(std::fabs(moved.x), 0.5f) << "not carried sideways";
  EXPECT_GT(moved.y, 0.6f * free) << "the crowd slows it a little, no more";
}

}  // namespace
}  // namespace cg::test
