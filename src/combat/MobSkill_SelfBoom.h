#pragma once
// The exploder's attack: a flashing countdown (the body blinks red faster and faster and
// swells, and its blast circle, the mob's child "BlastRing" when the template has one,
// shows where it will hit), then a blast that hits everything within range and kills the mob. The
// countdown stops when the mob's target leaves the blast range or is gone.

#include "combat/MobSkillTargets.h"
#include "combat/SkillShowBase.h"
#include "platform/tween/Tween.h"

#include <array>
#include <string>

namespace cg::platform {
class AudioClip;
class SpriteRenderer;
}  // namespace cg::platform

namespace cg {

class MobSkill_SelfBoom : public SkillShowBase {
 public:
  static constexpr std::string_view c_blastRingName = "BlastRing";
  /// The physics layer whose mask selects the blast's targets (mob attacks).
  static constexpr int c_blastLayer = 14;
  /// The diameter the blast ring's sprite is drawn at (it is scaled to the blast).
  static constexpr float c_blastRingDrawnDiameter = 5.0f;
  /// The red and green channels of the body at each step of the countdown.
  static constexpr std::array<float, 23> m_listJumpColor = {1, 0.65f, 1, 1, 0.65f, 1, 1, 0.65f, 0.65f, 1, 0, 1,
                                                            0, 1, 0, 1, 0, 1, 0, 1, 0, 0, 0};

  void loadSkillData() override;
  CastRes castSkill() override;
  void reset() override;
  float getSkillDistance() const override;
  bool isCountingDown() const { return m_accumulateSequence.isActive(); }

  float m_boomRange = 3.0f;
  float m_intervalTime = 0.1f;
  /// The blast visual (optional "boom_effect_res") and sound (optional "audio").
  std::string m_boomEffectRes;
  const platform::AudioClip* m_boomAudio = nullptr;

 protected:
  void onFrameTick(float deltaTime) override;

 private:
  platform::SpriteRenderer* spriteRenderer() const;
  void explode();
  void abortCountdown();
  void showBlastRing(bool show, float progress);
  bool targetInRange() const;

  platform::Tween m_accumulateSequence;
  float m_countdownAge = 0.0f;
  MobSkillTargets m_targets;
};

}  // namespace cg
