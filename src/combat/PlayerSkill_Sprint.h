#pragma once
// A dash along the player's movement direction, made as a repel on itself: it slows by
// the player's MOVE_CUT_SPEED and the skill is castable again the moment the dash ends.

#include "combat/SkillShowBase.h"

namespace cg {

class PlayerSkill_Sprint : public SkillShowBase {
 public:
  void loadSkillData() override;
  CastRes castSkill() override;

  glm::vec2 m_targetPos{0.0f};
  /// Read for tools; the dash length follows from the start speed and the deceleration.
  float m_sprintLength = 8.0f;
  float m_sprintEndTime = 0.0f;
  float m_sprintSpeed = 30.0f;
  platform::Ref<platform::SceneObject> m_playerGameObj;
  platform::Ref<RoleBev> m_playerBev;

 protected:
  void onFrameTick(float deltaTime) override { updateTimers(deltaTime); }
};

}  // namespace cg
