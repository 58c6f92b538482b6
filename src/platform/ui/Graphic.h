#pragma once
// Base of the UI components that draw (images, text labels). A graphic draws into its
// object's rectangle with its colour, multiplied by a tint that widgets such as buttons
// set for their pressed and disabled looks. Only raycast targets are hit by the pointer.

#include "platform/render/GeometryBatcher.h"
#include "platform/scene/Component.h"
#include "platform/ui/RectLayout.h"

#include <glm/vec4.hpp>

#include <cstdint>

namespace cg::platform {

class TextCache;

/// What a graphic draws with. `toScreen` maps its local space to window pixels (top-left origin).
struct UIDrawContext {
  RenderDevice& device;
  GeometryBatcher& batcher;
  TextCache& text;
  float scale;  // window pixels per canvas unit
  std::uint64_t frame;
};

class Graphic : public Component {
 public:
  const glm::vec4& color() const { return m_color; }
  void setColor(const glm::vec4& color) { m_color = color; }
  bool raycastTarget() const { return m_bRaycastTarget; }
  void setRaycastTarget(bool target) { m_bRaycastTarget = target; }
  /// A multiplier owned by the widget on the object (not saved in templates).
  const glm::vec4& tint() const { return m_tint; }
  void setTint(const glm::vec4& tint) { m_tint = tint; }

  virtual void draw(UIDrawContext& context, const glm::mat3& toScreen, const UIRect& rect) = 0;

 protected:
  glm::vec4 drawColor() const { return m_color * m_tint; }

  glm::vec4 m_color{1.0f};
  bool m_bRaycastTarget = true;
  glm::vec4 m_tint{1.0f};

 private:
  friend void registerUiComponents();
};

}  // namespace cg::platform
