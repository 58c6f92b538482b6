/*
 * Swings the boss by tracking an angle of its own, which decides when the direction flips.
 */
#include "combat/MobSkill_BossManyMuzzleSwingShoot.h"

#include "config/SkillConfig.h"
#include "config/ValueContainer.h"

namespace cg {

void MobSkill_BossManyMuzzleSwingShoot::loadSkillData() {
  MobSkill_BossBurstShoot::loadSkillData();
  if (m_skillType) m_maxAngle = m_skillType->getInt(ValueContainer::SkillKey_MaxAngle, true);
}

void MobSkill_BossManyMuzzleSwingShoot::turn(float deltaTime) {
  const float delta = deltaTime * static_cast<float>(m_rotationSpeed) * static_cast<float>(m_currDir);
  m_currAngle += delta;
  // Multiplying by the direction lets one test serve both ends: with a limit of 45 and direction
  // -1, an angle of -46 gives 46, becomes -45 and flips the direction.
  if (m_currAngle * static_cast<float>(m_currDir) >= static_cast<float>(m_maxAngle)) {
    m_currAngle = static_cast<float>(m_maxAngle * m_currDir);
    m_currDir = -m_currDir;
  }
  rotateBy(delta);
}

}  // namespace cg
