#include "platform/time/Clock.h"

namespace cg::platform {
namespace {
// Rounding in the accumulated sum must not lose a step that is due: 20 frames of
// 1/50 s are exactly 20 steps even though the float sum comes out a hair short.
constexpr double kStepTolerance = 1e-6;
}  // namespace

void Clock::beginFrame(float realDelta) {
  float unscaled = realDelta > 0.0f ? realDelta : 0.0f;
  if (unscaled > kMaxDelta) unscaled = kMaxDelta;
  ++m_frameCount;
  m_unscaledDeltaTime = unscaled;
  m_deltaTime = m_paused ? 0.0f : unscaled * m_timeScale;
  m_realTime += unscaled;
  if (!m_paused) m_playRealTime += unscaled;
  m_gameTime += m_deltaTime;
  m_accumulator += m_deltaTime;
}

bool Clock::takeFixedStep() {
  const double step = m_fixedDeltaTime;
  if (m_accumulator + kStepTolerance * step < step) return false;
  m_accumulator -= step;
  if (m_accumulator < 0.0) m_accumulator = 0.0;
  m_fixedTime += step;
  ++m_fixedStepCount;
  return true;
}

}  // namespace cg::platform
