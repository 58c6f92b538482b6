/*
 * Tops up the pool's active list for one bullet resource, firing through a skill component placed
 * on an object in the scene.
 */
#include "BulletStorm.h"

#include "combat/CommonSkill_AddBuffToSelf.h"
#include "fx/ResPool.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

#include <cmath>
#include <numbers>

namespace cg::bench {

BulletStorm::BulletStorm(platform::Scene& scene, ResPool& pool, std::size_t target, float halfExtent)
    : m_pool(pool), m_target(target), m_halfExtent(halfExtent) {
  platform::SceneObject* shooter = scene.createObject("BulletStormShooter");
  m_skillType.m_id = 1;
  m_skill = shooter->addComponent<CommonSkill_AddBuffToSelf>();
  // Passes a member's address, so this object must outlive the skill's use of it.
  m_skill->setSkillType(&m_skillType);
  m_bulletType.m_bulletRes = "Bullets/PlayerBolt";
  m_bulletType.m_layer = 13;
  m_bulletType.m_speed = 18.0f;
  m_bulletType.m_maxFlyTime = 1.5f;
  m_bulletType.m_boomEffectRes = {"Effect/HitSparkCyan"};
}

void BulletStorm::refill() {
  // The count is read once: with a target of 1000 and 940 active, 60 shots are fired; at or above
  // the target, none.
  for (std::size_t n = inFlight(); n < m_target; ++n) {
    const float a = m_rng.range(0.0f, 2.0f * std::numbers::pi_v<float>);
    const glm::vec2 from(m_rng.range(-m_halfExtent, m_halfExtent), m_rng.range(-m_halfExtent, m_halfExtent));
    m_skill->createBulletOfType(m_bulletType, from, {std::cos(a), std::sin(a)}, 1.0f, 0, nullptr);
  }
}

std::size_t BulletStorm::inFlight() const {
  const ResPool::GBPoolInfo* info = m_pool.findPoolInfo(m_bulletType.m_bulletRes);
  // No pool entry yet counts as zero, so refill() fires the full target.
  return info ? info->m_listActive.size() : 0;
}

}  // namespace cg::bench
