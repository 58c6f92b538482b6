/*
 * Converts between world units and window pixels around the object's position, and keeps the
 * camera listed with the current renderer while it is enabled. Both conversions share
 * pixelsPerUnit, so they undo each other in x and y; the overloads without a viewport take the
 * renderer's output size, or 1920 x 1080 when there is no renderer.
 */
#include "platform/render/Camera.h"

#include "platform/render/Renderer.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>

namespace cg::platform {

void Camera::setHalfHeight(float halfHeight) { m_halfHeight = std::max(halfHeight, 0.01f); }

float Camera::pixelsPerUnit(glm::ivec2 viewport) const {
  // Only the height counts: 1080 / (2 x 5.4) gives 100, and a wider window just shows more at the
  // sides.
  return static_cast<float>(viewport.y) / (2.0f * std::max(m_halfHeight, 0.01f));
}

glm::vec2 Camera::worldToScreen(const glm::vec3& world, glm::ivec2 viewport) const {
  const glm::vec3 eye = transform().position();
  const float k = pixelsPerUnit(viewport);
  return {(world.x - eye.x) * k + viewport.x * 0.5f, (world.y - eye.y) * k + viewport.y * 0.5f};
}

glm::vec3 Camera::screenToWorld(const glm::vec2& screen, glm::ivec2 viewport) const {
  const glm::vec3 eye = transform().position();
  const float k = pixelsPerUnit(viewport);
  return {(screen.x - viewport.x * 0.5f) / k + eye.x, (screen.y - viewport.y * 0.5f) / k + eye.y, 0.0f};
}

glm::vec2 Camera::worldToScreen(const glm::vec3& world) const {
  const Renderer* renderer = Renderer::current();
  return worldToScreen(world, renderer ? renderer->outputSize() : glm::ivec2(1920, 1080));
}

glm::vec3 Camera::screenToWorld(const glm::vec2& screen) const {
  const Renderer* renderer = Renderer::current();
  return screenToWorld(screen, renderer ? renderer->outputSize() : glm::ivec2(1920, 1080));
}

Camera* Camera::main() {
  Renderer* renderer = Renderer::current();
  return renderer ? renderer->mainCamera() : nullptr;
}

void Camera::onEnable() {
  // Remembered so that onDisable leaves the same renderer it joined, even if another has become
  // current since.
  m_renderer = Renderer::current();
  if (m_renderer) m_renderer->addCamera(*this);
}

void Camera::onDisable() {
  if (m_renderer) m_renderer->removeCamera(*this);
  m_renderer = nullptr;
}

}  // namespace cg::platform
