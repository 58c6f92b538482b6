#pragma once
// A tesla coil: during battles one lightning arc per muzzle to the targets in range, each
// target hit at first contact and then every 0.1 s of contact. A target keeps its
// accumulated time when it leaves and comes back; a mob reused from the pool is a new
// target.

#include "combat/SkillShowBase.h"
#include "platform/physics/PhysicsWorld.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cg {

class LightningEffectBev;

class PlayerPropsSkill_LightningProps : public SkillShowBase {
 public:
  /// Seconds of contact between two hits on one target.
  static constexpr float c_hitInterval = 0.1f;

  /// One target's contact time since its last hit. A pooled mob's object is reused by the
  /// next mob, so the entry also holds which life of the object it belongs to.
  struct HitCacheEntry {
    platform::Ref<platform::SceneObject> m_target;
    std::uint64_t m_life = 0;
    float m_seconds = 0.0f;
  };

  void loadSkillData() override;
  CastRes castSkill() override { return checkCastCondition(); }
  void onBattleStart() override { m_bCheck = true; }
  void onBattleEnd() override { m_bCheck = false; }
  void reset() override;
  /// One frame of arcs and hits.
  void lightning(float deltaTime);

  int m_layerMask = 0;
  float m_checkRange = 0.0f;
  std::string m_arcRes;
  std::vector<platform::Ref<LightningEffectBev>> m_listLightningBev;
  std::vector<HitCacheEntry> m_dicHitCache;
  bool m_bCheck = false;

 protected:
  void onCreate() override;
  void onStart() override;
  void onFrameTick(float deltaTime) override;

 private:
  void hit(platform::SceneObject& target);
  std::vector<platform::Collider2D*> m_listFound;
};

}  // namespace cg
