#pragma once
// Contact damage around the mob's body: once cast, from the end of its stiffness until
// its cool-down runs out, whatever touches the circle around the mob is hit at once and
// again every interval while it stays in touch.

#include "combat/MobSkillTargets.h"
#include "combat/SkillShowBase.h"
#include "combat/TouchHitTimes.h"

namespace cg {

class MobSkill_SelfRoundCollision : public SkillShowBase {
 public:
  void loadSkillData() override;
  CastRes castSkill() override;
  void reset() override;
  float getSkillDistance() const override { return m_collideRange; }

  float m_collideRange = 1.0f;
  /// Seconds between two hits on one target that stays in touch.
  float m_Interval = 0.5f;
  int m_collideLayer = 13;
  /// The layers the contact meets, read from the layer matrix when the skill loads.
  platform::LayerMask m_collideMask = 0;

 protected:
  void onFrameTick(float deltaTime) override;

 private:
  void contactCheck();
  TouchHitTimes m_collideTargetDic;
  /// The hits' dictionary, kept from hit to hit (reusableHitDic).
  std::shared_ptr<HitValueDic> m_dicHitValue;
  MobSkillTargets m_targets;
};

}  // namespace cg
