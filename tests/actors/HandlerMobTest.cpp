/*
 * Follows mobs through the handler from spawning to death, recycling and reuse, and checks its
 * lookups by id, distance and range. Tests spawn through the fixture or directly through the
 * handler, and kill with doDamage, which can carry a direction, or with doKill, which cannot. A
 * kill takes the mob off the living list at once, while its object stays in the scene for ten
 * seconds before it enters the pool of its resource id. Several tests rely on the living list
 * keeping the order of spawning. The health bars have a pool of their own and go back to it at
 * death.
 */
#include "MobFixture.h"
#include "actors/CrystalBev.h"
#include "actors/FollowMobBev.h"
#include "actors/HandlerMob.h"
#include "actors/HitValues.h"
#include "actors/MobBev.h"
#include "actors/MobMoveBev.h"
#include "actors/RoleRender.h"
#include "config/MobAttrConfig.h"
#include "config/MobConfig.h"
#include "config/MobResourcesConfig.h"
#include "fx/FadeOut.h"
#include "platform/behaviour/BehaviorTree.h"
#include "platform/physics/Collider2D.h"
#include "platform/random/Random.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"
#include "ui/HpHud.h"
#include "ui/HpHudMgr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace cg::test {
namespace {

using platform::SceneObject;
using Level = RoleData::AttrLevelType;
using Attr = RoleData::AttrType;

// Leaves out the key of a value that is not given, so the handler sees a missing entry and not a
// zero vector.
HitValues hit(int damage, std::optional<glm::vec2> atkDir, std::optional<glm::vec2> hitPos) {
  auto dic = std::make_shared<HitValueDic>();
  if (atkDir) (*dic)[std::string(HitValues::c_keyAtkDir)] = *atkDir;
  if (hitPos) (*dic)[std::string(HitValues::c_keyHitPos)] = *hitPos;
  return HitValues(damage, dic);
}

class HandlerMobTest : public MobFixture {
 protected:
  // The handler is static, and one test installs a lambda that refers to its local variables; it
  // must be gone before another mob dies.
  void TearDown() override {
    MobBev::setDieDropHandler(nullptr);
    MobFixture::TearDown();
  }
  /// A record of an existing mob with its own resource record, so a test can change both.
  const MobType& customType(int baseMobId, const std::string& prefab, bool canSplit) {
    m_res = *mobType(baseMobId).m_mobResourcesType;
    // The pool is keyed by resource id, so a number of its own (101 becomes 10001) keeps the
    // changed mob from being served an object made from the original prefab.
    m_res.m_id = 9900 + baseMobId;
    m_res.m_prefabABKey = prefab;
    m_res.m_bCanSplit = canSplit;
    m_type = mobType(baseMobId);
    // Must follow the copy above, which overwrites the pointer with the shared record's. A second
    // call rewrites both members, so the returned reference describes only the latest type.
    m_type.m_mobResourcesType = &m_res;
    return m_type;
  }
  // True only if the fragment root is active and every direct child has an enabled fade. The count
  // at the end makes an empty root false, as the loop alone would accept it.
  static bool fragmentsFlying(SceneObject* obj) {
    SceneObject* root = mobOf(obj).m_gbFragmentRoot.get();
    if (!root || !root->activeSelf()) return false;
    for (std::size_t i = 0; i < root->childCount(); ++i) {
      auto* fade = root->child(i)->getComponent<FadeOut>();
      if (!fade || !fade->enabled()) return false;
    }
    return root->childCount() > 0;
  }
  // m_type points at m_res, so the two live together in the fixture for as long as the mobs of a
  // test may use them.
  MobResourcesType m_res;
  MobType m_type;
};

TEST_F(HandlerMobTest, SpawnInitialisesTheMobFromItsRecord) {
  // The id counter is static and carries on between tests, so the new id is compared with its
  // earlier value and not with a fixed number.
  const int idBefore = MobBev::s_mobIdIndex;
  EXPECT_FALSE(m_handler->BBattleing());
  SceneObject* obj = spawn(101, {3.0f, 4.0f});
  ASSERT_NE(obj, nullptr);
  MobBev& mob = mobOf(obj);
  const MobAttrType& attr = *mobType(101).m_mobAttrType;
  EXPECT_EQ(mob.mobID(), idBefore + 1);
  EXPECT_EQ(m_handler->getMobGameObj(mob.mobID()), obj);
  ASSERT_EQ(m_handler->getAllMob().size(), 1u);
  EXPECT_TRUE(m_handler->BBattleing());
  EXPECT_TRUE(mob.isAlive());
  EXPECT_EQ(glm::vec2(obj->transform().position()), glm::vec2(3.0f, 4.0f));
  EXPECT_EQ(mob.getRoleAttrValue(Level::CURR, Attr::HP), attr.m_hp);
  EXPECT_EQ(mob.getRoleAttrValue(Level::MAX, Attr::HP), attr.m_hp);
  EXPECT_EQ(mob.getRoleAttrValue(Level::CURR, Attr::AD), attr.m_ad);
  EXPECT_EQ(mob.getRoleAttrValue(Level::CURR, Attr::MOVE_CUT_SPEED), 60);

  // The bar floats above the mob at the height of its anchor.
  HpHud* hud = mob.m_hpHud.get();
  ASSERT_NE(hud, nullptr);
  EXPECT_TRUE(hud->gameObject().activeInHierarchy());
  // The bar is placed straight above the mob at the distance of its anchor. Even with an anchor
  // off to one side, the bar's x stays at the mob's 3 and its y becomes 4 + d.
  const float d = glm::distance(obj->transform().position(), mob.m_roleRender->getHudPOs());
  EXPECT_GT(d, 0.3f);
  EXPECT_NEAR(hud->transform().position().x, 3.0f, 1e-5f);
  EXPECT_NEAR(hud->transform().position().y, 4.0f + d, 1e-5f);
}

TEST_F(HandlerMobTest, MoveSpeedSpreadsOverTheRecordsRange) {
  struct Case {
    int mobId;
  };
  for (const Case c : {Case{701}, Case{101}}) {
    const MobAttrType& attr = *mobType(c.mobId).m_mobAttrType;
    // Starting values beyond any real speed, so the first mob replaces both.
    int lowest = 1 << 30, highest = -(1 << 30);
    for (int i = 0; i < 40; ++i) {
      SceneObject* obj = spawn(c.mobId, {0.0f, 0.0f});
      const int speed = mobOf(obj).getRoleAttrValue(Level::CURR, Attr::MOVE_SPEED);
      lowest = std::min(lowest, speed);
      highest = std::max(highest, speed);
    }
    if (attr.m_randomMoveSpeed == 0) {
      EXPECT_EQ(lowest, attr.m_moveSpeed) << c.mobId;
      EXPECT_EQ(highest, attr.m_moveSpeed) << c.mobId;
    } else {
      // The lower end is included and the upper is not: a speed of 50 with a spread of 10 would
      // give 40 to 59. With no spread, all forty mobs must have exactly the record's speed.
      EXPECT_GE(lowest, attr.m_moveSpeed - attr.m_randomMoveSpeed) << c.mobId;
      EXPECT_LT(highest, attr.m_moveSpeed + attr.m_randomMoveSpeed) << c.mobId;
      // Forty draws that all came out equal would mean the spread is not applied.
      EXPECT_LT(lowest, highest) << c.mobId;
    }
    // Empties the field, so the second type starts without the forty mobs of the first.
    m_handler->clearAllMob();
  }
}

// One spawn call creates the whole chain at one point, and its members enter the living list in
// chain order, so each can be compared with the entry before it.
TEST_F(HandlerMobTest, ChainSpawnsMembersThatEachFollowTheOneBefore) {
  SceneObject* leader = spawn(701, {5.0f, -1.0f});
  ASSERT_NE(leader, nullptr);
  auto* leaderFollow = leader->getComponent<FollowMobBev>();
  ASSERT_NE(leaderFollow, nullptr);
  // A reference to the live list, not a copy: it shrinks as mobs die, which shifts the positions
  // used below.
  const auto& all = m_handler->getAllMob();
  ASSERT_EQ(all.size(), static_cast<std::size_t>(leaderFollow->m_initCount));
  ASSERT_GT(all.size(), 1u);
  EXPECT_EQ(all.front().get(), leader);
  EXPECT_EQ(leaderFollow->LastBev(), nullptr);
  auto spriteOf = [](SceneObject* obj) {
    return mobOf(obj).m_roleRender->getComponent<platform::SpriteRenderer>()->sprite();
  };
  // The leader wears m_tailSprite and the members behind it m_headSprite.
  EXPECT_EQ(spriteOf(leader), leaderFollow->m_tailSprite);
  for (std::size_t i = 1; i < all.size(); ++i) {
    SceneObject* member = all[i].get();
    EXPECT_EQ(member->getComponent<FollowMobBev>()->LastBev(), all[i - 1]->getComponent<FollowMobBev>());
    EXPECT_EQ(glm::vec2(member->transform().position()), glm::vec2(5.0f, -1.0f));
    EXPECT_EQ(spriteOf(member), leaderFollow->m_headSprite);
    EXPECT_NE(m_handler->getMobGameObj(mobOf(member).mobID()), nullptr);
  }

  // A follower whose member ahead dies closes up to the next living one; with none left it leads.
  FollowMobBev* third = all[2]->getComponent<FollowMobBev>();
  mobOf(all[1].get()).doKill(false);
  // The link skips the dead member and goes to the leader, two places ahead.
  EXPECT_EQ(third->getLastMob(), leader);
  mobOf(leader).doKill(false);
  EXPECT_FALSE(third->hasLastMob());
  // Taking the lead does not change the picture: the mob keeps the sprite it had as a follower.
  EXPECT_EQ(spriteOf(&third->gameObject()), third->m_headSprite);
}

// The custom resource record points to a prefab that yields a chain of one, so no followers are
// added and the single mob is treated as the leader.
TEST_F(HandlerMobTest, ChainOfOneIsALeaderWithTheTailSprite) {
  SceneObject* obj = m_handler->spawnMob(customType(701, "TestMobs/ChainOne", true), {1.0f, 1.0f});
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(m_handler->getAllMob().size(), 1u);
  auto* follow = obj->getComponent<FollowMobBev>();
  EXPECT_EQ(follow->LastBev(), nullptr);
  EXPECT_EQ(mobOf(obj).m_roleRender->getComponent<platform::SpriteRenderer>()->sprite(), follow->m_tailSprite);
}

// Walks one object through damage, death, the wait in the scene, the pool and a second life. The
// second spawn must return the same object, so whatever death switched off has to be switched on
// again.
TEST_F(HandlerMobTest, DeadMobIsRecycledAfterTenSecondsAndReusedFresh) {
  SceneObject* obj = spawn(101, {2.0f, 0.0f});
  MobBev& mob = mobOf(obj);
  const int firstId = mob.mobID();
  HpHud* firstHud = mob.m_hpHud.get();
  mob.doDamage(hit(5, std::nullopt, std::nullopt));
  // The bar's fill is scaled to the share of health left. The cast applies to the numerator, so
  // the division is not cut down to a whole number.
  EXPECT_FLOAT_EQ(firstHud->m_transChild->transform().localScale().x,
                  static_cast<float>(mobType(101).m_mobAttrType->m_hp - 5) / mobType(101).m_mobAttrType->m_hp);

  // Damage far above the remaining health must leave exactly 0, not a negative value.
  mob.doDamage(hit(100000, glm::vec2(1.0f, 0.0f), glm::vec2(2.5f, 0.0f)));
  EXPECT_FALSE(mob.isAlive());
  EXPECT_EQ(mob.getRoleAttrValue(Level::CURR, Attr::HP), 0);
  EXPECT_TRUE(m_handler->getAllMob().empty());
  EXPECT_EQ(m_handler->getMobGameObj(firstId), nullptr);
  EXPECT_TRUE(fragmentsFlying(obj));
  EXPECT_FALSE(mob.m_roleRender->gameObject().activeSelf());
  EXPECT_FALSE(obj->getComponent<platform::Collider2D>()->enabled());
  EXPECT_FALSE(mob.m_aiGameObj->activeSelf());
  EXPECT_FALSE(moveOf(obj).enabled());
  EXPECT_FALSE(mob.enabled());
  EXPECT_EQ(mob.m_hpHud.get(), nullptr);
  // The bar returns to its own pool at the moment of death, long before the mob's object is
  // recycled, so another mob can use it meanwhile.
  EXPECT_EQ(HpHudMgr::Instance()->idleCount(HpHudMgr::HudType::Mob), 1u);

  // The two waits lie on either side of the ten seconds: 9.8 s is too early, and 10.2 s in total
  // is late enough.
  stepSeconds(9.8);
  EXPECT_TRUE(obj->activeSelf());
  EXPECT_EQ(m_handler->pooledCount(mobType(101).m_mobResourcesType->m_id), 0u);
  stepSeconds(0.4);
  EXPECT_FALSE(obj->activeSelf());
  EXPECT_FALSE(mob.m_gbFragmentRoot->activeSelf());
  EXPECT_EQ(m_handler->pooledCount(mobType(101).m_mobResourcesType->m_id), 1u);

  // Any mob type with the same resource gets the object back, alive and whole again.
  SceneObject* again = spawn(101, {-3.0f, 1.0f}, true);
  ASSERT_EQ(again, obj);
  // The reused object gets a new, higher id, so someone still holding the old id cannot reach the
  // new mob by it.
  EXPECT_GT(mob.mobID(), firstId);
  EXPECT_TRUE(mob.isAlive());
  EXPECT_TRUE(mob.enabled());
  EXPECT_EQ(mob.getRoleAttrValue(Level::CURR, Attr::HP), mobType(101).m_mobAttrType->m_hp);
  EXPECT_TRUE(mob.m_roleRender->gameObject().activeSelf());
  EXPECT_TRUE(obj->getComponent<platform::Collider2D>()->enabled());
  EXPECT_TRUE(mob.m_aiGameObj->activeSelf());
  EXPECT_TRUE(moveOf(obj).enabled());
  EXPECT_EQ(moveOf(obj).getMoveToState(), MobMoveBev::MoveToState::NONE);
  // With a single idle bar in the pool, the mob gets the very same one back, and its fill must
  // have returned to full width.
  EXPECT_EQ(mob.m_hpHud.get(), firstHud);
  EXPECT_TRUE(firstHud->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(firstHud->m_transChild->transform().localScale().x, 1.0f);
  EXPECT_NEAR(firstHud->transform().position().x, -3.0f, 1e-5f);
  // The reused mob's tree runs again: it writes its own object into the tree and chases.
  step(3);
  auto* tree = mob.m_aiGameObj->getComponent<platform::BehaviorTree>();
  // Checked first, because the next line reads through the returned pointer.
  ASSERT_NE(tree->getVariable<platform::Ref<SceneObject>>("MobGameObj"), nullptr);
  EXPECT_EQ(tree->getVariable<platform::Ref<SceneObject>>("MobGameObj")->get(), obj);
  EXPECT_EQ(moveOf(obj).getMoveToState(), MobMoveBev::MoveToState::TO_PLAYER);
}

// The attack direction wins over the hit position, and a hit position alone gives the vector from
// the mob to it: (5, 3) - (4, 2) = (1, 1). With neither, the handler is not called. The vectors
// arrive unnormalised, as the expected (0, -2) shows.
TEST_F(HandlerMobTest, DropsFollowTheHitThatKilled) {
  struct Case {
    const char* name;
    std::optional<glm::vec2> atkDir, hitPos;
    bool byKill;
    std::optional<glm::vec2> expected;
  };
  const glm::vec2 pos(4.0f, 2.0f);
  const Case cases[] = {
      {"atk_dir wins", glm::vec2(0.0f, -2.0f), glm::vec2(5.0f, 2.0f), false, glm::vec2(0.0f, -2.0f)},
      {"hit_pos alone", std::nullopt, glm::vec2(5.0f, 3.0f), false, glm::vec2(1.0f, 1.0f)},
      {"no positions", std::nullopt, std::nullopt, false, std::nullopt},
      {"doKill", std::nullopt, std::nullopt, true, std::nullopt},
  };
  for (const Case& c : cases) {
    std::optional<glm::vec2> dropped;
    int drops = 0;
    // Installed anew for each case, since it captures variables that live only for one pass of the
    // loop.
    MobBev::setDieDropHandler([&](MobBev&, const glm::vec2& dir) {
      dropped = dir;
      ++drops;
    });
    MobBev& mob = mobOf(spawn(101, pos));
    if (c.byKill) {
      mob.doKill(false);
    } else {
      mob.doDamage(hit(100000, c.atkDir, c.hitPos));
    }
    EXPECT_EQ(drops, c.expected ? 1 : 0) << c.name;
    // The second condition prevents reading an empty value when the drop never came; the count
    // above has already reported that failure.
    if (c.expected && dropped) {
      EXPECT_NEAR(dropped->x, c.expected->x, 1e-5f) << c.name;
      EXPECT_NEAR(dropped->y, c.expected->y, 1e-5f) << c.name;
    }
  }
}

// The argument of doKill decides for a mob whose resource forbids splitting: false leaves the
// fragments hidden, true shatters it all the same.
TEST_F(HandlerMobTest, MobThatCannotSplitShattersOnlyWhenForced) {
  const MobType& type = customType(101, "Mobs/Chaser", false);
  SceneObject* a = m_handler->spawnMob(type, {1.0f, 0.0f});
  mobOf(a).doKill(false);
  EXPECT_FALSE(mobOf(a).m_gbFragmentRoot->activeSelf());
  SceneObject* b = m_handler->spawnMob(type, {-1.0f, 0.0f});
  mobOf(b).doKill(true);
  EXPECT_TRUE(fragmentsFlying(b));
  // Fragments fly away from the crash point, which is the mob itself without a hit position.
  step(60);
  SceneObject* shard = mobOf(b).m_gbFragmentRoot->child(0);
  // A fragment's resting place is its stored starting offset added to the root's position. After
  // one second it must be at least 0.3 units farther from the crash point than that place is.
  const glm::vec2 home =
      glm::vec2(mobOf(b).m_gbFragmentRoot->transform().position()) + shard->getComponent<FadeOut>()->initPos();
  EXPECT_GT(glm::distance(glm::vec2(shard->transform().position()), glm::vec2(-1.0f, 0.0f)),
            glm::distance(home, glm::vec2(-1.0f, 0.0f)) + 0.3f);
}

TEST_F(HandlerMobTest, ReusedMobGetsItsSkillsAfresh) {
  useTestSkills();
  SceneObject* obj = spawn(601, {0.0f, 3.0f});
  std::vector<TestSkill*> first = skillsOf(obj);
  ASSERT_EQ(first.size(), mobType(601).m_selfSkills.size());
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0]->m_skillId, mobType(601).m_selfSkills[0]);
  EXPECT_EQ(first[1]->m_skillId, mobType(601).m_selfSkills[1]);
  // Puts one skill in the middle of a cast, so the kill has something to interrupt. Both skills
  // must be stopped exactly once, whether they were casting or idle.
  first[0]->m_state = IActiveSkill::SkillState::SKILL_CAST;
  mobOf(obj).doKill(false);
  EXPECT_EQ(first[0]->m_stops, 1);
  EXPECT_EQ(first[1]->m_stops, 1);
  EXPECT_EQ(first[0]->m_state, IActiveSkill::SkillState::NONE);
  // Just past the ten seconds, so the next spawn takes this object from the pool.
  stepSeconds(10.2);
  ASSERT_EQ(spawn(601, {0.0f, -3.0f}), obj);
  step();
  // Asks the object itself as well as the mob's own list. Skills left over from the first life
  // would make the count four, and equal lists show that the mob holds no stale entries.
  std::vector<TestSkill*> onObject;
  obj->getComponents(onObject);
  EXPECT_EQ(onObject.size(), 2u);
  std::vector<TestSkill*> second = skillsOf(obj);
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(second, onObject);
}

