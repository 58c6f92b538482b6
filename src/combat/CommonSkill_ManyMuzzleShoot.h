#pragma once
// Fires one bullet from each muzzle listed on the actor's render object. Its timers stand
// still while it is idle.

#include "combat/SkillShowBase.h"

namespace cg::platform {
class AudioClip;
}

namespace cg {

class CommonSkill_ManyMuzzleShoot : public SkillShowBase {
 public:
  CommonSkill_ManyMuzzleShoot() { m_eSkillDesType = ESkillDesType::SHOOT; }
  void loadSkillData() override;
  CastRes castSkill() override;
  virtual void shoot();

  int m_bulletID = 0;
  const platform::AudioClip* m_shootAudio = nullptr;

 protected:
  void onFrameTick(float deltaTime) override;
};

}  // namespace cg
