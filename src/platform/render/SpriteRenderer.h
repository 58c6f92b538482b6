#pragma once
// Draws a sprite at its object's world placement: position, rotation about the screen
// axis, scale (negative to mirror). The colour multiplies the sprite's pixels. Renderers
// draw in ascending sorting order; equal orders draw in the order the renderers were
// created. A disabled renderer, or one on an inactive object, draws nothing.

#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"

#include <glm/vec4.hpp>

#include <cstdint>

namespace cg::platform {

class Renderer;

class SpriteRenderer : public Component, public SpriteHolder {
 public:
  SpriteRenderer();

  const SpriteRef& sprite() const { return m_sprite; }
  void setSprite(SpriteRef sprite) override { m_sprite = std::move(sprite); }
  const glm::vec4& color() const { return m_color; }
  void setColor(const glm::vec4& color) { m_color = color; }
  int sortingOrder() const { return m_sortingOrder; }
  void setSortingOrder(int order);

  /// Creation sequence, the tie-breaker between equal sorting orders.
  std::uint64_t sequence() const { return m_sequence; }

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend class Renderer;
  friend void registerRenderComponents();

  SpriteRef m_sprite;
  glm::vec4 m_color{1.0f};
  int m_sortingOrder = 0;
  std::uint64_t m_sequence = 0;
  Renderer* m_renderer = nullptr;
  const Transform* m_placement = nullptr;  // the object's, read by the renderer every frame
  int m_slot = -1;                          // index in the renderer's draw list
};

}  // namespace cg::platform
