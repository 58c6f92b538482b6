#pragma once
// A melee swing: the actor's own scene object sweeps an arc over the stiffness time while
// a sector fan hits everything inside it; successive swings alternate sense and mirror
// the blade, which then springs back and tracks the nearest mob while cooling down. When
// the skill is idle again the actor gets its own look back (no mirror left on the gun).

#include "combat/SkillShowBase.h"

#include <vector>

namespace cg::platform {
class AudioClip;
}

namespace cg {

class SectorCollisionBehaviour;

class PlayerSkill_SwingSword : public SkillShowBase {
 public:
  void loadSkillData() override;
  void reset() override;
  CastRes castSkill() override;

  float m_angle = 180.0f;
  float m_length = 3.0f;
  float m_reboundTime = 0.1f;
  int m_lastDir = 1;
  float m_startAngle = 0.0f;
  platform::Ref<platform::SceneObject> m_lightSmearObj;
  const platform::AudioClip* m_fightAudio = nullptr;
  platform::Ref<platform::SceneObject> m_playerGameObj;
  platform::Ref<RoleBev> m_playerBev;

 protected:
  void onCreate() override;
  void onFrameTick(float deltaTime) override;

 private:
  /// Direction to the nearest mob, or the movement direction.
  glm::vec2 aimDir() const;
  void destroySectors();
  /// Takes the swing's mirror off the actor and lets it face its aim again.
  void restoreLook();
  void setRotation(float degrees);
  float rotation() const;
  std::vector<SectorCollisionBehaviour*> m_listSectors;
  /// True while the actor carries the scale a swing gave it.
  bool m_bSwingScale = false;
};

}  // namespace cg
