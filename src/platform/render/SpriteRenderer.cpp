/*
 * Lists a sprite with the current renderer while the component is live; that renderer is
 * remembered on enable, so removal and order changes reach the same one.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/render/Renderer.h"

namespace cg::platform {
namespace {
std::uint64_t s_nextSequence = 1;
}

SpriteRenderer::SpriteRenderer() : m_sequence(s_nextSequence++) {}

void SpriteRenderer::setSortingOrder(int order) {
  if (order == m_sortingOrder) return;
  m_sortingOrder = order;
  if (m_renderer) m_renderer->spriteOrderChanged();
}

void SpriteRenderer::onEnable() {
  m_placement = &transform();
  m_renderer = Renderer::current();
  if (m_renderer) m_renderer->addSprite(*this);
}

void SpriteRenderer::onDisable() {
  if (m_renderer) m_renderer->removeSprite(*this);
  // With no renderer remembered, later order changes notify nobody.
  m_renderer = nullptr;
}

}  // namespace cg::platform
