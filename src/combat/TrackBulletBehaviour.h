#pragma once
// A homing bullet: after 0.3 s of flight it turns toward its target at the bullet type's
// turn rate (ignoring errors of 1° or less), and picks one new target when its first dies.

#include "combat/NormalBulletBehaviour.h"

namespace cg {

class RoleBev;

class TrackBulletBehaviour : public NormalBulletBehaviour {
 public:
  void initFly() override;
  void onReset() override {
    NormalBulletBehaviour::onReset();
    m_findNew = true;
  }

 protected:
  void onPhysicsTick(float step) override;

  glm::vec2 m_tempDir{0.0f};
  platform::Ref<RoleBev> m_targetRoleBev;
  bool m_findNew = true;

 private:
  /// Steers; false when the re-targeting found nothing (the bullet does not move this tick).
  bool steer(float step);
};

}  // namespace cg
