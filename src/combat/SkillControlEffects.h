#pragma once
// The control effects: a knock-back or dash (repel), a freeze and a corrosion.

#include "actors/RoleBev.h"
#include "combat/BaseSkillControlEffect.h"

#include <glm/vec3.hpp>

namespace cg {

class SkillControlEffect_Repel : public BaseSkillControlEffect {
 public:
  /// Pushes the actor along `repelDir` (normalised, z dropped) at `repelSpeed`, slowing by
  /// its MOVE_CUT_SPEED per second.
  SkillControlEffect_Repel(platform::SceneObject* fromGame, platform::SceneObject* selfGameObj,
                           const glm::vec3& repelDir, float repelSpeed);
  bool onStart() override;
  void onUpdate() override;
  void onStop() override;
  bool isEnd() override { return m_bForceStop || m_repelSpeed < 0.0f; }
  /// Ends the dash at the controller's next frame tick.
  void forceStop();
  /// Re-arms an effect that has ended (or was refused) for another push, as if it were
  /// made anew with these arguments; its speed cell is kept, so a dash launched again and
  /// again allocates nothing.
  void aim(const glm::vec3& repelDir, float repelSpeed);

  glm::vec3 m_repelDir{0.0f};
  float m_repelSpeed = 0.0f;
  float m_lowerSpeed = 0.0f;
  bool m_bForceStop = false;
  /// The cell on the actor's special speed stack while the push runs; none otherwise.
  RoleBev::SpecialSpeedCell m_currSpeed;

 private:
  RoleBev* role() const;

  /// The cell this effect pushes with, made at its first start and reused by every later one.
  RoleBev::SpecialSpeedCell m_speedCell;
};

class SkillControlEffect_Frozen : public BaseSkillControlEffect {
 public:
  SkillControlEffect_Frozen(platform::SceneObject* fromGame, platform::SceneObject* selfGameObj, float frozenTime);
  bool onStart() override;
  void onStop() override;
  bool isEnd() override;
  float m_frozenEndTime = 0.0f;
};

class SkillControlEffect_Corrosion : public BaseSkillControlEffect {
 public:
  SkillControlEffect_Corrosion(platform::SceneObject* fromGame, platform::SceneObject* selfGameObj,
                               float corrosionTime);
  bool onStart() override;
  void onUpdate() override;
  void onStop() override;
  bool isEnd() override;
  float m_corrosionEndTime = 0.0f;
  int m_lastHitTime = 0;
};

}  // namespace cg
