/*
 * Gives timed buffs their clock: the constructor turns the configured milliseconds into seconds,
 * onStart stamps the game time, and isEnd compares the two.
 */
#include "combat/BaseBuffEffect.h"

#include "actors/RoleBev.h"
#include "config/BuffConfig.h"
#include "platform/scene/Engine.h"

namespace cg {

BaseBuffEffect::BaseBuffEffect(const BuffType& buffType, platform::SceneObject* fromGameObj,
                               platform::SceneObject* selfGameObj)
    : m_buffType(&buffType),
      m_fromGameObj(fromGameObj),
      m_selfGameObj(selfGameObj),
      // Divided, not multiplied by 0.001f: 6000 ms must be 6 s to the frame, not a hair more.
      m_holdTime(buffType.m_clearValueContainer.getInt(ValueContainer::BuffKey_BuffHoldTime, false) / 1000.0) {}

double BaseBuffEffect::gameTime() {
  const platform::Engine* engine = platform::Engine::current();
  // Without a current engine the time reads 0.
  return engine ? engine->clock().gameTime() : 0.0;
}

RoleBev* BaseBuffEffect::holder() const { return m_selfGameObj ? m_selfGameObj->getComponent<RoleBev>() : nullptr; }

void BaseBuffEffect::onStart() { m_startTime = gameTime(); }

// A buff started at 10 s with a hold of 6000 ms ends at the first check from 16 s on.
bool BaseBuffEffect::isEnd() {
  return m_buffType->m_clearType == ConfigPB::BUFF_CLEAR_TIME && gameTime() >= m_startTime + m_holdTime;
}

}  // namespace cg
