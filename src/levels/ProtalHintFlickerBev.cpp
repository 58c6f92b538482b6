/*
 * Moves one value up and down each frame and writes it to all four colour channels of the sprite.
 */
#include "levels/ProtalHintFlickerBev.h"

#include "platform/random/Random.h"
#include "platform/render/SpriteRenderer.h"

namespace cg {

void ProtalHintFlickerBev::onStart() {
  m_renderer = getComponent<platform::SpriteRenderer>();
  m_colorScale = platform::Random::engine().range(0.0f, 1.0f);
  applyColor();
}

void ProtalHintFlickerBev::onFrameTick(float deltaTime) {
  m_colorScale += deltaTime * static_cast<float>(m_dir);
  // Turns only when moving outwards: after 1.02 flips the direction, a next value of 1.01 keeps
  // falling.
  if ((m_dir < 0 && m_colorScale < 0.0f) || (m_dir > 0 && m_colorScale > 1.0f)) m_dir = -m_dir;
  applyColor();
}

void ProtalHintFlickerBev::applyColor() {
  if (platform::SpriteRenderer* renderer = m_renderer.get()) renderer->setColor(glm::vec4(m_colorScale));
}

}  // namespace cg
