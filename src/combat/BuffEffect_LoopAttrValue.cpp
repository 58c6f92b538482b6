/*
 * Applies a stored attribute change at the start and then on a fixed beat counted in game time.
 */
#include "combat/BuffEffect_LoopAttrValue.h"

#include "actors/RoleBev.h"
#include "config/BuffConfig.h"

namespace cg {

BuffEffect_LoopAttrValue::BuffEffect_LoopAttrValue(const BuffType& buffType, platform::SceneObject* fromGameObj,
                                                   platform::SceneObject* selfGameObj)
    : BaseBuffEffect(buffType, fromGameObj, selfGameObj),
      m_change(BuffAttrChange::read(buffType.m_effectValueContainer)),
      m_intervalTime(
          static_cast<float>(buffType.m_effectValueContainer.getInt(ValueContainer::BuffKey_EffectIntervalTime, true))) {}

void BuffEffect_LoopAttrValue::onStart() {
  BaseBuffEffect::onStart();
  // The first application happens right here, so the first repeat is due one full interval later.
  m_lastEffectTime = m_startTime;
  if (RoleBev* role = holder()) m_change.applyTo(*role, 1);
}

void BuffEffect_LoopAttrValue::onUpdate() {
  // An interval of 0 or less (a broken record) would apply every frame: it applies never.
  if (m_intervalTime <= 0.0f || gameTime() < m_lastEffectTime + m_intervalTime) return;
  // Moves on by the interval, not to the present time, so late frames do not shift the beat: with
  // 2 s, an application at 2.3 s is followed by one due at 4 s.
  m_lastEffectTime += m_intervalTime;
  if (RoleBev* role = holder()) m_change.applyTo(*role, 1);
}

}  // namespace cg
