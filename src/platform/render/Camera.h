#pragma once
// The orthographic world camera. It looks at its object's world position; `halfHeight`
// is half the visible height in world units, so the window shows 2 x halfHeight units
// from bottom to top whatever its size (5.4 shows 100 pixels per unit at 1080 pixels high).
// Screen points are window pixels with the origin at the bottom-left corner, y up.

#include "platform/scene/Component.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace cg::platform {

class Renderer;

class Camera : public Component {
 public:
  float halfHeight() const { return m_halfHeight; }
  /// Values below 0.01 are raised to it.
  void setHalfHeight(float halfHeight);
  const glm::vec4& clearColor() const { return m_clearColor; }
  void setClearColor(const glm::vec4& color) { m_clearColor = color; }

  /// Window pixels per world unit for a window `viewport` pixels in size.
  float pixelsPerUnit(glm::ivec2 viewport) const;
  glm::vec2 worldToScreen(const glm::vec3& world, glm::ivec2 viewport) const;
  glm::vec3 screenToWorld(const glm::vec2& screen, glm::ivec2 viewport) const;
  /// The same for the window the running renderer draws into.
  glm::vec2 worldToScreen(const glm::vec3& world) const;
  glm::vec3 screenToWorld(const glm::vec2& screen) const;

  /// The camera the world is drawn through: the first live one, or none.
  static Camera* main();

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend class Renderer;
  friend void registerRenderComponents();
  float m_halfHeight = 5.4f;
  glm::vec4 m_clearColor{0.106f, 0.133f, 0.173f, 1.0f};  // the deep blue-grey floor tone
  Renderer* m_renderer = nullptr;
};

}  // namespace cg::platform