TEST_F(HandlerMobTest, NearestMobTiesGoToTheEarlierAndSkipTheDead) {
  EXPECT_EQ(m_handler->getNearMob({0.0f, 0.0f}), nullptr);
  // A value set beforehand; with no mobs the call must report false, and the caller has no
  // position to use.
  glm::vec2 nearPos(7.0f);
  EXPECT_FALSE(m_handler->getNearMobPos({0.0f, 0.0f}, nearPos));
  SceneObject* a = spawn(101, {3.0f, 0.0f});
  SceneObject* b = spawn(101, {0.0f, 3.0f});
  spawn(101, {5.0f, 5.0f});
  // Both mobs are 3 units away, one on each axis, so the tie goes to the one spawned first.
  EXPECT_EQ(m_handler->getNearMob({0.0f, 0.0f}), a);
  ASSERT_TRUE(m_handler->getNearMobPos({0.0f, 0.0f}, nearPos));
  EXPECT_EQ(nearPos, glm::vec2(3.0f, 0.0f));
  mobOf(a).doKill(false);
  EXPECT_EQ(m_handler->getNearMob({0.0f, 0.0f}), b);
  // An inactive mob does not count either.
  b->setActive(false);
  // The remaining mob is farther away, so b would still be chosen if only distance counted.
  EXPECT_NE(m_handler->getNearMob({0.0f, 0.0f}), b);
}

