#pragma once
// A channel: for the skill's stiffness time, lightning arcs from the actor to every target
// in range, each target hit on first contact and then every 0.2 s it stays in range.

#include "combat/SkillShowBase.h"
#include "platform/physics/PhysicsWorld.h"

#include <string>
#include <utility>
#include <vector>

namespace cg {

class LightningEffectBev;

class PlayerSkill_Lightning : public SkillShowBase {
 public:
  void loadSkillData() override;
  CastRes castSkill() override;
  void lightning(float deltaTime);

  int m_layerMask = 0;
  float m_checkRange = 0.0f;
  std::string m_arcRes;
  std::vector<platform::Ref<LightningEffectBev>> m_listLightningBev;
  /// Target → seconds of contact since its last hit; lives until the next cast.
  std::vector<std::pair<platform::Ref<platform::SceneObject>, float>> m_dicHitCache;

 protected:
  void onStart() override;
  void onFrameTick(float deltaTime) override;

 private:
  void createArc();
  void hit(platform::SceneObject& target);
  std::vector<platform::Collider2D*> m_listFound;
};

}  // namespace cg
