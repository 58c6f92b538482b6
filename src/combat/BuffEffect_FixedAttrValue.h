#pragma once
// A fixed attribute bonus: added once when the buff starts, taken back when it stops.

#include "combat/BaseBuffEffect.h"
#include "combat/BuffAttrChange.h"

namespace cg {

class BuffEffect_FixedAttrValue : public BaseBuffEffect {
 public:
  BuffEffect_FixedAttrValue(const BuffType& buffType, platform::SceneObject* fromGameObj,
                            platform::SceneObject* selfGameObj);
  void onStart() override;
  void onStop() override;

 private:
  BuffAttrChange m_change;
};

}  // namespace cg
