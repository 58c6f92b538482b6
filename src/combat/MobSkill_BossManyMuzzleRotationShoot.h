#pragma once
// A boss burst of all-muzzle volleys while the boss spins.

#include "combat/MobSkill_BossBurstShoot.h"

namespace cg {

class MobSkill_BossManyMuzzleRotationShoot : public MobSkill_BossBurstShoot {
 protected:
  void turn(float deltaTime) override { rotateBy(deltaTime * static_cast<float>(m_rotationSpeed)); }
};

}  // namespace cg
