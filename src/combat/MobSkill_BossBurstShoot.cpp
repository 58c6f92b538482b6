/*
 * Runs a boss's burst frame by frame: the cast state turns and fires, the cool-down state only
 * waits, and the idle state skips even the timers.
 */
#include "combat/MobSkill_BossBurstShoot.h"

#include "platform/scene/Transform.h"

namespace cg {

void MobSkill_BossBurstShoot::loadSkillData() {
  BurstShooter::loadSkillData();
  if (m_skillType) m_rotationSpeed = m_skillType->getInt(ValueContainer::SkillKey_RotationSpeed, true);
}

void MobSkill_BossBurstShoot::rotateBy(float degrees) {
  glm::vec3 e = transform().eulerAngles();
  e.z += degrees;
  transform().setEulerAngles(e);
}

void MobSkill_BossBurstShoot::onFrameTick(float deltaTime) {
  if (m_skillState == SkillState::NONE) return;
  updateTimers(deltaTime);
  if (m_skillState == SkillState::SKILL_WAIT_CD) {
    if (m_cdWaitTime <= 0.0f) m_skillState = SkillState::NONE;
    return;
  }
  if (m_skillState != SkillState::SKILL_CAST) return;
  if (m_burst.running()) {
    // Turning comes first, so a volley due in this frame leaves in the new directions.
    turn(deltaTime);
    if (m_burst.advance(deltaTime)) shoot();
  }
  if (m_stiffWaitTime <= 0.0f) {
    m_skillState = SkillState::SKILL_WAIT_CD;
    m_burst.stop();
  }
}

}  // namespace cg
