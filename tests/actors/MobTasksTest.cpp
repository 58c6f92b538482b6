/*
 * Checks the behaviour-tree tasks of mobs and props by running each one as the only node of a tree
 * built from text. A single answer comes from a fresh tree that is ticked once and dropped; a test
 * that follows a task from Running to Success keeps its tree and ticks it again. Between ticks the
 * tests change skill states or positions by hand, and run engine steps where the mob's movement
 * has to notice the change.
 */
#include "MobFixture.h"
#include "actors/CrystalBev.h"
#include "actors/FollowMobBev.h"
#include "actors/HandlerMob.h"
#include "actors/MobBev.h"
#include "actors/MobMoveBev.h"
#include "actors/PlayerPropBev.h"
#include "config/PlayerPropsConfig.h"
#include "platform/behaviour/TaskRegistry.h"
#include "platform/behaviour/TreeInstance.h"
#include "platform/behaviour/TreeLibrary.h"
#include "platform/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace cg::test {
namespace {

using platform::SceneObject;
using platform::TaskStatus;
using platform::TreeInstance;
using State = MobMoveBev::MoveToState;
using SkillState = IActiveSkill::SkillState;

/// Runs one task as the whole tree, with its actor in the tree variable.
class MobTasksTest : public MobFixture {
 protected:
  // The task argument is a task name, optionally followed by a space and XML attributes, which are
  // pasted in unchanged after the actor field. The result is null, with a failed expectation, when
  // the text does not load.
  std::unique_ptr<TreeInstance> tree(const std::string& task, SceneObject* actor, bool prop = false) {
    const std::string var = prop ? "PlayerPropsGameObj" : "MobGameObj";
    const std::string field = prop ? "m_propsGameObj" : "m_mobGameObj";
    const std::string name = task.substr(0, task.find(' '));
    // The rest keeps its leading space, which separates the attributes from whatever is written
    // before them.
    const std::string rest = task.find(' ') == std::string::npos ? "" : task.substr(task.find(' '));
    // The player check reads no actor.
    const std::string input = name == "MobTask_HasAlivePlayer" ? "" : " " + field + "=\"$" + var + "\"";
    // The variable has to be declared here for setVariable to fill it below; the dollar sign in
    // the input makes the task's field refer to it.
    const std::string xml = "<BehaviorTree><Variables><Variable name=\"" + var + "\" type=\"Object\"/></Variables><" +
                            name + input + rest + "/></BehaviorTree>";
    std::string error;
    auto asset = platform::TreeLibrary::shared().loadFromText(xml, task, &error);
    EXPECT_NE(asset, nullptr) << error;
    if (!asset) return nullptr;
    auto instance = std::make_unique<TreeInstance>(asset);
    std::string setError;
    // A null actor is bound like any other, which is how the tests ask a task about a missing
    // object.
    EXPECT_TRUE(instance->setVariable(var, platform::Ref<SceneObject>(actor), setError)) << setError;
    return instance;
  }
  // Inactive is returned when the tree fails to load, so a caller expecting Success or Failure
  // cannot pass by accident.
  TaskStatus once(const std::string& task, SceneObject* actor, bool prop = false) {
    auto t = tree(task, actor, prop);
    return t ? t->tick(1.0f / 60.0f) : TaskStatus::Inactive;
  }
  PlayerPropBev* makeProp(glm::vec2 pos, int aiRangeSqr) {
    m_propsType.m_aiRangeSqr = aiRangeSqr;
    SceneObject* obj = scene().createObject("Prop");
    obj->transform().setPosition(glm::vec3(pos, 0.0f));
    auto* prop = obj->addComponent<PlayerPropBev>();
    // The prop points at the fixture's own member, not a copy, so a later makeProp with another
    // range changes earlier props too.
    prop->m_playerPropsType = &m_propsType;
    return prop;
  }
  PlayerPropsType m_propsType;
};

TEST_F(MobTasksTest, EveryTaskIsRegistered) {
  for (const char* name :
       {"MobTask_FollowMobHasLast", "MobTask_HasActiveSkillCoolingComplete", "MobTask_HasAlivePlayer",
        "MobTask_IsDirectAtkCrystal", "MobTask_IsInRoleState", "MobTask_IsInSpecialControlled",
        "PlayerPropsTask_CheckMob", "PlayerPropsTask_HasSkillCollingComplete", "PlayerPropsTask_IsInRoleState",
        "MobTask_BossRefreshDir", "MobTask_DoActiveSkill", "MobTask_DoStroll", "MobTask_FollowMobFollowLast",
        "MobTask_MoveToPlayer", "PlayerPropsTask_DoActiveSkill"}) {
    EXPECT_NE(platform::TaskRegistry::shared().find(name), nullptr) << name;
  }
}

TEST_F(MobTasksTest, ConditionsAnswerFromTheMob) {
  SceneObject* mob = spawn(101, {5.0f, 0.0f});
  SceneObject* exploder = spawn(501, {-5.0f, 0.0f});
  struct Case {
    std::string task;
    SceneObject* actor;
    TaskStatus expected;
  };
  // The special-control check reads the opposite of its name: a free mob gives Success, and the
  // frozen one further down gives Failure. The role-state list matches when one of its entries
  // fits, so an empty list matches nothing.
  const Case cases[] = {
      {"MobTask_IsInSpecialControlled", mob, TaskStatus::Success},
      {"MobTask_IsInSpecialControlled", nullptr, TaskStatus::Failure},
      {"MobTask_IsInRoleState listStateType=\"101, 102\"", mob, TaskStatus::Success},
      {"MobTask_IsInRoleState listStateType=\"103\"", mob, TaskStatus::Failure},
      {"MobTask_IsInRoleState listStateType=\"\"", mob, TaskStatus::Failure},
      {"MobTask_IsInRoleState listStateType=\"102\"", nullptr, TaskStatus::Failure},
      {"MobTask_IsDirectAtkCrystal", exploder, TaskStatus::Success},
      {"MobTask_IsDirectAtkCrystal", mob, TaskStatus::Failure},
      {"MobTask_HasActiveSkillCoolingComplete", mob, TaskStatus::Success},  // its contact skill
      {"MobTask_HasActiveSkillCoolingComplete", nullptr, TaskStatus::Failure},
      {"MobTask_FollowMobHasLast", mob, TaskStatus::Failure},
      {"MobTask_HasAlivePlayer", nullptr, TaskStatus::Failure},
  };
  for (const Case& c : cases) EXPECT_EQ(once(c.task, c.actor), c.expected) << c.task;

  // Freezing and killing come after the table because they change the mob its rows rely on. State
  // 103 fails in the table and succeeds once the mob is killed.
  mobOf(mob).addSpecialStateValue(RoleData::SpecialStateType::FROZEN);
  EXPECT_EQ(once("MobTask_IsInSpecialControlled", mob), TaskStatus::Failure);
  mobOf(mob).doKill(false);
  EXPECT_EQ(once("MobTask_IsInRoleState listStateType=\"103\"", mob), TaskStatus::Success);
}

TEST_F(MobTasksTest, SkillTasksFollowTheSkillStates) {
  useTestSkills();
  SceneObject* mob = spawn(601, {5.0f, 0.0f});
  std::vector<TestSkill*> skills = skillsOf(mob);
  ASSERT_EQ(skills.size(), 2u);
  // The distances differ so that the choice shows: with both skills ready, getMaxSkillDistance
  // gives 30 and not 80, despite its name.
  skills[0]->m_distance = 80.0f;
  skills[1]->m_distance = 30.0f;
  EXPECT_FLOAT_EQ(mobOf(mob).getMaxSkillDistance(), 30.0f);
  EXPECT_EQ(once("MobTask_HasActiveSkillCoolingComplete", mob), TaskStatus::Success);

  // The first idle skill is cast and the task runs until its cast is over.
  auto cast = tree("MobTask_DoActiveSkill", mob);
  EXPECT_EQ(cast->tick(0.016f), TaskStatus::Running);
  EXPECT_EQ(skills[0]->m_casts, 1);
  EXPECT_EQ(skills[1]->m_casts, 0);
  // While it casts, nothing else starts, even though the second skill is ready.
  EXPECT_EQ(once("MobTask_DoActiveSkill", mob), TaskStatus::Failure);
  // The refused attempt came from a second tree on the same mob, so the refusal follows from the
  // mob's skills and not from the first tree being busy.
  EXPECT_EQ(skills[1]->m_casts, 0);
  EXPECT_FLOAT_EQ(mobOf(mob).getMaxSkillDistance(), 30.0f);
  // A TestSkill never leaves SKILL_CAST by itself. Moving it to cooldown instead of NONE also
  // keeps it from being picked again, so the next cast falls to the second skill.
  skills[0]->m_state = SkillState::SKILL_WAIT_CD;
  EXPECT_EQ(cast->tick(0.016f), TaskStatus::Success);

  // A cast that is over within the call reports Success at once.
  skills[1]->m_bEndsAtOnce = true;
  EXPECT_EQ(once("MobTask_DoActiveSkill", mob), TaskStatus::Success);
  EXPECT_EQ(skills[1]->m_casts, 1);
  // Only cooling skills: the approach range falls back to 64, and nothing is cast.
  EXPECT_FLOAT_EQ(mobOf(mob).getMaxSkillDistance(), 64.0f);
  EXPECT_EQ(once("MobTask_HasActiveSkillCoolingComplete", mob), TaskStatus::Failure);
  EXPECT_EQ(once("MobTask_DoActiveSkill", mob), TaskStatus::Failure);
}

TEST_F(MobTasksTest, MoveToPlayerRunsUntilArrival) {
  useTestSkills();
  SceneObject* mob = spawn(101, {10.0f, 0.0f});
  // A ready TestSkill reports a distance of 10, so all of them must be cooling for the fallback
  // range to apply.
  for (TestSkill* s : skillsOf(mob)) s->m_state = SkillState::SKILL_WAIT_CD;
  // No ready skill: the approach range is 64, so a mob 10 units away has arrived at once.
  auto far = tree("MobTask_MoveToPlayer", mob);
  // The first tick only gives the order. Arrival is found by the mob's movement during the step,
  // so the task is Running even though the mob is already in range.
  EXPECT_EQ(far->tick(0.016f), TaskStatus::Running);
  step();
  EXPECT_EQ(moveOf(mob).getMoveToState(), State::NONE);
  EXPECT_EQ(far->tick(0.016f), TaskStatus::Success);

  auto near = tree("MobTask_MoveToPlayer m_bUseMaxSkillDistance=\"false\" m_range=\"1.5\"", mob);
  EXPECT_EQ(near->tick(0.016f), TaskStatus::Running);
  // These trees belong to the test and are not ticked by the step, so the mob walks on under the
  // order from the first tick. Five frames are too few to cover the distance from 10 to 1.5.
  step(5);
  EXPECT_EQ(near->tick(0.016f), TaskStatus::Running);
  mob->transform().setPosition(glm::vec3(1.5f, 0.0f, 0.0f));
  // The step has to come between the move and the tick, because the movement must see the new
  // distance before the task can report arrival.
  step();
  EXPECT_EQ(near->tick(0.016f), TaskStatus::Success);
}

TEST_F(MobTasksTest, StrollStartsOnlyWhenTheMobMayStroll) {
  SceneObject* mob = spawn(201, {10.0f, 0.0f});
  // Success comes on the first tick while the mob goes on strolling: the task starts a stroll and
  // does not wait for its end.
  EXPECT_EQ(once("MobTask_DoStroll", mob), TaskStatus::Success);
  EXPECT_EQ(moveOf(mob).getMoveToState(), State::STROLL);
  // The chase order makes STROLL the last state, and a mob does not start a stroll right after
  // strolling.
  moveOf(mob).moveToPlayer(1.0f);
  EXPECT_EQ(once("MobTask_DoStroll", mob), TaskStatus::Failure);
  SceneObject* boss = spawn(1001, {3.0f, 3.0f});
  // The boss has no movement component, so there is nothing that could stroll.
  EXPECT_EQ(once("MobTask_DoStroll", boss), TaskStatus::Failure);
}

TEST_F(MobTasksTest, FollowLastRunsWhileTheFollowerMoves) {
  spawn(701, {8.0f, 0.0f});
  // This is a reference to the handler's live list. The loop below ends only because doKill takes
  // the mob out of it at once, and killing from the back leaves indexes 0 and 1 in place.
  const auto& all = m_handler->getAllMob();
  SceneObject* second = all[1].get();
  // The rest of the chain would jostle the two on their spawn point.
  while (all.size() > 2) mobOf(all.back().get()).doKill(false);
  second->transform().setPosition(glm::vec3(8.0f, 4.0f, 0.0f));
  EXPECT_EQ(once("MobTask_FollowMobHasLast", second), TaskStatus::Success);
  auto follow = tree("MobTask_FollowMobFollowLast m_range=\"1.0\"", second);
  EXPECT_EQ(follow->tick(0.016f), TaskStatus::Running);
  // The range attribute must reach the movement order unchanged, with the mob ahead as its target
  // and following forced.
  EXPECT_FLOAT_EQ(moveOf(second).needMoveToTargetRange(), 1.0f);
  EXPECT_EQ(moveOf(second).TargetGameObj(), all[0].get());
  EXPECT_TRUE(moveOf(second).isForceFollow());
  // With the mob ahead put at y 0 the gap is 0.8, inside the range of 1.0, so the step ends the
  // follow.
  second->transform().setPosition(glm::vec3(8.0f, 0.8f, 0.0f));
  all[0]->transform().setPosition(glm::vec3(8.0f, 0.0f, 0.0f));
  step();
  EXPECT_EQ(follow->tick(0.016f), TaskStatus::Success);
}

TEST_F(MobTasksTest, BossTurnsToTheCrystalWithoutAPlayer) {
  SceneObject* boss = spawn(1001, {5.0f, 0.0f});
  // Without a movement component nothing else turns the boss here, so the target, direction and
  // rotation checked below come from the task.
  EXPECT_EQ(mobOf(boss).mobMoveBev(), nullptr);
  EXPECT_EQ(once("MobTask_BossRefreshDir", boss), TaskStatus::Success);
  EXPECT_EQ(mobOf(boss).TempBossTargetGB(), &m_crystal->gameObject());
  EXPECT_EQ(mobOf(boss).getTargetGameObj(), &m_crystal->gameObject());
  // The direction is the whole offset from x 5 to the origin, not a unit vector.
  EXPECT_NEAR(mobOf(boss).getAtkDir().x, -5.0f, 1e-4f);
  EXPECT_NEAR(boss->transform().eulerAngles().z, 180.0f, 0.5f);
}

TEST_F(MobTasksTest, PropChecksForAMobStrictlyInsideItsRange) {
  // The range is given squared: 25 means a radius of 5.
  PlayerPropBev* prop = makeProp({0.0f, 4.0f}, 25);
  EXPECT_EQ(once("PlayerPropsTask_CheckMob", &prop->gameObject(), true), TaskStatus::Failure);  // no mob
  SceneObject* mob = spawn(101, {5.0f, 4.0f});
  EXPECT_EQ(once("PlayerPropsTask_CheckMob", &prop->gameObject(), true), TaskStatus::Failure);  // exactly 5
  // Now 4.9 squared is 24.01, below 25, while the earlier distance of 5 gave exactly 25 and
  // failed.
  mob->transform().setPosition(glm::vec3(4.9f, 4.0f, 0.0f));
  step();
  EXPECT_EQ(once("PlayerPropsTask_CheckMob", &prop->gameObject(), true), TaskStatus::Success);
  EXPECT_EQ(prop->getTargetGameObj(), mob);
  // Prop art faces up: aiming right is a turn of -90 degrees.
  EXPECT_NEAR(prop->transform().eulerAngles().z, 270.0f, 0.5f);
  EXPECT_EQ(once("PlayerPropsTask_CheckMob", nullptr, true), TaskStatus::Failure);
}

TEST_F(MobTasksTest, PropSkillTasks) {
  PlayerPropBev* prop = makeProp({0.0f, 4.0f}, 25);
  SceneObject* obj = &prop->gameObject();
  // A prop without a skill makes both skill tasks fail, so they must cope with having none set.
  EXPECT_EQ(once("PlayerPropsTask_HasSkillCollingComplete", obj, true), TaskStatus::Failure);
  EXPECT_EQ(once("PlayerPropsTask_DoActiveSkill", obj, true), TaskStatus::Failure);
  EXPECT_EQ(once("PlayerPropsTask_IsInRoleState listStateType=\"102\"", obj, true), TaskStatus::Success);
  auto* skill = obj->addComponent<TestSkill>();
  prop->setSkill(skill);
  EXPECT_EQ(once("PlayerPropsTask_HasSkillCollingComplete", obj, true), TaskStatus::Success);
  auto cast = tree("PlayerPropsTask_DoActiveSkill", obj, true);
  EXPECT_EQ(cast->tick(0.016f), TaskStatus::Running);
  EXPECT_EQ(skill->m_casts, 1);
  EXPECT_EQ(once("PlayerPropsTask_HasSkillCollingComplete", obj, true), TaskStatus::Failure);
  // The skill goes straight back to NONE here, without a cooldown, and the task still succeeds:
  // what it waits for is the end of the cast state.
  skill->m_state = SkillState::NONE;
  EXPECT_EQ(cast->tick(0.016f), TaskStatus::Success);
}

TEST_F(MobTasksTest, ShippedTreesLoad) {
  // Loading is all that is checked; no tree is bound to an actor or ticked.
  for (const char* path : {"Mobs/Chaser", "Mobs/Stroller", "Mobs/Chain", "Mobs/Boss"}) {
    EXPECT_NE(platform::TreeLibrary::shared().load(path), nullptr) << path;
  }
}

}  // namespace
}  // namespace cg::test
