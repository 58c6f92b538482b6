#include "fx/ScreenShake.h"

#include <algorithm>
#include <cmath>

namespace cg {

void ScreenShake::kick(float amount) {
  if (!(amount > 0.0f)) return;
  m_amount = std::min(1.0f, m_amount + amount);
}

void ScreenShake::update(float seconds) {
  if (m_amount <= 0.0f || !(seconds > 0.0f)) return;
  m_time += seconds;
  m_amount = std::max(0.0f, m_amount - c_decay * seconds);
}

glm::vec2 ScreenShake::offset() const {
  if (m_amount <= 0.0f) return glm::vec2(0.0f);
  // Two incommensurate frequencies per axis: a wobble that does not read as a loop.
  const float x = 0.6f * std::sin(m_time * 71.0f) + 0.4f * std::sin(m_time * 113.0f + 1.3f);
  const float y = 0.6f * std::sin(m_time * 83.0f + 0.7f) + 0.4f * std::sin(m_time * 127.0f + 2.1f);
  return glm::vec2(x, y) * (c_maxOffset * m_amount * m_amount);
}

}  // namespace cg