TEST_F(HandlerMobTest, RangeQueryComparesTruncatedSquaredDistances) {
  SceneObject* a = spawn(101, {3.0f, 0.0f});
  SceneObject* b = spawn(101, {0.0f, -3.0f});
  SceneObject* c = spawn(101, {std::sqrt(9.5f), 0.0f});  // 9.5 truncates to 9
  // The squared distance must be strictly below the squared range: 9 < 9 fails at 3.0, while 3.01
  // squared is 9.06 and lets all three in.
  EXPECT_TRUE(m_handler->getRangeMobs({0.0f, 0.0f}, 3.0f).empty());
  // The third mob stands about 3.08 units away, outside the range, yet counts because 9.5 is cut
  // to 9. The result keeps the order of spawning, not of distance.
  EXPECT_EQ(m_handler->getRangeMobs({0.0f, 0.0f}, 3.01f), (std::vector<SceneObject*>{a, b, c}));
  mobOf(b).doKill(false);
  EXPECT_EQ(m_handler->getRangeMobs({0.0f, 0.0f}, 3.01f), (std::vector<SceneObject*>{a, c}));
}

TEST_F(HandlerMobTest, GridQueriesAgreeWithAWalkOverEveryMob) {
  // A fixed seed makes each run repeat the same mobs, kills and queries, so a failing query number
  // can be found again.
  platform::Random random(77);
  std::vector<SceneObject*> mobs;
  for (int i = 0; i < 300; ++i) mobs.push_back(spawn(101, {random.range(-30.0f, 30.0f), random.range(-20.0f, 20.0f)}));
  // An index may come up more than once, so at least 260 of the 300 mobs stay alive.
  for (int i = 0; i < 40; ++i) mobOf(mobs[static_cast<std::size_t>(random.range(0, 300))]).doKill(false);
  // The plain calculation that the handler's result is held against, with the fraction of the
  // squared distance cut off in the same way.
  auto truncated = [](SceneObject* m, glm::vec2 p) {
    const glm::vec2 d = glm::vec2(m->transform().position()) - p;
    return static_cast<long long>(d.x * d.x + d.y * d.y);
  };
  for (int q = 0; q < 200; ++q) {
    // Between queries of one frame mobs jump far (a dash, a teleport, a split's spawn):
    // the queries must find them where they are, not where the grid last saw them.
    if (q % 4 == 3) {
      // The pick may be one of the dead; moving it must change nothing, since neither side should
      // count it.
      SceneObject* m = mobs[static_cast<std::size_t>(random.range(0, 300))];
      m->transform().setPosition(glm::vec3(random.range(-30.0f, 30.0f), random.range(-20.0f, 20.0f), 0.0f));
    }
    // Query points reach well outside the area where mobs stand, so a search that starts far from
    // every mob is covered too.
    const glm::vec2 p(random.range(-45.0f, 45.0f), random.range(-35.0f, 35.0f));
    SceneObject* expected = nullptr;
    long long best = 2147483646;
    std::vector<SceneObject*> inRange;
    const float range = random.range(0.5f, 12.0f);
    for (const auto& ref : m_handler->getAllMob()) {
      const long long d = truncated(ref.get(), p);
      // Strictly smaller, so of two equal distances the earlier mob in the list is kept, the same
      // rule as for ties in the handler.
      if (d < best) {
        best = d;
        expected = ref.get();
      }
      if (range * range > static_cast<float>(d)) inRange.push_back(ref.get());
    }
    ASSERT_EQ(m_handler->getNearMob(p), expected) << "query " << q;
    ASSERT_EQ(m_handler->getRangeMobs(p, range), inRange) << "query " << q;
  }
}

