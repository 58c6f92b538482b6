#pragma once
// A melee sweep: for the stiffness time a fan of rays toward the mob's target hits
// whatever it meets once, and the blade light (the mob's child "BladeLight", when the
// template has one) shows the fan, fading as the sweep ends.

#include "combat/SkillShowBase.h"

#include <string>

namespace cg::platform {
class AudioClip;
}

namespace cg {

class MobSkill_SectorAtk : public SkillShowBase {
 public:
  static constexpr std::string_view c_bladeLightName = "BladeLight";
  /// The physics layer whose mask selects the sweep's targets (mob attacks).
  static constexpr int c_sweepLayer = 14;
  /// The length the blade light's sprite is drawn at (its fan is scaled to the sweep).
  static constexpr float c_bladeLightDrawnLength = 2.2f;

  void loadSkillData() override;
  CastRes castSkill() override;
  void reset() override;
  float getSkillDistance() const override { return m_length - 1.0f; }
  /// The fan's direction at the last cast (tools and tests).
  glm::vec2 sweepDir() const { return m_sweepDir; }

  std::string m_atkAni;
  /// The swing's sound (optional "audio").
  const platform::AudioClip* m_atkAudio = nullptr;
  platform::Ref<platform::SceneObject> m_daoGuangObj;
  float m_angle = 60.0f;
  float m_length = 1.5f;

 protected:
  void onStart() override;
  void onFrameTick(float deltaTime) override;

 private:
  void showBladeLight(bool show);
  void placeBladeLight();
  glm::vec2 m_sweepDir{1.0f, 0.0f};
};

}  // namespace cg
