/*
 * Checks the base actor RoleBev without the game scene, using a small subclass that records which
 * virtual methods the base calls. Attributes live in a current and a maximum row that influence
 * each other, and a hit travels from HitValues through IOnHit to the HP and, when that is used up,
 * to onDie. Further tests cover states, the stack of special speeds and the attack direction. The
 * last two check the dictionary that a hit shares with its hitter, including when it is copied and
 * when it is reused.
 */
#include "GameEngineFixture.h"
#include "actors/HitValues.h"
#include "actors/IOnHit.h"
#include "actors/IRoleInfo.h"
#include "actors/RoleBev.h"
#include "platform/resources/Resources.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/TemplateLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace cg::test {
namespace {

using Level = RoleData::AttrLevelType;
using Attr = RoleData::AttrType;
using State = RoleData::NormalStateType;
using platform::SceneObject;

/// A role as the actors' subclasses make one: alive while not dead, and noting which
/// virtual steps the base routes to it.
class TestRole : public RoleBev {
 public:
  // Life depends on the state alone and not on HP: an actor killed without a hit keeps its HP and
  // still counts as dead.
  bool isAlive() const override { return getStateValue() != State::DEAD; }
  void init() override {
    ++m_initCalls;
    RoleBev::init();
  }
  // Notes the direction and then lets the base do its work, so a test can tell "not called" from
  // "called with the same direction".
  void refreshAtkDir(const glm::vec2& dir) override {
    m_dirs.push_back(dir);
    RoleBev::refreshAtkDir(dir);
  }
  // Only the presence of a hit is kept, not its pointer, because the tests pass temporaries that
  // are gone once doDamage returns.
  void onDie(const HitValues* hitValues, bool forceCrash) override {
    ++m_dieCalls;
    m_lastDieHadHit = hitValues != nullptr;
    m_lastForceCrash = forceCrash;
    RoleBev::onDie(hitValues, forceCrash);
  }
  int m_initCalls = 0;
  int m_dieCalls = 0;
  bool m_lastDieHadHit = false;
  bool m_lastForceCrash = false;
  std::vector<glm::vec2> m_dirs;
};

class RoleBevTest : public GameEngineFixture {
 protected:
  void SetUp() override {
    GameEngineFixture::SetUp();
    // The component types have to be registered and the asset root added before a template is
    // instantiated, since a template names its components by type.
    registerActorsRoleComponents(platform::ComponentRegistry::shared());
    platform::Resources::shared().addRoot(CG_TEST_SOURCE_DIR "/tests/actors/assets");
  }
  // Both HP rows are set to the same value, so the role starts at full health. The returned
  // pointer does not own the role; the role belongs to its scene object.
  TestRole* makeRole(int hp = 30) {
    SceneObject* obj = scene().createObject("Actor");
    auto* role = obj->addComponent<TestRole>();
    role->roleData().initAttrValue(Attr::HP, hp);
    return role;
  }
};

TEST_F(RoleBevTest, CreationRunsInitOnceSetsKnockBackDecelerationAndHidesOverlays) {
  SceneObject* obj = platform::TemplateLibrary::shared().instantiate("TestRoles/Role", nullptr, scene());
  ASSERT_NE(obj, nullptr);
  auto* role = obj->getComponent<RoleBev>();
  ASSERT_NE(role, nullptr);
  // The template role gets 60 in both rows during its creation, before any frame has been stepped.
  EXPECT_EQ(role->getRoleAttrValue(Level::CURR, Attr::MOVE_CUT_SPEED), 60);
  EXPECT_EQ(role->getRoleAttrValue(Level::MAX, Attr::MOVE_CUT_SPEED), 60);
  EXPECT_EQ(role->getStateValue(), State::IDLE);
  EXPECT_EQ(role->getAtkDir(), glm::vec2(1.0f, 0.0f));
  // The overlays must be present before their activity is checked: they exist in the template but
  // are switched off, while the render child stays visible.
  ASSERT_TRUE(role->m_gbFragmentRoot);
  ASSERT_TRUE(role->m_gbFrozen);
  EXPECT_FALSE(role->m_gbFragmentRoot->activeSelf());
  EXPECT_FALSE(role->m_gbFrozen->activeSelf());
  EXPECT_EQ(role->m_roleRender.get() != nullptr, true);
  EXPECT_TRUE(obj->find("Render")->activeSelf());

  // The virtual init of a subclass is the one that runs, before the first frame.
  SceneObject* inactive = scene().createObject("Later");
  // The object is deactivated before the component is added, which holds init back. Activation
  // then runs it within the setActive call, and the later frame does not run it again.
  inactive->setActive(false);
  auto* later = inactive->addComponent<TestRole>();
  EXPECT_EQ(later->m_initCalls, 0);
  inactive->setActive(true);
  EXPECT_EQ(later->m_initCalls, 1);
  step();
  EXPECT_EQ(later->m_initCalls, 1);
}

TEST_F(RoleBevTest, AddRoleAttrValueCapsCurrentAtMaxAndMovesCurrentWithMax) {
  struct Case {
    const char* what;
    int curr, max;  // before
    Level level;
    int delta;
    int currAfter, maxAfter;
  };
  // A change to the maximum carries the current value with it when it rises, so 5 of 10 becomes 25
  // of 30 and the gap of 5 stays. When it falls, the current value is only cut to the new maximum:
  // 20 of 100 becomes 20 of 95. A change to the current value has an upper limit but no lower one.
  const Case cases[] = {
      {"heal above max is capped", 100, 100, Level::CURR, 50, 100, 100},
      {"damage has no floor", 100, 100, Level::CURR, -130, -30, 100},
      {"partial heal", 40, 100, Level::CURR, 30, 70, 100},
      {"raising max raises current by the same", 10, 10, Level::MAX, 20, 30, 30},
      {"raising max on a hurt actor keeps the gap", 5, 10, Level::MAX, 20, 25, 30},
      {"lowering max trims current", 30, 30, Level::MAX, -20, 10, 10},
      {"lowering max below a low current leaves it", 20, 100, Level::MAX, -5, 20, 95},
      {"a zero delta on max trims a current above it", 12, 10, Level::MAX, 0, 10, 10},
  };
  TestRole* role = makeRole();
  for (const Case& c : cases) {
    // The values are written raw, without capping. The case starting at 20 of 100 follows one that
    // ended with a maximum of 10, and a cap here would spoil its start.
    role->setRoleAttrValue(Level::CURR, Attr::AD, c.curr);
    role->setRoleAttrValue(Level::MAX, Attr::AD, c.max);
    role->addRoleAttrValue(c.level, Attr::AD, c.delta);
    EXPECT_EQ(role->getRoleAttrValue(Level::CURR, Attr::AD), c.currAfter) << c.what;
    EXPECT_EQ(role->getRoleAttrValue(Level::MAX, Attr::AD), c.maxAfter) << c.what;
  }
}

TEST_F(RoleBevTest, ALoweredMaximumStopsAtZeroAndUndoingTheChangesRestoresIt) {
  // A speed of 60 under slows of 90 (the frost trap) and a bonus of 40, applied and taken
  // back in turn: neither row ever goes below 0, and the end state is the start state.
  struct Step {
    int delta;
    int currAfter, maxAfter;
  };
  // The true sum runs 60, -30, -120, -80, 10, -30, 60, and the rows show it with negatives as 0.
  // The shortfall has to be remembered: without it, ending a slow of 90 from 0 would give 90
  // instead of 10.
  const Step steps[] = {
      {-90, 0, 0},   // slowed: a standstill, not a walk backwards
      {-90, 0, 0},   // a second slow: still 0, 120 short
      {+40, 0, 0},   // a bonus only pays back part of the shortfall
      {+90, 10, 10}, // one slow ends: 60 - 90 + 40 = 10
      {-40, 0, 0},   // the bonus ends
      {+90, 60, 60}, // the last slow ends: back to the start
  };
  TestRole* role = makeRole();
  role->roleData().initAttrValue(Attr::MOVE_SPEED, 60);
  // The steps build on each other, so the role is not reset between them and a wrong step also
  // disturbs those after it.
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    role->addRoleAttrValue(Level::MAX, Attr::MOVE_SPEED, steps[i].delta);
    EXPECT_EQ(role->getRoleAttrValue(Level::CURR, Attr::MOVE_SPEED), steps[i].currAfter) << "step " << i;
    EXPECT_EQ(role->getRoleAttrValue(Level::MAX, Attr::MOVE_SPEED), steps[i].maxAfter) << "step " << i;
  }
  // Setting the attribute anew forgets what lay below zero.
  role->addRoleAttrValue(Level::MAX, Attr::MOVE_SPEED, -100);
  // The sum stood at 60 - 100 = -40. Had that been remembered, 50 + 10 would come out as 20 and
  // not 60.
  role->roleData().initAttrValue(Attr::MOVE_SPEED, 50);
  role->addRoleAttrValue(Level::MAX, Attr::MOVE_SPEED, 10);
  EXPECT_EQ(role->getRoleAttrValue(Level::MAX, Attr::MOVE_SPEED), 60);
  EXPECT_EQ(role->getRoleAttrValue(Level::CURR, Attr::MOVE_SPEED), 60);
}

