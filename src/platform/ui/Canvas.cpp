/*
 * Fits a reference-sized surface to the window and registers it with the UI system while enabled.
 * Scale, size and placement are derived from viewport() on each call, so nothing has to be
 * refreshed after a resize.
 */
#include "platform/ui/Canvas.h"

#include "platform/render/Renderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UISystem.h"

#include <algorithm>

namespace cg::platform {

void Canvas::setReferenceSize(glm::vec2 size) { m_referenceSize = glm::max(size, glm::vec2(1.0f)); }

glm::ivec2 Canvas::viewport() const {
  const Renderer* renderer = Renderer::current();
  return renderer ? renderer->outputSize() : glm::ivec2(m_referenceSize);
}

float Canvas::scaleFactor() const {
  const glm::vec2 view(viewport());
  const glm::vec2 reference = glm::max(m_referenceSize, glm::vec2(1.0f));
  // A 1280 x 1024 window with the 1920 x 1080 reference gives min(0.667, 0.948) = 0.667, so size()
  // is 1920 x 1536. The floor keeps size() from dividing by zero.
  return std::max(std::min(view.x / reference.x, view.y / reference.y), 1e-4f);
}

glm::vec2 Canvas::size() const { return glm::vec2(viewport()) / scaleFactor(); }

UIPlacement Canvas::placement() const {
  const glm::vec2 s = size();
  UIPlacement out;
  out.rect.min = -s * 0.5f;
  out.rect.max = s * 0.5f;
  out.toCanvas = glm::mat3(1.0f);
  // Shifts the centred rectangle so that its lower-left corner lands on (0, 0) in canvas space.
  out.toCanvas[2] = glm::vec3(s * 0.5f, 1.0f);
  return out;
}

Canvas* Canvas::of(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->parent()) {
    if (auto* canvas = o->getComponent<Canvas>()) return canvas;
  }
  return nullptr;
}

void Canvas::onEnable() {
  // Remembered so that onDisable unregisters from the same system.
  m_system = UISystem::current();
  if (m_system) m_system->addCanvas(*this);
}

void Canvas::onDisable() {
  if (m_system) m_system->removeCanvas(*this);
  m_system = nullptr;
}

}  // namespace cg::platform
