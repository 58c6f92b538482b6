/*
 * Applies one stored attribute change with factor 1 at the start and -1 at the stop, so both use
 * the same value.
 */
#include "combat/BuffEffect_FixedAttrValue.h"

#include "actors/RoleBev.h"
#include "config/BuffConfig.h"

namespace cg {

BuffEffect_FixedAttrValue::BuffEffect_FixedAttrValue(const BuffType& buffType, platform::SceneObject* fromGameObj,
                                                     platform::SceneObject* selfGameObj)
    : BaseBuffEffect(buffType, fromGameObj, selfGameObj), m_change(BuffAttrChange::read(buffType.m_effectValueContainer)) {}

void BuffEffect_FixedAttrValue::onStart() {
  // The base stamps the start time that isEnd measures the hold time from.
  BaseBuffEffect::onStart();
  if (RoleBev* role = holder()) m_change.applyTo(*role, 1);
}

void BuffEffect_FixedAttrValue::onStop() {
  if (RoleBev* role = holder()) m_change.applyTo(*role, -1);
}

}  // namespace cg