TEST_F(RoleBevTest, ADeadActorLeavesDeadOnlyWhenForced) {
  TestRole* role = makeRole();
  role->setRoleState(State::DEAD, false);
  // The unforced change is ignored without any result to report it, so callers have to read the
  // state back to know.
  role->setRoleState(State::IDLE, false);
  EXPECT_EQ(role->getStateValue(), State::DEAD);
  EXPECT_FALSE(role->isAlive());
  role->setRoleState(State::IDLE, true);
  EXPECT_EQ(role->getStateValue(), State::IDLE);
  EXPECT_TRUE(role->isAlive());
  // Once the actor has been brought back by force, ordinary state changes work again.
  role->setRoleState(State::MOVE, false);
  EXPECT_EQ(role->getStateValue(), State::MOVE);
}

TEST_F(RoleBevTest, SpecialSpeedStackSumsSharedCellsItsOwnersRewrite) {
  TestRole* role = makeRole();
  EXPECT_FALSE(role->isInSpecialMoving());
  EXPECT_EQ(role->getSpecialSpeed(), glm::vec2(0.0f));

  // The role and the caller share each cell. The owner writes its speed through the pointer and
  // must hand the same pointer back to remove it.
  RoleBev::SpecialSpeedCell a = role->getNewSpecialSpeed();
  RoleBev::SpecialSpeedCell b = role->getNewSpecialSpeed();
  EXPECT_EQ(*a, glm::vec2(0.0f));
  // Both cells are still zero, so being in special movement depends on cells being on the stack
  // and not on the speed they add up to.
  EXPECT_TRUE(role->isInSpecialMoving());
  *a = glm::vec2(3.0f, 0.0f);
  *b = glm::vec2(-1.0f, 2.0f);
  EXPECT_EQ(role->getSpecialSpeed(), glm::vec2(2.0f, 2.0f));
  *a = glm::vec2(1.0f, 1.0f);  // the effect rewrites its cell each frame
  // The sum is formed when asked for: (1, 1) + (-1, 2) = (0, 3), with no call to tell the role
  // that a cell has changed.
  EXPECT_EQ(role->getSpecialSpeed(), glm::vec2(0.0f, 3.0f));

  // Removal is by identity: an equal-valued stranger cell is not on the stack.
  role->removeSpecialSpeed(std::make_shared<glm::vec2>(*b));
  EXPECT_EQ(role->m_specialSpeed.size(), 2u);
  role->removeSpecialSpeed(a);
  EXPECT_EQ(role->getSpecialSpeed(), glm::vec2(-1.0f, 2.0f));
  role->removeSpecialSpeed(b);
  EXPECT_FALSE(role->isInSpecialMoving());
  EXPECT_EQ(role->getSpecialSpeed(), glm::vec2(0.0f));
}

