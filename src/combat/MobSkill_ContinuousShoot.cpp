/*
 * Fires the burst from the frame tick, scaling time by getCDSpeed(): at 2, shots come twice as
 * fast.
 */
#include "combat/MobSkill_ContinuousShoot.h"

namespace cg {

void MobSkill_ContinuousShoot::onFrameTick(float deltaTime) {
  CommonSkill_GunShoot::onFrameTick(deltaTime);
  if (!m_burst.running()) return;
  if (!m_burst.advance(deltaTime * getCDSpeed())) return;
  shoot();
  if (!m_burst.running()) m_skillState = SkillState::SKILL_WAIT_CD;
}

}  // namespace cg
