#pragma once
// The base of the bosses' bursts: volleys from every muzzle at a fixed interval while
// the boss turns (its muzzles are children of the turning boss, so each volley leaves
// in new directions). The volleys left when the stiffness ends are dropped, and so are
// those of a skill that is reset.

#include "combat/BurstShooter.h"
#include "combat/CommonSkill_ManyMuzzleShoot.h"

namespace cg {

class MobSkill_BossBurstShoot : public BurstShooter<CommonSkill_ManyMuzzleShoot> {
 public:
  void loadSkillData() override;

  int m_rotationSpeed = 0;

 protected:
  void onFrameTick(float deltaTime) override;
  /// Turns the boss for one frame of the burst.
  virtual void turn(float deltaTime) = 0;
  /// Adds `degrees` to the boss's rotation about the screen axis.
  void rotateBy(float degrees);
};

}  // namespace cg