// Clearing puts the living mobs into the pool at once, without a death and its ten seconds. A mob
// already dead is left to its own timer, so the pool holds four at first and five later.
TEST_F(HandlerMobTest, ClearAllMobRecyclesEveryLivingMob) {
  SceneObject* dead = spawn(201, {0.0f, 6.0f});
  mobOf(dead).doKill(false);
  std::vector<SceneObject*> living;
  for (int i = 0; i < 4; ++i) living.push_back(spawn(201, {static_cast<float>(i), 2.0f}));
  m_handler->clearAllMob();
  EXPECT_TRUE(m_handler->getAllMob().empty());
  const int resId = mobType(201).m_mobResourcesType->m_id;
  EXPECT_EQ(m_handler->pooledCount(resId), 4u);
  for (SceneObject* obj : living) {
    EXPECT_FALSE(obj->activeSelf());
    EXPECT_EQ(m_handler->getMobGameObj(mobOf(obj).mobID()), nullptr);
    EXPECT_EQ(mobOf(obj).m_hpHud.get(), nullptr);
  }
  // The dead mob's bar went to the first of the living ones: four bars in all.
  EXPECT_EQ(HpHudMgr::Instance()->idleCount(HpHudMgr::HudType::Mob), 4u);
  // The dead one finishes its own recycling.
  EXPECT_TRUE(dead->activeSelf());
  stepSeconds(10.2);
  EXPECT_EQ(m_handler->pooledCount(resId), 5u);
}

