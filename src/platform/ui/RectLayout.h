#pragma once
// The rectangle of a UI object inside its parent's rectangle. Anchors (fractions of the
// parent's rectangle, min and max) give the reference area; `sizeDelta` is added to the
// anchor span (so with both anchors at one point it is the full size); `anchoredPosition`
// places the pivot relative to the point the pivot picks inside the anchor area; the pivot
// is a fraction of the object's own rectangle. The object's transform adds its local scale
// and its rotation about the screen axis around the pivot; its local position is not used
// (see `setLocalPosition`).
//
// Canvas space: canvas units (1920 x 1080 reference), origin at the bottom-left corner,
// y up. A UI object without a RectLayout fills its parent. Local space of an object: its
// own rectangle with the origin at its pivot.

#include "platform/scene/Component.h"

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

namespace cg::platform {

class Canvas;

struct UIRect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  glm::vec2 size() const { return max - min; }
  glm::vec2 center() const { return (min + max) * 0.5f; }
  bool contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

/// Where an object sits: its local rectangle and the matrix from its local space to canvas space.
struct UIPlacement {
  UIRect rect;
  glm::mat3 toCanvas{1.0f};
};

class RectLayout : public Component {
 public:
  glm::vec2 anchorMin() const { return m_anchorMin; }
  glm::vec2 anchorMax() const { return m_anchorMax; }
  void setAnchorMin(glm::vec2 anchor) { m_anchorMin = anchor; }
  void setAnchorMax(glm::vec2 anchor) { m_anchorMax = anchor; }
  void setAnchors(glm::vec2 min, glm::vec2 max);
  glm::vec2 pivot() const { return m_pivot; }
  void setPivot(glm::vec2 pivot) { m_pivot = pivot; }
  glm::vec2 sizeDelta() const { return m_sizeDelta; }
  void setSizeDelta(glm::vec2 delta) { m_sizeDelta = delta; }
  glm::vec2 anchoredPosition() const { return m_anchoredPosition; }
  void setAnchoredPosition(glm::vec2 position) { m_anchoredPosition = position; }

  /// The rectangle in local space (origin at the pivot).
  UIRect rect() const;
  glm::vec2 size() const { return rect().size(); }
  /// Changes `sizeDelta` so that the rectangle gets this size.
  void setSize(glm::vec2 size);
  /// The pivot's position relative to the parent's pivot, in the parent's local space.
  glm::vec2 localPosition() const;
  /// Moves the pivot there (changes `anchoredPosition`).
  void setLocalPosition(glm::vec2 position);

  /// The pivot in screen pixels (origin bottom-left).
  glm::vec2 pivotScreenPosition() const;
  /// Converts a screen point into this object's local space; false when the object is
  /// not on a canvas or its placement cannot be inverted (zero scale).
  bool screenToLocal(glm::vec2 screen, glm::vec2& local) const;

  /// Anchors and pivot in the centre, the rest unchanged: a fixed-size box.
  static constexpr glm::vec2 kCentre{0.5f, 0.5f};

  /// The placement of any object under a canvas, computed from the parent chain.
  static UIPlacement placementOf(const SceneObject& object);
  /// The placement of a child given its parent's placement (the UI walk uses this).
  static UIPlacement placeChild(const SceneObject& child, const UIPlacement& parent);

 private:
  friend void registerUiComponents();
  glm::vec2 m_anchorMin{0.5f};
  glm::vec2 m_anchorMax{0.5f};
  glm::vec2 m_pivot{0.5f};
  glm::vec2 m_sizeDelta{100.0f};
  glm::vec2 m_anchoredPosition{0.0f};
};

}  // namespace cg::platform