TEST_F(RoleBevTest, TargetsCloserThanOneUnitLeaveTheAttackDirection) {
  TestRole* role = makeRole();
  role->transform().setPosition(glm::vec3(2.0f, 1.0f, 0.0f));
  role->refreshTargetPos(glm::vec2(2.0f, 1.9f));  // 0.9 away
  role->refreshTargetPos(glm::vec2(2.6f, 1.6f));  // |d|² = 0.72
  // The recorded list is empty, so refreshAtkDir was not called at all for these near targets; the
  // direction is still the initial one.
  EXPECT_TRUE(role->m_dirs.empty());
  EXPECT_EQ(role->getAtkDir(), glm::vec2(1.0f, 0.0f));

  role->refreshTargetPos(glm::vec2(2.0f, 2.0f));  // exactly 1 away counts
  ASSERT_EQ(role->m_dirs.size(), 1u);
  EXPECT_EQ(role->getAtkDir(), glm::vec2(0.0f, 1.0f));

  // The offset is target minus position, (-1, -2) - (2, 1) = (-3, -3), and it is not brought to
  // length 1. Code reading the direction must not expect a unit vector.
  role->refreshTargetPos(glm::vec2(-1.0f, -2.0f));  // the raw offset is stored
  EXPECT_EQ(role->getAtkDir(), glm::vec2(-3.0f, -3.0f));
}

