/*
 * Starts a run from the menu with skills that record casts instead of performing them. A skill
 * factory is installed before the run starts, so the spawned player receives CountingSkill
 * components that tests look up by id. Mobs are spawned through the game's own handler and then
 * held still. startRun() has to succeed before the skill and velocity helpers are used, as they
 * dereference the player.
 */
#include "PlayerFixture.h"

#include "actors/HandlerMob.h"
#include "actors/HandlerPlayer.h"
#include "actors/MobBev.h"
#include "actors/PlayerBev.h"
#include "actors/SkillBevSeam.h"
#include "config/MobConfig.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody2D.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "ui/UIMgr.h"

#include <vector>

namespace cg::test {

using platform::SceneObject;

IActiveSkill::CastRes CountingSkill::castSkill() {
  ++m_casts;
  auto it = s_results.find(m_skillId);
  return it == s_results.end() ? CastRes::SUCCESS : it->second;
}

void PlayerFixture::SetUp() {
  GameFixture::SetUp();
  // The results are static and would otherwise carry over from the previous test.
  CountingSkill::s_results.clear();
  installCountingSkills();
  buildScene();
  step();
}

void PlayerFixture::installCountingSkills() {
  setAddSkillBev([](SceneObject& obj, int skillId) -> IActiveSkill* {
    auto* skill = obj.addComponent<CountingSkill>();
    skill->m_skillId = skillId;
    return skill;
  });
}

void PlayerFixture::TearDown() {
  setAddSkillBev(nullptr);
  GameFixture::TearDown();
}

void PlayerFixture::startRun() {
  SceneObject* menu = UIMgr::Instance()->findUIObject(UIMgr::UI_NAME_START_SELECT);
  ASSERT_NE(menu, nullptr);
  SceneObject* start = menu->find("BtnStart");
  ASSERT_NE(start, nullptr);
  // Clicks the component directly, so no pointer position or hit test is involved.
  start->getComponent<platform::Button>()->click();
  step();
  ASSERT_NE(player(), nullptr);
}

PlayerBev* PlayerFixture::player() const { return HandlerPlayer::Instance()->getSelfPlayerBev(); }

CountingSkill* PlayerFixture::skill(int skillId) const {
  std::vector<CountingSkill*> skills;
  player()->gameObject().getComponents(skills);
  for (CountingSkill* s : skills) {
    if (s->m_skillId == skillId) return s;
  }
  return nullptr;
}

SceneObject* PlayerFixture::spawnMob(glm::vec2 pos) {
  const MobType* type = MobConfig::Instance().findMobType(101);
  EXPECT_NE(type, nullptr);
  SceneObject* mob = HandlerMob::Instance()->spawnMob(*type, pos);
  EXPECT_NE(mob, nullptr);
  if (!mob) return nullptr;
  if (SceneObject* ai = mob->getComponent<MobBev>()->m_aiGameObj.get()) ai->setActive(false);
  mob->transform().setPosition(glm::vec3(pos, 0.0f));
  // Clears any speed given at spawn, so the next step does not carry the mob off its place.
  if (auto* body = mob->getComponent<platform::RigidBody2D>()) body->setVelocity(glm::vec2(0.0f));
  // Passes the moved transform to physics now instead of waiting for a frame.
  platform::PhysicsWorld::current()->syncTransforms();
  return mob;
}

glm::vec2 PlayerFixture::playerVelocity() const { return player()->getComponent<platform::RigidBody2D>()->velocity(); }

}  // namespace cg::test
