#pragma once
// A burst of gun shots at a fixed interval after one cast. The burst runs to its end
// after the stiffness, at the gun's cool-down speed, but stops with the skill (a shooter
// killed mid-burst fires no more).

#include "combat/BurstShooter.h"
#include "combat/CommonSkill_GunShoot.h"

namespace cg {

class MobSkill_ContinuousShoot : public BurstShooter<CommonSkill_GunShoot> {
 protected:
  void onFrameTick(float deltaTime) override;
};

}  // namespace cg