TEST_F(RoleBevTest, RefreshAtkDirTurnsTheActorAboutTheScreenAxis) {
  TestRole* role = makeRole();
  // The inputs have lengths 2, about 1.41 and 5, while the actor's right axis has length 1. So the
  // direction alone sets the turn, and z stays 0 because the turn is within the screen plane.
  for (const glm::vec2 dir : {glm::vec2(0.0f, 2.0f), glm::vec2(-1.0f, -1.0f), glm::vec2(3.0f, -4.0f)}) {
    role->refreshAtkDir(dir);
    const glm::vec3 right = role->transform().right();
    const glm::vec2 unit = dir / std::sqrt(dir.x * dir.x + dir.y * dir.y);
    EXPECT_NEAR(right.x, unit.x, 1e-5f);
    EXPECT_NEAR(right.y, unit.y, 1e-5f);
    EXPECT_NEAR(right.z, 0.0f, 1e-5f);
  }
  role->refreshAtkDir(glm::vec2(0.0f, 5.0f));
  // Straight up is a quarter turn from the default facing along +x. The tolerance is wider because
  // this value is in degrees.
  EXPECT_NEAR(role->transform().eulerAngles().z, 90.0f, 1e-3f);
}

TEST_F(RoleBevTest, HitsThroughIOnHitSubtractDamageAndKillExactlyWhenHpIsUsedUp) {
  struct Case {
    int damage;
    int hpAfter;
    bool dies;
  };
  // A hit of 31 on 30 HP leaves 0 and not -1, unlike addRoleAttrValue, which lets the current
  // value go negative. A hit of 29 leaves 1 and the actor lives, and one of 0 does nothing.
  for (const Case c : {Case{30, 0, true}, Case{31, 0, true}, Case{29, 1, false}, Case{0, 30, false}}) {
    TestRole* role = makeRole(30);
    // The hit goes in through the interface found on the object, the way a hitter that does not
    // know the concrete class would deliver it.
    IOnHit* target = role->gameObject().getComponent<IOnHit>();
    ASSERT_NE(target, nullptr);
    target->doDamage(HitValues(c.damage));
    EXPECT_EQ(role->getRoleAttrValue(Level::CURR, Attr::HP), c.hpAfter) << "damage " << c.damage;
    EXPECT_EQ(role->m_dieCalls, c.dies ? 1 : 0) << "damage " << c.damage;
    EXPECT_EQ(role->gameObject().getComponent<IRoleInfo>()->isAlive(), !c.dies) << "damage " << c.damage;
    EXPECT_EQ(role->getRoleAttrValue(Level::MAX, Attr::HP), 30);
  }
}

