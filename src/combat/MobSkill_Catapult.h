#pragma once
// The dasher's attack: the mob squashes along its facing (the wind-up the player can
// read), then stretches and dashes at its target; the first thing it touches during the
// dash is hit and stops it. A dash the mob's control effects refuse (an immune mob) is
// treated as over at once.

#include "combat/MobSkillTargets.h"
#include "combat/SkillShowBase.h"

#include <memory>

namespace cg {

class MobMoveBev;
class SkillControlEffect_Repel;

class MobSkill_Catapult : public SkillShowBase {
 public:
  /// How fast the dash slows, in units per second per second.
  static constexpr int c_dashCutSpeed = 15;

  void loadSkillData() override;
  CastRes castSkill() override;
  void reset() override;
  float getSkillDistance() const override { return 8.0f; }
  bool isDashing() const { return m_skillControlEffectAction != nullptr; }
  float squashScale() const { return m_scale; }

  float m_radius = 0.5f;
  platform::LayerMask m_collisionlayer = 0;
  int m_catapultSpeed = 8;
  platform::Ref<MobMoveBev> m_mobMoveBev;
  std::shared_ptr<HitValueDic> m_dicHitValue = std::make_shared<HitValueDic>();
  float m_scale = 1.0f;
  bool m_bRevice = false;

 protected:
  void onStart() override;
  void onFrameTick(float deltaTime) override;

 private:
  void squash(float deltaTime);
  void launch();
  void growBack(float deltaTime);
  void dashContactCheck();
  void setScaleX(float x);

  /// The running dash, held by the mob's control-effect controller; cleared by its stop action.
  SkillControlEffect_Repel* m_skillControlEffectAction = nullptr;
  /// The dash effect, re-armed for every launch while no controller holds it any more, so
  /// that a dash costs no allocation.
  std::shared_ptr<SkillControlEffect_Repel> m_dash;
  MobSkillTargets m_targets;
};

}  // namespace cg
