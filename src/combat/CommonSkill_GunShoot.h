#pragma once
// The gun: one bullet with a random deviation, or a spread, from the muzzle; recoil,
// muzzle flash and shot sound. The usual main weapon, also used by mobs.

#include "combat/SkillShowBase.h"

namespace cg::platform {
class AudioClip;
}

namespace cg {

struct BulletType;

class CommonSkill_GunShoot : public SkillShowBase {
 public:
  CommonSkill_GunShoot() { m_eSkillDesType = ESkillDesType::SHOOT; }
  void loadSkillData() override;
  CastRes castSkill() override;
  /// Fires the bullets of one shot.
  virtual void shoot();

  int m_bulletID = 0;
  int m_bulletNum = 1;
  int m_bulletIntervalAngle = 10;
  int m_angleDeviation = 0;
  int m_recoilForce = 0;
  const platform::AudioClip* m_shootAudio = nullptr;
  platform::Ref<platform::SceneObject> m_gunMuzzleObj;
  platform::Ref<platform::SceneObject> m_gunMuzzleEffectObj;

 protected:
  void onStart() override;
  void fireAt(float angleDeg, float speedAddition, int reboundAddition);
  void onDestroy() override;

 private:
  /// A mob's gun claims, when the mob is made, as many pooled bolts as it can have in
  /// flight, so that a battle's shooting does not grow the pool mid-battle; the claim is
  /// withdrawn with the skill (a mob set up again makes its skills anew).
  void reserveBolts();

  const BulletType* m_reservedBullet = nullptr;
  std::size_t m_reservedBolts = 0;
};

/// The gun that fires from the actor's centre.
class PlayerSkill_Ice : public CommonSkill_GunShoot {
 protected:
  void onStart() override;
};

}  // namespace cg