TEST_F(HandlerMobTest, WithoutPortalsTheBattleEndsWithTheLastMob) {
  SceneObject* obj = spawn(101, {2.0f, 2.0f});
  step();
  EXPECT_TRUE(m_handler->BBattleing());
  mobOf(obj).doKill(false);
  // The end of the battle is noticed only in the next step, so the flag is still set in the frame
  // in which the last mob dies.
  EXPECT_TRUE(m_handler->BBattleing());
  step();
  EXPECT_FALSE(m_handler->BBattleing());
}

// A failed spawn returns null and leaves no trace: no entry in the living list and no battle
// started. The first case lacks the records a mob is built from; the second has them but names a
// prefab that does not exist.
TEST_F(HandlerMobTest, MissingRecordsOrTemplatesSpawnNothing) {
  MobType noRecords;
  noRecords.m_id = 4242;
  EXPECT_EQ(m_handler->spawnMob(noRecords, {0.0f, 0.0f}), nullptr);
  EXPECT_EQ(m_handler->spawnMob(customType(101, "Mobs/NoSuchMob", true), {0.0f, 0.0f}), nullptr);
  EXPECT_TRUE(m_handler->getAllMob().empty());
  EXPECT_FALSE(m_handler->BBattleing());
}

}  // namespace
}  // namespace cg::test
