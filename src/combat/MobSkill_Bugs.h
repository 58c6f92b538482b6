#pragma once
// The mandible mob's bite: a lightning arc between its two jaws while it casts, and
// whatever touches the centre muzzle is bitten, each target at most once per interval.
// The arc comes from the object pool when the skill is set up and goes back when the
// skill is destroyed, so a mob set up again does not leave arcs behind.

#include "combat/MobSkill_DaoPian.h"

#include <string>

namespace cg {

class LightningEffectBev;

class MobSkill_Bugs : public MobSkill_DaoPian {
 public:
  MobSkill_Bugs() { m_radius = 0.1f; }
  void loadSkillData() override;
  float getSkillDistance() const override { return 0.8f; }
  /// The arc taken from the pool (tools and tests), or nullptr.
  platform::SceneObject* arcObject() const { return m_arcObj.get(); }

  platform::Ref<platform::SceneObject> m_gbMuzzleLeft;
  platform::Ref<platform::SceneObject> m_gbMuzzleRight;
  platform::Ref<platform::SceneObject> m_gbMuzzleCenter;
  platform::Ref<LightningEffectBev> m_lightningEffectBev;

 protected:
  void onStart() override;
  void onDestroy() override;
  glm::vec2 collisionCentre() const override;
  void onCastBegin() override {}
  void onCastEnd() override {}
  void onCollisionCheck() override;

 private:
  std::string m_arcRes;
  platform::Ref<platform::SceneObject> m_arcObj;
};

}  // namespace cg
