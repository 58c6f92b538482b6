#pragma once
// An attribute bonus added at the start and again at every interval; what was added
// stays when the buff stops (a heal over time).

#include "combat/BaseBuffEffect.h"
#include "combat/BuffAttrChange.h"

namespace cg {

class BuffEffect_LoopAttrValue : public BaseBuffEffect {
 public:
  /// The interval is "effect_interval_time", whole seconds.
  BuffEffect_LoopAttrValue(const BuffType& buffType, platform::SceneObject* fromGameObj,
                           platform::SceneObject* selfGameObj);
  void onStart() override;
  /// At most one application per call: after a long frame the missing ones follow on
  /// the next frames.
  void onUpdate() override;

 private:
  BuffAttrChange m_change;
  float m_intervalTime = 0.0f;
  double m_lastEffectTime = 0.0;
};

}  // namespace cg
