/*
 * Keeps one time stamp for both phases: restart sets it for the opaque phase, and advance sets it
 * again when the fade begins.
 */
#include "ui/BannerFade.h"

#include <algorithm>

namespace cg {

void BannerFade::restart(double now) {
  m_stateTime = now;
  m_doFade = false;
}

float BannerFade::advance(double now, float fixedTime, float fadeTime, bool& finished) {
  finished = false;
  if (!m_doFade) {
    if (now - m_stateTime <= fixedTime) return 1.0f;
    // A late frame still starts its fade from here, not partway through.
    m_stateTime = now;
    m_doFade = true;
  }
  const double elapsed = now - m_stateTime;
  if (elapsed > fadeTime) {
    finished = true;
    return 0.0f;
  }
  return fadeTime > 0.0f ? std::clamp(1.0f - static_cast<float>(elapsed / fadeTime), 0.0f, 1.0f) : 0.0f;
}

}  // namespace cg
