/*
 * Builds a small battle on the engine fixture and gives tests direct handles on its mobs, skills
 * and velocities. SetUp loads the configuration before it creates the handlers, then adds the
 * crystal and runs one step. Mobs are spawned through the mob handler, and their trees are
 * switched off afterwards. A test that wants scripted skills installs the skill hook before it
 * spawns, and TearDown removes the hook again.
 */
#include "MobFixture.h"

#include "actors/CrystalBev.h"
#include "actors/HandlerMob.h"
#include "actors/HandlerPlayerProps.h"
#include "actors/MobBev.h"
#include "actors/MobMoveBev.h"
#include "actors/SkillBevSeam.h"
#include "config/ConfigMgr.h"
#include "config/MobConfig.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/RigidBody2D.h"
#include "platform/resources/Resources.h"
#include "platform/scene/SceneObject.h"
#include "ui/HpHudMgr.h"

namespace cg::test {

using platform::SceneObject;

// Accepts a cast only in state NONE, so m_casts counts accepted casts. Nothing here leads back to
// NONE: that takes stop() or a test writing m_state.
TestSkill::CastRes TestSkill::castSkill() {
  if (m_state != SkillState::NONE) return CastRes::CD_NOT_REVICE;
  ++m_casts;
  m_state = m_bEndsAtOnce ? SkillState::SKILL_WAIT_CD : SkillState::SKILL_CAST;
  return CastRes::SUCCESS;
}

void MobFixture::SetUp() {
  GameEngineFixture::SetUp();
  platform::Resources::shared().addRoot(CG_TEST_SOURCE_DIR "/tests/actors/assets");
  ASSERT_TRUE(scene().createObject("ConfigMgr")->addComponent<ConfigMgr>()->loaded());
  m_handler = scene().createObject("HandlerMob")->addComponent<HandlerMob>();
  scene().createObject("HandlerPlayerProps")->addComponent<HandlerPlayerProps>();
  ASSERT_NE(HpHudMgr::Instance(), nullptr);  // the mob handler makes it
  SceneObject* crystal = scene().createObject("Crystal");
  crystal->setLayer(3);  // "Crystal"
  crystal->addComponent<platform::CircleCollider2D>()->setRadius(0.8f);
  m_crystal = crystal->addComponent<CrystalBev>();
  step();
}

void MobFixture::TearDown() {
  // The hook is not held by the fixture, so without this it would go on handing TestSkills to
  // later tests.
  setAddSkillBev(nullptr);
  GameEngineFixture::TearDown();
}

const MobType& MobFixture::mobType(int mobId) {
  const MobType* type = MobConfig::Instance().findMobType(mobId);
  EXPECT_NE(type, nullptr) << "mob " << mobId;
  return *type;
}

SceneObject* MobFixture::spawn(int mobId, glm::vec2 pos, bool withTree) {
  // One call can append a whole chain. With 2 mobs present and a chain of six, only indexes 2 to 7
  // lose their trees.
  const std::size_t before = m_handler->getAllMob().size();
  SceneObject* obj = m_handler->spawnMob(mobType(mobId), pos);
  EXPECT_NE(obj, nullptr);
  if (!withTree) {
    // Every member of a chain has a tree of its own.
    const auto& all = m_handler->getAllMob();
    for (std::size_t i = before; i < all.size(); ++i) {
      if (SceneObject* ai = mobOf(all[i].get()).m_aiGameObj.get()) ai->setActive(false);
    }
  }
  return obj;
}

MobBev& MobFixture::mobOf(SceneObject* obj) { return *obj->getComponent<MobBev>(); }
MobMoveBev& MobFixture::moveOf(SceneObject* obj) { return *obj->getComponent<MobMoveBev>(); }

void MobFixture::useTestSkills() {
  setAddSkillBev([](SceneObject& obj, int skillId) -> IActiveSkill* {
    auto* skill = obj.addComponent<TestSkill>();
    skill->m_skillId = skillId;
    return skill;
  });
}

std::vector<TestSkill*> MobFixture::skillsOf(SceneObject* obj) {
  std::vector<TestSkill*> out;
  const MobBev& mob = mobOf(obj);
  // The entry is null for a skill that is not a TestSkill.
  for (std::size_t i = 0; i < mob.activeSkillCount(); ++i) out.push_back(dynamic_cast<TestSkill*>(mob.activeSkill(i)));
  return out;
}

glm::vec2 MobFixture::velocityOf(SceneObject* obj) const {
  return obj->getComponent<platform::RigidBody2D>()->velocity();
}

}  // namespace cg::test
