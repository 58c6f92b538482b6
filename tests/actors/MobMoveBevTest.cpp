#include "MobFixture.h"
#include "actors/CrystalBev.h"
#include "actors/FollowMobBev.h"
#include "actors/HandlerMob.h"
#include "actors/IBuffEffectCtrl.h"
#include "actors/MobBev.h"
#include "actors/MobMoveBev.h"
#include "config/MobAttrConfig.h"
#include "config/MobConfig.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/random/Random.h"
#include "platform/scene/SceneObject.h"

#include <glm/trigonometric.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <tuple>
#include <vector>

namespace cg::test {
namespace {

using platform::SceneObject;
using State = MobMoveBev::MoveToState;
using Level = RoleData::AttrLevelType;
using Attr = RoleData::AttrType;
using Special = RoleData::SpecialStateType;

class MobMoveBevTest : public MobFixture {
 protected:
  static float degreesBetween(glm::vec2 a, glm::vec2 b) {
    const float d = std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y);
    return std::abs(d * 180.0f / std::numbers::pi_v<float>);
  }
};

TEST_F(MobMoveBevTest, ChasesTheCrystalAndArrivesAtExactlyTheRange) {
  SceneObject* obj = spawn(101, {6.0f, 0.0f});
  MobMoveBev& move = moveOf(obj);
  move.moveToPlayer(2.0f);
  EXPECT_EQ(move.getMoveToState(), State::TO_PLAYER);
  EXPECT_EQ(move.moveCheckLayer(), 10);
  EXPECT_EQ(move.TargetGameObj(), &m_crystal->gameObject());
  step();
  const glm::vec2 v = velocityOf(obj);
  const float speed = static_cast<float>(mobOf(obj).getRoleAttrValue(Level::CURR, Attr::MOVE_SPEED)) * 0.01f;
  EXPECT_NEAR(v.x, -speed, 1e-4f);
  EXPECT_NEAR(v.y, 0.0f, 1e-4f);
  EXPECT_NEAR(obj->transform().eulerAngles().z, 180.0f, 0.5f);

  // Standing still exactly at the range counts as arrived.
  mobOf(obj).setRoleAttrValue(Level::CURR, Attr::MOVE_SPEED, 0);
  step();
  obj->transform().setPosition(glm::vec3(0.0f, -2.0f, 0.0f));
  step();
  EXPECT_EQ(move.getMoveToState(), State::NONE);
  EXPECT_EQ(move.lastMoveToState(), State::TO_PLAYER);
  EXPECT_EQ(velocityOf(obj), glm::vec2(0.0f));
  EXPECT_NEAR(mobOf(obj).getAtkDir().y, 2.0f, 1e-4f);
}

// The attack direction is the unit step toward the target, or the whole offset once the
// mob has arrived. A mob that may walk (some speed, moving or idle) faces its target; any
// other turns along the attack direction.
TEST_F(MobMoveBevTest, TheAttackDirectionAndTheFacingFollowTheOrder) {
  using Normal = RoleData::NormalStateType;
  struct Case {
    const char* name;
    glm::vec2 pos;
    float range;
    int speed;
    Normal state;
    glm::vec2 atkDir;
  };
  const Case cases[] = {
      {"walking", {3.0f, 4.0f}, 1.0f, 300, Normal::MOVE, {-0.6f, -0.8f}},
      {"arrived", {3.0f, 4.0f}, 6.0f, 300, Normal::IDLE, {-3.0f, -4.0f}},
      {"without speed", {-4.0f, 3.0f}, 1.0f, 0, Normal::MOVE, {0.8f, -0.6f}},
      {"casting", {-4.0f, 3.0f}, 1.0f, 300, Normal::SKILL_SPELL, {0.8f, -0.6f}},
      {"arrived while casting", {0.0f, 5.0f}, 6.0f, 300, Normal::SKILL_SPELL, {0.0f, -5.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject* obj = spawn(101, c.pos);
    MobBev& mob = mobOf(obj);
    mob.setRoleAttrValue(Level::CURR, Attr::MOVE_SPEED, c.speed);
    mob.setRoleState(c.state, true);
    mob.refreshAtkDir({1.0f, 0.0f});
    moveOf(obj).moveToPlayer(c.range);
    step();
    EXPECT_NEAR(mob.getAtkDir().x, c.atkDir.x, 1e-5f);
    EXPECT_NEAR(mob.getAtkDir().y, c.atkDir.y, 1e-5f);
    // Either way the mob ends up turned toward the crystal at the origin.
    const float toCrystal = std::atan2(-c.pos.y, -c.pos.x) * 180.0f / std::numbers::pi_v<float>;
    EXPECT_NEAR(degreesBetween(glm::vec2(std::cos(glm::radians(obj->transform().eulerAngles().z)),
                                         std::sin(glm::radians(obj->transform().eulerAngles().z))),
                               glm::vec2(std::cos(glm::radians(toCrystal)), std::sin(glm::radians(toCrystal)))),
                0.0f, 0.01f);
    obj->setActive(false);
  }
}

TEST_F(MobMoveBevTest, AMobSlowedBelowZeroStandsStillAndWalksOnAtItsOwnSpeed) {
  // The frost trap's buff (-90 on the maximum speed) on a mob of speed 60.
  SceneObject* obj = spawn(101, {6.0f, 0.0f});
  MobBev& mob = mobOf(obj);
  mob.roleData().initAttrValue(Attr::MOVE_SPEED, 60);
  MobMoveBev& move = moveOf(obj);
  move.moveToPlayer(2.0f);
  step();
  EXPECT_NEAR(velocityOf(obj).x, -0.6f, 1e-4f);
  mob.m_buffEffectCtrl->addBuff(901, nullptr, obj, nullptr);
  step();
  EXPECT_EQ(mob.getRoleAttrValue(Level::CURR, Attr::MOVE_SPEED), 0);
  EXPECT_EQ(velocityOf(obj), glm::vec2(0.0f)) << "a standstill, not a walk away from its target";
  stepSeconds(2.6);
  EXPECT_EQ(mob.getRoleAttrValue(Level::MAX, Attr::MOVE_SPEED), 60);
  EXPECT_NEAR(velocityOf(obj).x, -0.6f, 1e-4f);
}

TEST_F(MobMoveBevTest, FrozenOrKnockedBackMobIgnoresItsOrders) {
  SceneObject* obj = spawn(101, {6.0f, 0.0f});
  MobBev& mob = mobOf(obj);
  moveOf(obj).moveToPlayer(1.0f);
  mob.addSpecialStateValue(Special::FROZEN);
  step();
  EXPECT_EQ(velocityOf(obj), glm::vec2(0.0f));
  mob.delSpecialStateValue(Special::FROZEN);
  mob.addSpecialStateValue(Special::REPEL);
  auto cell = mob.getNewSpecialSpeed();
  *cell = glm::vec2(3.0f, 1.0f);
  auto other = mob.getNewSpecialSpeed();
  *other = glm::vec2(1.0f, 0.0f);
  step();
  EXPECT_NEAR(velocityOf(obj).x, 4.0f, 1e-4f);
  EXPECT_NEAR(velocityOf(obj).y, 1.0f, 1e-4f);
  EXPECT_EQ(moveOf(obj).getMoveToState(), State::TO_PLAYER);
  mob.delSpecialStateValue(Special::REPEL);
  step();
  EXPECT_LT(velocityOf(obj).x, 0.0f);
}

TEST_F(MobMoveBevTest, StrollDoesNotStartRightAfterStrolling) {
  SceneObject* obj = spawn(201, {12.0f, 0.0f});
  MobMoveBev& move = moveOf(obj);
  move.startStroll();
  EXPECT_EQ(move.getMoveToState(), State::STROLL);
  move.moveToPlayer(1.0f);
  move.startStroll();
  EXPECT_EQ(move.getMoveToState(), State::TO_PLAYER);
  EXPECT_EQ(move.lastMoveToState(), State::STROLL);

  // A pooled mob that died strolling comes back standing, its last state still strolling.
  move.startStroll();
  SceneObject* other = spawn(201, {14.0f, 0.0f});
  moveOf(other).startStroll();
  mobOf(other).doKill(false);
  stepSeconds(10.2);
  ASSERT_EQ(spawn(201, {14.0f, 0.0f}), other);
  EXPECT_EQ(moveOf(other).getMoveToState(), State::NONE);
  EXPECT_EQ(moveOf(other).lastMoveToState(), State::STROLL);
  moveOf(other).startStroll();
  EXPECT_EQ(moveOf(other).getMoveToState(), State::NONE);
}

TEST_F(MobMoveBevTest, StrollNearTheCircleAvoidsTheFacingConeAndFarAwayHeadsIn) {
  m_crystal->m_defRangeSqr = 25;
  const int danger = mobType(101).m_mobAttrType->m_dangerAngle;
  ASSERT_EQ(danger, 90);
  SceneObject* obj = spawn(101, {6.0f, 0.0f});  // 36 - 25 = 11: near the circle
  MobMoveBev& move = moveOf(obj);
  mobOf(obj).refreshAtkDir({0.0f, 1.0f});
  float widest = 0.0f;
  for (int i = 0; i < 400; ++i) {
    move.refreshStrollDir();
    const float fromBack = degreesBetween(move.strollDir(), {0.0f, -1.0f});
    EXPECT_LE(fromBack, 135.0f + 1e-3f);
    widest = std::max(widest, fromBack);
    EXPECT_GE(move.strollLoopTime(), 1.0f);
    EXPECT_LE(move.strollLoopTime(), 3.0f);
  }
  EXPECT_GT(widest, 120.0f);
  // The stroll's velocity is the direction at the mob's speed.
  const float speed = static_cast<float>(mobOf(obj).getRoleAttrValue(Level::CURR, Attr::MOVE_SPEED)) * 0.01f;
  EXPECT_NEAR(glm::length(velocityOf(obj)), speed, 1e-3f);

  obj->transform().setPosition(glm::vec3(0.0f, 12.0f, 0.0f));  // 144 - 25 > 100
  for (int i = 0; i < 200; ++i) {
    move.refreshStrollDir();
    EXPECT_LE(degreesBetween(move.strollDir(), {0.0f, -1.0f}), 30.0f + 1e-3f);
  }
}

TEST_F(MobMoveBevTest, OneStrollRechoicePerFrameOfCollisions) {
  SceneObject* obj = spawn(201, {12.0f, 0.0f});
  MobMoveBev& move = moveOf(obj);
  platform::ContactListener& contacts = move;
  // A re-choice restarts the stroll clock and draws a new direction and loop time.
  const auto choice = [&move] { return std::tuple(move.strollStartTime(), move.strollDir(), move.strollLoopTime()); };
  move.startStroll();
  step();
  const auto first = choice();
  step();
  contacts.onCollisionEnter({});
  const auto rechosen = choice();
  EXPECT_GT(std::get<0>(rechosen), std::get<0>(first));
  contacts.onCollisionEnter({});
  EXPECT_EQ(choice(), rechosen) << "a second collision in the same frame re-chose the stroll";
  step();
  contacts.onCollisionEnter({});
  EXPECT_GT(std::get<0>(choice()), std::get<0>(rechosen));
  // Not strolling: a collision changes nothing.
  move.moveToPlayer(1.0f);
  step();
  const auto chasing = choice();
  contacts.onCollisionEnter({});
  EXPECT_EQ(choice(), chasing);
}

TEST_F(MobMoveBevTest, ChainMemberMovesWithItsLeadersSpeed) {
  SceneObject* leader = spawn(701, {8.0f, 0.0f});
  const auto& all = m_handler->getAllMob();
  ASSERT_GE(all.size(), 3u);
  SceneObject* second = all[1].get();
  SceneObject* third = all[2].get();
  mobOf(leader).setRoleAttrValue(Level::CURR, Attr::MOVE_SPEED, 500);
  mobOf(second).setRoleAttrValue(Level::CURR, Attr::MOVE_SPEED, 300);
  EXPECT_FLOAT_EQ(moveOf(third).getMoveSpeed(), 5.0f);
  mobOf(leader).doKill(false);
  EXPECT_FLOAT_EQ(moveOf(third).getMoveSpeed(), 3.0f);
  EXPECT_FLOAT_EQ(moveOf(second).getMoveSpeed(), 3.0f);
}

// Every member of a chain moves at the speed of the first living member of the chain up
// to itself (itself when none ahead lives), however the questions are ordered: back to
// front and front to back, repeated within a frame, with members dying between two
// questions of one frame and across frames.
TEST_F(MobMoveBevTest, ChainSpeedsFollowTheFirstLivingMemberThroughDeaths) {
  struct Case {
    const char* name;
    std::vector<std::vector<int>> deathsPerFrame;  // members killed before each frame's questions
  };
  const Case cases[] = {
      {"none die", {{}, {}}},
      {"the leader, then the next", {{0}, {1}, {}}},
      {"members in the middle", {{2}, {3, 4}}},
      {"all but the tail", {{0, 1, 2}, {3, 4}}},
      {"the tail", {{5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& mob : std::vector(m_handler->getAllMob())) {
      if (mob) mobOf(mob.get()).doKill(false);
    }
    step();
    spawn(701, {8.0f, 0.0f});
    // The mob list drops members as they die: keep them in chain order.
    std::vector<SceneObject*> chain;
    for (const auto& mob : m_handler->getAllMob()) chain.push_back(mob.get());
    ASSERT_EQ(chain.size(), 6u);
    for (std::size_t i = 0; i < chain.size(); ++i) {
      mobOf(chain[i]).setRoleAttrValue(Level::CURR, Attr::MOVE_SPEED, 100 * static_cast<int>(i + 1));
    }
    const auto expected = [&](std::size_t i) {
      std::size_t lead = i;
      for (std::size_t j = 0; j < i; ++j) {
        if (mobOf(chain[j]).isAlive()) {
          lead = j;
          break;
        }
      }
      return static_cast<float>(lead + 1);
    };
    const auto checkAll = [&](bool backToFront) {
      for (std::size_t k = 0; k < chain.size(); ++k) {
        const std::size_t i = backToFront ? chain.size() - 1 - k : k;
        EXPECT_FLOAT_EQ(moveOf(chain[i]).getMoveSpeed(), expected(i)) << "member " << i;
      }
    };
    for (const auto& deaths : c.deathsPerFrame) {
      checkAll(true);
      // Deaths between two questions of the same frame.
      for (int i : deaths) mobOf(chain[static_cast<std::size_t>(i)]).doKill(false);
      checkAll(false);
      checkAll(true);
      step();
      checkAll(false);
    }
  }
}

TEST_F(MobMoveBevTest, FollowerNudgesAlongWhenFarBehind) {
  spawn(701, {8.0f, 0.0f});
  const auto& all = m_handler->getAllMob();
  SceneObject* first = all[0].get();
  SceneObject* second = all[1].get();
  // The rest of the chain would jostle the two on their spawn point.
  while (all.size() > 2) mobOf(all.back().get()).doKill(false);
  second->transform().setPosition(glm::vec3(8.0f, 5.0f, 0.0f));
  moveOf(second).moveToTarget(first, 0.6f, true);
  EXPECT_EQ(moveOf(second).moveCheckLayer(), 11);
  const float before = glm::distance(first->transform().position(), second->transform().position());
  step();
  const float after = glm::distance(first->transform().position(), second->transform().position());
  EXPECT_LT(after, before - 0.19f);
}

class ProbeTest : public MobMoveBevTest {
 protected:
  void SetUp() override {
    MobMoveBevTest::SetUp();
    // A small target far away, so that a probe misses it unless it heads straight at it.
    m_crystal->getComponent<platform::CircleCollider2D>()->setRadius(0.1f);
    m_obj = spawn(101, {30.0f, 0.0f});
    moveOf(m_obj).moveToPlayer(1.0f);
    mobOf(m_obj).setRoleAttrValue(Level::CURR, Attr::MOVE_SPEED, 0);
    step();
  }
  SceneObject* m_obj = nullptr;
};

TEST_F(ProbeTest, DirectLineSeesTheTargetUnlessAWallIsBetween) {
  EXPECT_TRUE(moveOf(m_obj).canDirectMoveToTarget());
  EXPECT_EQ(moveOf(m_obj).getMoveToTargetDir(), glm::vec2(-30.0f, 0.0f));
  SceneObject* wall = scene().createObject("Wall");
  wall->setLayer(6);
  wall->transform().setPosition(glm::vec3(15.0f, 0.0f, 0.0f));
  wall->addComponent<platform::BoxCollider2D>();
  step();
  EXPECT_FALSE(moveOf(m_obj).canDirectMoveToTarget());
}

TEST_F(ProbeTest, RelayScanKeepsTheLastValidPointOfItsCountdown) {
  MobMoveBev& move = moveOf(m_obj);
  const glm::vec2 own(30.0f, 0.0f);
  auto pointAt = [&](float degrees) {
    const float r = degrees * std::numbers::pi_v<float> / 180.0f;
    return own + 10.0f * glm::vec2(std::cos(r), std::sin(r));
  };
  struct Case {
    int interval;
    std::uint32_t seed;
  };
  // Every probe misses the small target and sees it from its end point, so each direction
  // is valid: the scan stops at the direction the countdown draw names (offsets +b, -b, +2b, ...).
  for (const Case c : {Case{4, 1}, Case{4, 2}, Case{4, 3}, Case{4, 4}, Case{60, 5}, Case{60, 6}}) {
    platform::Random::engine().seed(c.seed);
    const int n = platform::Random::engine().range(1, 4);
    platform::Random::engine().seed(c.seed);
    move.m_scanIntervalAngle = c.interval;
    const int count = 180 / c.interval;
    const bool found = move.testHasMovetoTargetRelayPos();
    const int last = std::min(n, count - 1);
    const int step = last % 2 == 0 ? last / 2 + 1 : -(last / 2 + 1);
    const glm::vec2 expected = pointAt(180.0f + static_cast<float>(step * c.interval));
    EXPECT_EQ(found, n < count) << "interval " << c.interval << " n " << n;
    EXPECT_NEAR(move.moveToTargetRelayPos().x, expected.x, 1e-3f) << "interval " << c.interval << " n " << n;
    EXPECT_NEAR(move.moveToTargetRelayPos().y, expected.y, 1e-3f) << "interval " << c.interval << " n " << n;
    EXPECT_NEAR(move.getMoveToTargetRelayPosDir().x, expected.x - own.x, 1e-3f);
  }
  move.m_scanIntervalAngle = 0;
  const glm::vec2 kept = move.moveToTargetRelayPos();
  EXPECT_FALSE(move.testHasMovetoTargetRelayPos());
  EXPECT_EQ(move.moveToTargetRelayPos(), kept);
}

}  // namespace
}  // namespace cg::test
