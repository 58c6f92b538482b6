#pragma once
// An attack bonus that grows as the holder loses health: with a scale of 1, an actor at
// a quarter of its health gets three quarters of its own maximum attack on top.

#include "combat/BaseBuffEffect.h"

namespace cg {

class BuffEffect_Anger : public BaseBuffEffect {
 public:
  /// The scale is "effect_value" as a percent.
  BuffEffect_Anger(const BuffType& buffType, platform::SceneObject* fromGameObj, platform::SceneObject* selfGameObj);
  /// Sets the bonus for the health the holder has now.
  void onUpdate() override;
  /// Takes the bonus back.
  void onStop() override;

  /// The bonus for `hp` of `maxHp` on a maximum attack of `baseAd` (without this bonus).
  /// No health to lose (a maximum of 0 or less) gives no bonus.
  static int bonusFor(float scale, int hp, int maxHp, int baseAd);

 private:
  float m_scaleValue = 0.0f;
  int m_currAddAD = 0;
};

}  // namespace cg
