#pragma once
// The blade mob's attack: for its stiffness time the blade spins faster and cuts whatever
// touches it, each target at most once per interval.

#include "combat/MobSkillTargets.h"
#include "combat/SkillShowBase.h"
#include "combat/TouchHitTimes.h"

namespace cg {

class MobSkill_DaoPian : public SkillShowBase {
 public:
  void loadSkillData() override;
  CastRes castSkill() override;
  float getSkillDistance() const override { return m_radius; }

  float m_radius = 2.0f;
  platform::LayerMask m_collisionlayer = 0;
  float m_hitIntervalTime = 0.0f;

 protected:
  void onFrameTick(float deltaTime) override;
  /// Where the cutting circle sits: the mob itself.
  virtual glm::vec2 collisionCentre() const;
  /// The cast began or its stiffness ran out (the blade spins faster meanwhile).
  virtual void onCastBegin();
  virtual void onCastEnd();
  /// Runs with every collision check while casting.
  virtual void onCollisionCheck() {}

  TouchHitTimes m_dicHitTime;
  /// The hits' dictionary, kept from hit to hit (reusableHitDic).
  std::shared_ptr<HitValueDic> m_dicHitValue;

 private:
  void collisionCheck();
  MobSkillTargets m_targets;
};

}  // namespace cg