TEST_F(RoleBevTest, OnlyAKillByAHitRunsTheOnDieAction) {
  TestRole* byHit = makeRole(10);
  int hitActions = 0;
  byHit->m_onDieAction = [&] { ++hitActions; };
  auto dic = std::make_shared<HitValueDic>();
  dic->emplace(std::string(HitValues::c_keyHitPos), glm::vec2(4.0f, 5.0f));
  // Damage equal to the HP is enough to kill. The action runs during the call, so the counter can
  // be read at once.
  byHit->doDamage(HitValues(10, dic));
  EXPECT_EQ(hitActions, 1);
  EXPECT_TRUE(byHit->m_lastDieHadHit);
  EXPECT_EQ(byHit->getStateValue(), State::DEAD);

  // A dead actor at 0 HP does not die a second time (drops, splits) from later hits.
  byHit->doDamage(HitValues(3));
  EXPECT_EQ(byHit->m_dieCalls, 1);
  EXPECT_EQ(hitActions, 1);

  TestRole* killed = makeRole(10);
  int killActions = 0;
  killed->m_onDieAction = [&] { ++killActions; };
  // The kill reaches onDie with a null hit and the force flag passed on. The missing hit is what
  // keeps the action from running.
  killed->gameObject().getComponent<IOnHit>()->doKill(true);
  EXPECT_EQ(killActions, 0);
  EXPECT_EQ(killed->m_dieCalls, 1);
  EXPECT_FALSE(killed->m_lastDieHadHit);
  EXPECT_TRUE(killed->m_lastForceCrash);
  EXPECT_EQ(killed->getStateValue(), State::DEAD);
  EXPECT_EQ(killed->getRoleAttrValue(Level::CURR, Attr::HP), 10) << "a kill without a hit leaves HP alone";

  // Revived by a forced state, the actor can die again.
  byHit->setRoleState(State::IDLE, true);
  // HP was used up by the earlier hit and a forced state change alone does not refill it, so it is
  // set again before the next kill.
  byHit->roleData().initAttrValue(Attr::HP, 5);
  byHit->doDamage(HitValues(5));
  EXPECT_EQ(byHit->m_dieCalls, 2);
  EXPECT_EQ(hitActions, 2);
}

TEST(HitValues, ReadsTwoDimensionalValuesFromTheSharedDictionary) {
  // A hit made without a dictionary reads as having no values, so receivers have to test a value
  // before using it.
  EXPECT_FALSE(HitValues(5).hitPos());
  auto dic = std::make_shared<HitValueDic>();
  dic->emplace(std::string(HitValues::c_keyAtkDir), glm::vec2(0.0f, -2.0f));
  dic->emplace(std::string(HitValues::c_keyHitPos), 7);  // not a vector: reads as absent
  // The hit shares the dictionary and takes no copy. That is why the point written further down
  // becomes visible through this const object.
  const HitValues hit(3, dic);
  ASSERT_TRUE(hit.atkDir());
  EXPECT_EQ(*hit.atkDir(), glm::vec2(0.0f, -2.0f));
  EXPECT_FALSE(hit.hitPos());
  // The hitter may move the point between the hits that share its dictionary.
  (*dic)[std::string(HitValues::c_keyHitPos)] = glm::vec2(1.0f, 1.0f);
  ASSERT_TRUE(hit.hitPos());
  EXPECT_EQ(*hit.hitPos(), glm::vec2(1.0f, 1.0f));
}

TEST(HitValues, AHitterReplacesAHeldDictionaryByACopyAndReusesOneNobodyHolds) {
  std::shared_ptr<HitValueDic> kept;
  // The first call starts from an empty pointer and has to create the dictionary. The second finds
  // the hitter as its sole holder and returns the same one, so both values end up together.
  setHitValue(reusableHitDic(kept), HitValues::c_keyAtkDir, glm::vec2(1.0f, 0.0f));
  const HitValueDic* first = kept.get();
  setHitValue(reusableHitDic(kept), HitValues::c_keyHitPos, glm::vec2(2.0f, 0.0f));
  EXPECT_EQ(kept.get(), first) << "nobody else holds it: the same dictionary again";

  const HitValues held(1, kept);  // a receiver keeps the hit
  // Now the held hit is a second owner. The hitter's pointer moves to a copy before the new point
  // is written, so (9, 9) goes to the copy and the held hit still reads (2, 0).
  setHitValue(reusableHitDic(kept), HitValues::c_keyHitPos, glm::vec2(9.0f, 9.0f));
  EXPECT_NE(kept.get(), first);
  EXPECT_EQ(*held.hitPos(), glm::vec2(2.0f, 0.0f)) << "the held hit keeps its point";
  const HitValues next(1, kept);
  EXPECT_EQ(*next.hitPos(), glm::vec2(9.0f, 9.0f));
  ASSERT_TRUE(next.atkDir()) << "the copy keeps what the hitter set before";
  EXPECT_EQ(*next.atkDir(), glm::vec2(1.0f, 0.0f));
}

}  // namespace
}  // namespace cg::test
