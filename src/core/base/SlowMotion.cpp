/*
 * Saves the clock's scale and step on the first enter and writes them back on leave.
 */
#include "core/base/SlowMotion.h"

#include "platform/time/Clock.h"

namespace cg {

void SlowMotion::enter(float scale, float stepDivisor) {
  if (!m_active) {
    m_normalScale = m_clock.timeScale();
    m_normalStep = m_clock.fixedDeltaTime();
    m_active = true;
  }
  m_clock.setTimeScale(scale);
  // Divides the saved step, so 0.02 with divisor 4 stays 0.005 when entered twice.
  m_clock.setFixedDeltaTime(m_normalStep / stepDivisor);
}

void SlowMotion::leave() {
  if (!m_active) return;
  m_active = false;
  m_clock.setTimeScale(m_normalScale);
  m_clock.setFixedDeltaTime(m_normalStep);
}

}  // namespace cg
