#pragma once
// A mine: inert between levels (its collider off, so mobs cannot hit it); when a hit
// destroys it during a battle it explodes and hits everything of the blast layer around
// it. Taken back or removed otherwise, it does not explode.

#include "combat/SkillShowBase.h"
#include "platform/physics/PhysicsWorld.h"

#include <string>
#include <vector>

namespace cg {

class PlayerPropsSkill_BoomProps : public SkillShowBase {
 public:
  void loadSkillData() override;
  CastRes castSkill() override;
  void onBattleStart() override { setColliderEnabled(true); }
  void onBattleEnd() override { setColliderEnabled(false); }
  /// The explosion: the visual, then a hit on every collider in the blast circle.
  void boom();

  /// Physics layer whose collision mask selects the victims ("collide_layer").
  int m_boomLayer = 0;
  /// Blast radius, units ("boom_distance", hundredths).
  float m_radius = 0.0f;
  /// Explosion visual ("boom_effect_res").
  std::string m_boomEffectRes;

 protected:
  void onCreate() override { setColliderEnabled(false); }
  void onStart() override;
  void onFrameTick(float) override {}

 private:
  void setColliderEnabled(bool enabled);
  std::vector<platform::Collider2D*> m_listFound;
};

}  // namespace cg
