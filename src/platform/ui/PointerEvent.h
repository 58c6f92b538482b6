#pragma once
// Pointer events of the UI. The mouse is pointer -1 and hovers; fingers (and the mouse
// in touch mode) are pointers 0 and up and only exist while pressed. Positions are
// screen pixels with the origin at the bottom-left corner, y up.
//
// Routing: the topmost raycast-target graphic under the pointer is hit (hidden, inactive
// and disabled ones never are); an event goes to the nearest object from the hit one up
// to its canvas that has a live component accepting that kind of event, and to every
// such component on it. Up and drag go to the objects chosen at the press, wherever the
// pointer is; a click needs the press and the release on the same object; leave goes to
// objects that stop being under the pointer (and, for fingers, to all of them on release).

#include <glm/vec2.hpp>

namespace cg::platform {

inline constexpr int kMousePointer = -1;

struct PointerEvent {
  int pointerId = kMousePointer;
  bool touch = false;
  glm::vec2 position{0.0f};       // now
  glm::vec2 delta{0.0f};          // since the previous event of this pointer
  glm::vec2 pressPosition{0.0f};  // where it went down
};

/// Event kinds, as bits of `PointerHandler::pointerEventMask`.
enum PointerEventKind : unsigned {
  POINTER_DOWN = 1u << 0,
  POINTER_UP = 1u << 1,
  POINTER_CLICK = 1u << 2,
  POINTER_DRAG = 1u << 3,
  POINTER_LEAVE = 1u << 4,
};

/// Implemented by components that take pointer events; the mask says which ones.
class PointerHandler {
 public:
  virtual unsigned pointerEventMask() const = 0;
  virtual void onPointerDown(const PointerEvent&) {}
  virtual void onPointerUp(const PointerEvent&) {}
  virtual void onPointerClick(const PointerEvent&) {}
  virtual void onPointerDrag(const PointerEvent&) {}
  virtual void onPointerLeave(const PointerEvent&) {}

 protected:
  ~PointerHandler() = default;
};

}  // namespace cg::platform
