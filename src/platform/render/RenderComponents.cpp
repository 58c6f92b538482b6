/*
 * Ties template names to component types and their members, so that objects built from templates
 * can carry these components.
 */
#include "platform/render/RenderComponents.h"

#include "platform/render/AnimationPlayer.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/ComponentRegistry.h"

namespace cg::platform {

void registerRenderComponents() {
  auto& registry = ComponentRegistry::shared();
  registry.add<SpriteRenderer>("SpriteRenderer")
      .field("sprite", &SpriteRenderer::m_sprite)
      .field("color", &SpriteRenderer::m_color)
      .field("sortingOrder", &SpriteRenderer::m_sortingOrder);
  // The field binds to the member itself, not to setHalfHeight, so pixelsPerUnit applies the 0.01
  // minimum again when it reads the value.
  registry.add<Camera>("Camera").field("halfHeight", &Camera::m_halfHeight).field("clearColor", &Camera::m_clearColor);
  registry.add<AnimationPlayer>("AnimationPlayer")
      .field("states", &AnimationPlayer::m_states)
      .field("defaultState", &AnimationPlayer::m_defaultState)
      .field("speed", &AnimationPlayer::m_speed);
}

}  // namespace cg::platform
