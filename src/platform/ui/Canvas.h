#pragma once
// The surface UI screens draw into, on the UI root object. Its reference size is
// 1920 x 1080 canvas units; it is scaled to fit the window (the smaller of the two
// window/reference ratios), and the other dimension grows, so edge-anchored widgets stay
// at the window's edges whatever its shape. Canvases draw over the world, in ascending
// sort order; inside one, parents draw before children and children in order, so the
// last drawn is the topmost for the pointer too.

#include "platform/scene/Component.h"
#include "platform/ui/RectLayout.h"

namespace cg::platform {

class UISystem;

class Canvas : public Component {
 public:
  glm::vec2 referenceSize() const { return m_referenceSize; }
  void setReferenceSize(glm::vec2 size);
  int sortOrder() const { return m_sortOrder; }
  void setSortOrder(int order) { m_sortOrder = order; }

  /// Window pixels per canvas unit.
  float scaleFactor() const;
  /// The canvas size in canvas units (window size / scale factor).
  glm::vec2 size() const;
  /// Screen pixels (origin bottom-left) to canvas units and back.
  glm::vec2 screenToCanvas(glm::vec2 screen) const { return screen / scaleFactor(); }
  glm::vec2 canvasToScreen(glm::vec2 canvas) const { return canvas * scaleFactor(); }
  /// The window size the canvas fits, in pixels.
  glm::ivec2 viewport() const;

  /// The canvas's own placement: the whole canvas, pivot in the centre.
  UIPlacement placement() const;

  /// The canvas an object lies in (itself or the nearest ancestor), or none.
  static Canvas* of(const SceneObject& object);

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend class UISystem;
  friend void registerUiComponents();
  glm::vec2 m_referenceSize{1920.0f, 1080.0f};
  int m_sortOrder = 0;
  UISystem* m_system = nullptr;
};

}  // namespace cg::platform
