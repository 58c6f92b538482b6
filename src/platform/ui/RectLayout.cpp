/*
 * Computes where UI objects lie from their anchors, pivots and transforms. placementOf() climbs to
 * the nearest canvas, then placeChild() applies each level on the way back down, giving a
 * rectangle around the object's pivot and a matrix from that pivot space to canvas units. Nothing
 * is cached, so each query repeats the climb and sees current values, and the setters work by
 * correcting the stored offsets by the difference from the current result.
 */
#include "platform/ui/RectLayout.h"

#include "platform/ui/Canvas.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>

namespace cg::platform {
namespace {

struct Local {
  UIRect rect;
  glm::vec2 pivotInParent;
};

Local localOf(const RectLayout* layout, const UIRect& parent) {
  const glm::vec2 parentSize = parent.size();
  // An object without a layout gets these defaults: it fills its parent, with the pivot in the
  // centre.
  glm::vec2 anchorMin(0.0f), anchorMax(1.0f), pivot(0.5f), sizeDelta(0.0f), anchored(0.0f);
  if (layout) {
    anchorMin = layout->anchorMin();
    anchorMax = layout->anchorMax();
    pivot = layout->pivot();
    sizeDelta = layout->sizeDelta();
    anchored = layout->anchoredPosition();
  }
  const glm::vec2 lo = parent.min + anchorMin * parentSize;
  const glm::vec2 hi = parent.min + anchorMax * parentSize;
  const glm::vec2 size = (hi - lo) + sizeDelta;
  Local out;
  // With a parent spanning x -960..960, anchors and pivot at 1, sizeDelta 200 and anchored
  // position -20, lo and hi are both 960. The pivot lands at 940 and the rectangle spans -200..0
  // around it, leaving 20 units to the parent's edge.
  out.pivotInParent = lo + (hi - lo) * pivot + anchored;
  out.rect.min = -size * pivot;
  out.rect.max = out.rect.min + size;
  return out;
}

glm::mat3 translation(glm::vec2 t) {
  glm::mat3 m(1.0f);
  m[2] = glm::vec3(t, 1.0f);
  return m;
}

}  // namespace

void RectLayout::setAnchors(glm::vec2 min, glm::vec2 max) {
  m_anchorMin = min;
  m_anchorMax = max;
}

UIPlacement RectLayout::placeChild(const SceneObject& child, const UIPlacement& parent) {
  const Local local = localOf(child.getComponent<RectLayout>(), parent.rect);
  const Transform& t = child.transform();
  const float angle = glm::radians(t.localEulerAngles().z);
  const glm::vec3 scale = t.localScale();
  const float c = std::cos(angle), s = std::sin(angle);
  glm::mat3 rs(1.0f);
  // The columns are the scaled, rotated axes, so scale acts before rotation: at 90 degrees with x
  // scale 2, (1, 0) maps to (0, 2).
  rs[0] = glm::vec3(c * scale.x, s * scale.x, 0.0f);
  rs[1] = glm::vec3(-s * scale.y, c * scale.y, 0.0f);
  UIPlacement out;
  out.rect = local.rect;
  out.toCanvas = parent.toCanvas * translation(local.pivotInParent) * rs;
  return out;
}

UIPlacement RectLayout::placementOf(const SceneObject& object) {
  // A canvas ends the climb even if it has ancestors of its own.
  if (const Canvas* canvas = object.getComponent<Canvas>()) return canvas->placement();
  const SceneObject* parent = object.parent();
  if (!parent) return UIPlacement{};
  return placeChild(object, placementOf(*parent));
}

UIRect RectLayout::rect() const {
  const SceneObject* parent = gameObject().parent();
  if (!parent || gameObject().getComponent<Canvas>()) return placementOf(gameObject()).rect;
  // Only the parent's rectangle matters here; rotation and scale affect the matrix and never the
  // rectangle.
  return localOf(this, placementOf(*parent).rect).rect;
}

// Size is the anchor span plus sizeDelta, so adding the difference is exact: a stretched width of
// 1920 set to 300 changes the delta by -1620.
void RectLayout::setSize(glm::vec2 size) { m_sizeDelta += size - rect().size(); }

glm::vec2 RectLayout::localPosition() const {
  const SceneObject* parent = gameObject().parent();
  if (!parent) return m_anchoredPosition;
  return localOf(this, placementOf(*parent).rect).pivotInParent;
}

// The pivot moves one for one with the anchored position, so the difference can be added directly.
void RectLayout::setLocalPosition(glm::vec2 position) { m_anchoredPosition += position - localPosition(); }

glm::vec2 RectLayout::pivotScreenPosition() const {
  const Canvas* canvas = Canvas::of(gameObject());
  const glm::vec3 p = placementOf(gameObject()).toCanvas * glm::vec3(0.0f, 0.0f, 1.0f);
  return canvas ? canvas->canvasToScreen(glm::vec2(p)) : glm::vec2(p);
}

bool RectLayout::screenToLocal(glm::vec2 screen, glm::vec2& local) const {
  const Canvas* canvas = Canvas::of(gameObject());
  if (!canvas) return false;
  const glm::mat3 m = placementOf(gameObject()).toCanvas;
  const float det = m[0][0] * m[1][1] - m[1][0] * m[0][1];
  // A scale of zero on an axis flattens the matrix and leaves no inverse; local is then left
  // untouched.
  if (std::abs(det) < 1e-12f) return false;
  local = glm::vec2(glm::inverse(m) * glm::vec3(canvas->screenToCanvas(screen), 1.0f));
  return true;
}

}  // namespace cg::platform
