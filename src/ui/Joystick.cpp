/*
 * Turns pointer events into a stick vector held in canvas-independent units. A press moves the
 * ring under the finger and then runs the drag code, which divides the finger's offset from the
 * ring's centre by the ring's on-screen radius. Up and leave both reset the vector and put ring
 * and knob back. The handlers rely on onStart for the base rectangle, the canvas and the ring's
 * resting position.
 */
#include "ui/Joystick.h"

#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace cg {

using platform::RectLayout;

void Joystick::setHandleRange(float value) { handleRange = std::fabs(value); }
void Joystick::setDeadZone(float value) { deadZone = std::fabs(value); }

void Joystick::onStart() {
  // Fields set by a template bypass the setters, so they go through them here to lose a negative
  // sign.
  setHandleRange(handleRange);
  setDeadZone(deadZone);
  baseRect = getComponent<RectLayout>();
  canvas = platform::Canvas::of(gameObject());
  if (!canvas) platform::log::error("The Joystick is not placed inside a canvas");
  if (RectLayout* bg = background.get()) {
    bg->setPivot(RectLayout::kCentre);
    backgroundStartanchoredPosition = bg->anchoredPosition();
  }
  if (RectLayout* knob = handle.get()) {
    knob->setAnchors(RectLayout::kCentre, RectLayout::kCentre);
    knob->setPivot(RectLayout::kCentre);
    knob->setAnchoredPosition(glm::vec2(0.0f));
  }
}

void Joystick::onPointerDown(const platform::PointerEvent& event) {
  RectLayout* base = baseRect.get();
  RectLayout* bg = background.get();
  if (base && bg) {
    glm::vec2 local{0.0f};
    glm::vec2 anchored{0.0f};
    if (base->screenToLocal(event.position, local)) {
      const glm::vec2 size = base->size();
      // The local point is measured from the base's pivot, an anchored position from the ring's
      // anchor. With a base of 400 by 400, pivot 0.5 and anchor 0, local (-100, -50) becomes (100,
      // 150).
      anchored = local - bg->anchorMax() * size + base->pivot() * size;
    }
    bg->setAnchoredPosition(anchored);
  }
  onPointerDrag(event);
}

void Joystick::onPointerDrag(const platform::PointerEvent& event) {
  RectLayout* bg = background.get();
  platform::Canvas* c = canvas.get();
  if (!bg || !c) return;
  const glm::vec2 centre = bg->pivotScreenPosition();
  const glm::vec2 radius = bg->size() * 0.5f;
  const glm::vec2 scaled = radius * c->scaleFactor();
  // A ring without area would divide by zero; the previous vector stays.
  if (scaled.x <= 0.0f || scaled.y <= 0.0f) return;
  input = (event.position - centre) / scaled;
  const float magnitude = glm::length(input);
  HandleInput(magnitude, magnitude > 0.0f ? input / magnitude : glm::vec2(0.0f), radius);
  // The radius is unscaled here because the knob lives in canvas units. With radius 100, scale 2
  // and a finger 300 pixels to the right, input is 1.5, limited to 1, and the knob sits at 100
  // times handleRange.
  if (RectLayout* knob = handle.get()) knob->setAnchoredPosition(input * radius * handleRange);
}

void Joystick::HandleInput(float magnitude, glm::vec2 normalised, glm::vec2) {
  // A magnitude equal to the dead zone still counts as inside it.
  if (magnitude > deadZone) {
    if (magnitude > 1.0f) input = normalised;
  } else {
    input = glm::vec2(0.0f);
  }
}

void Joystick::resetStick() {
  input = glm::vec2(0.0f);
  if (RectLayout* knob = handle.get()) knob->setAnchoredPosition(glm::vec2(0.0f));
  if (RectLayout* bg = background.get()) bg->setAnchoredPosition(backgroundStartanchoredPosition);
}

void Joystick::onPointerUp(const platform::PointerEvent&) { resetStick(); }
void Joystick::onPointerLeave(const platform::PointerEvent&) { resetStick(); }

}  // namespace cg
