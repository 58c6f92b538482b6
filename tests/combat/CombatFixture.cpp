/*
 * Builds the world the combat tests run in: engine, shipped configuration, object pool and default
 * seams, then actors, walls and records on request. SetUp must run before any maker, since they
 * use the scene and the physics layers it brings up. Records live in the fixture, so skills and
 * bullets can point at them for the length of a test.
 */
#include "CombatFixture.h"

#include "combat/BuffEffectCtrl.h"
#include "combat/NormalBulletBehaviour.h"
#include "combat/SkillControlEffectCtrl.h"
#include "config/ConfigMgr.h"
#include "fx/ResMarkInfo.h"
#include "fx/ResPool.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

#include <gtest/gtest.h>

namespace cg::test {

void CombatFixture::SetUp() {
  GameEngineFixture::SetUp();
  engine().clock().setFixedDeltaTime(kFrame);
  scene().createObject("ConfigMgr")->addComponent<ConfigMgr>();
  ASSERT_NE(SkillConfig::Instance().findSkillType(101), nullptr) << "shipped configuration did not load";
  m_pool = ResPool::Instance();
  // A pool that already exists is reused; a new one is made only when there is none.
  if (!m_pool) m_pool = scene().createObject("Pools")->addComponent<ResPool>();
  // The seams are shared, so they go back to defaults before and after a test; a hook set by one,
  // such as a movement direction, cannot reach the next.
  CombatSeams::shared() = CombatSeams{};
  CombatSeams::shared().battleRunning = [] { return true; };
}

void CombatFixture::TearDown() {
  CombatSeams::shared() = CombatSeams{};
  GameEngineFixture::TearDown();
}

TestRole* CombatFixture::makeActor(const std::string& name, glm::vec2 pos, std::string_view layer, int hpValue,
                                   float radius) {
  platform::SceneObject* obj = scene().createObject(name);
  obj->setLayer(platform::PhysicsWorld::current()->layer(layer));
  obj->transform().setPosition(glm::vec3(pos, 0.0f));
  // The controllers and the collider go on before the role, so they are present when it is added.
  obj->addComponent<SkillControlEffectCtrl>();
  obj->addComponent<BuffEffectCtrl>();
  obj->addComponent<platform::CircleCollider2D>()->setRadius(radius);
  auto* role = obj->addComponent<TestRole>();
  setAttr(*role, RoleBev::AttrType::HP, hpValue);
  // TestRole counts as alive by its state, not its HP, so the state is set explicitly.
  role->setRoleState(RoleBev::NormalStateType::IDLE, true);
  return role;
}

platform::SceneObject* CombatFixture::makeWall(glm::vec2 pos, glm::vec2 size) {
  platform::SceneObject* obj = scene().createObject("Wall");
  obj->setLayer(platform::PhysicsWorld::current()->layer("Wall"));
  obj->transform().setPosition(glm::vec3(pos, 0.0f));
  obj->addComponent<platform::BoxCollider2D>()->setSize(size);
  return obj;
}

SkillType& CombatFixture::makeSkill(int castType, std::initializer_list<int> effects,
                                    std::initializer_list<const char*> values, float stiff, float cd, int costMp) {
  // A deque keeps references to its elements valid while it grows at the end, so records handed
  // out earlier survive later calls.
  SkillType& s = m_skills.emplace_back();
  s.m_id = m_nextId++;
  s.m_castType = castType;
  s.m_arrayEffects.assign(effects.begin(), effects.end());
  for (const char* v : values) s.pushValue(v);
  s.m_stiff = stiff;
  s.m_cd = cd;
  s.m_costMP = costMp;
  return s;
}

BulletType& CombatFixture::makeBullet(float speed, float maxFlyTime, int rangeHitRadius, int layer, std::string res) {
  BulletType& b = m_bullets.emplace_back();
  // Skills and bullets draw from one counter, so no two records of a test share an id.
  b.m_id = m_nextId++;
  b.m_bulletRes = std::move(res);
  b.m_layer = layer;
  b.m_speed = speed;
  b.m_maxFlyTime = maxFlyTime;
  b.m_rangeHitRadius = rangeHitRadius;
  return b;
}

// Returns a separate list, so a caller can give bullets back to the pool while looping over it. An
// unknown path yields an empty list.
std::vector<NormalBulletBehaviour*> CombatFixture::flying(const std::string& path) const {
  std::vector<NormalBulletBehaviour*> out;
  const ResPool::GBPoolInfo* info = m_pool->findPoolInfo(path);
  if (!info) return out;
  for (platform::SceneObject* obj : info->m_listActive.objects()) {
    if (auto* b = obj->getComponent<NormalBulletBehaviour>(); b && b->isFlying()) out.push_back(b);
  }
  return out;
}

}  // namespace cg::test
