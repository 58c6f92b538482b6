#pragma once
// A boss burst of all-muzzle volleys while the boss swings back and forth, between
// −max_angle and +max_angle around where it faced at its first cast (first toward +).

#include "combat/MobSkill_BossBurstShoot.h"

namespace cg {

class MobSkill_BossManyMuzzleSwingShoot : public MobSkill_BossBurstShoot {
 public:
  void loadSkillData() override;
  float currAngle() const { return m_currAngle; }

  int m_maxAngle = 0;
  int m_currDir = 1;
  float m_currAngle = 0.0f;

 protected:
  void turn(float deltaTime) override;
};

}  // namespace cg
