/*
 * Turns the death of the object it sits on into an area hit. onStart hooks boom to the owner's
 * death callback, while the collider is switched on by the battle start or a successful cast. boom
 * spawns the visual, collects what the blast circle overlaps, then sends each victim a hit with
 * its own direction and position.
 */
#include "combat/PlayerPropsSkill_BoomProps.h"

#include "actors/RoleBev.h"
#include "config/SkillConfig.h"
#include "config/ValueContainer.h"
#include "core/base/BattleState.h"
#include "fx/ResPool.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/SceneObject.h"

#include <glm/geometric.hpp>

#include <memory>

namespace cg {

void PlayerPropsSkill_BoomProps::loadSkillData() {
  if (!m_skillType) return;
  m_boomLayer = m_skillType->getInt(ValueContainer::SkillKey_CollideLayer, true);
  // A configured 250 gives a radius of 2.5.
  m_radius = static_cast<float>(m_skillType->getInt(ValueContainer::SkillKey_BoomDistance, true)) * 0.01f;
  m_boomEffectRes = m_skillType->getStr(ValueContainer::SkillKey_BoomEffectRes, true);
}

void PlayerPropsSkill_BoomProps::onStart() {
  SkillShowBase::onStart();
  if (RoleBev* owner = selfRoleBev()) {
    // The owner may keep the callback longer than this skill lives, so it holds a Ref and does
    // nothing once the skill is gone.
    const platform::Ref<PlayerPropsSkill_BoomProps> self(this);
    owner->m_onDieAction = [self] {
      if (PlayerPropsSkill_BoomProps* skill = self.get()) skill->boom();
    };
  }
}

SkillShowBase::CastRes PlayerPropsSkill_BoomProps::castSkill() {
  const CastRes r = checkCastCondition();
  if (r == CastRes::SUCCESS) setColliderEnabled(true);
  return r;
}

void PlayerPropsSkill_BoomProps::setColliderEnabled(bool enabled) {
  if (auto* collider = getComponent<platform::Collider2D>()) collider->setEnabled(enabled);
}

void PlayerPropsSkill_BoomProps::boom() {
  const glm::vec2 own(transform().position());
  const BattleState* battle = BattleState::Instance();
  if (ResPool* pool = ResPool::Instance(); pool && !m_boomEffectRes.empty()) {
    if (platform::SceneObject* fx = pool->createObj(m_boomEffectRes, battle ? battle->getMapGameObj() : nullptr)) {
      fx->transform().setPosition(glm::vec3(own, 0.0f));
    }
  }
  platform::PhysicsWorld* world = platform::PhysicsWorld::current();
  if (!world) return;
  m_listFound.clear();
  world->overlapCircle(own, m_radius, world->collisionMask(m_boomLayer), m_listFound);
  // Hits can destroy colliders; keep references to the victims before hitting any.
  std::vector<platform::Ref<platform::SceneObject>> victims;
  victims.reserve(m_listFound.size());
  for (platform::Collider2D* c : m_listFound) victims.emplace_back(&c->gameObject());
  m_listFound.clear();
  const platform::Ref<PlayerPropsSkill_BoomProps> self(this);
  for (const auto& ref : victims) {
    platform::SceneObject* victim = ref.get();
    if (!victim || victim == &gameObject()) continue;
    const glm::vec2 pos(victim->transform().position());
    const glm::vec2 d = pos - own;
    const float len = glm::length(d);
    // A victim at the mine's own position has no direction; the zero vector avoids dividing by
    // zero.
    const glm::vec2 u = len > 1e-6f ? d / len : glm::vec2(0.0f);
    auto dic = std::make_shared<HitValueDic>();
    setHitValue(*dic, HitValues::c_keyAtkDir, u);
    // The hit point lies one unit from the victim back towards the mine: a mine at (0, 0) and a
    // victim at (3, 4) give (2.4, 3.2).
    setHitValue(*dic, HitValues::c_keyHitPos, pos - u);
    doHitEffect(victim, std::move(dic));
    // A hit may destroy the mine itself, and the loop must not use it after that.
    if (!self) return;
  }
}

}  // namespace cg
