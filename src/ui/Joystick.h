#pragma once
// A floating on-screen stick: the ring jumps to where the finger lands, the knob follows
// the finger inside the ring, and `Direction` is the stick vector (length at most 1,
// (0, 0) inside the dead zone or when released). Positions are in canvas rectangle space.

#include "platform/scene/Component.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/RectLayout.h"

#include <glm/vec2.hpp>

namespace cg::platform {
class Canvas;
}

namespace cg {

class Joystick : public platform::Component, public platform::PointerHandler {
 public:
  glm::vec2 Direction() const { return input; }
  float HandleRange() const { return handleRange; }
  void setHandleRange(float value);
  float DeadZone() const { return deadZone; }
  void setDeadZone(float value);

  unsigned pointerEventMask() const override {
    return platform::POINTER_DOWN | platform::POINTER_UP | platform::POINTER_DRAG | platform::POINTER_LEAVE;
  }
  void onPointerDown(const platform::PointerEvent& event) override;
  void onPointerDrag(const platform::PointerEvent& event) override;
  void onPointerUp(const platform::PointerEvent& event) override;
  void onPointerLeave(const platform::PointerEvent& event) override;

  /// Set on the template.
  float handleRange = 1.0f;
  float deadZone = 0.0f;
  platform::Ref<platform::RectLayout> background;
  platform::Ref<platform::RectLayout> handle;

 protected:
  void onStart() override;
  /// Applies the dead zone and the unit-length limit to the raw stick vector.
  virtual void HandleInput(float magnitude, glm::vec2 normalised, glm::vec2 radius);
  void resetStick();

  platform::Ref<platform::RectLayout> baseRect;
  platform::Ref<platform::Canvas> canvas;
  glm::vec2 backgroundStartanchoredPosition{0.0f};
  glm::vec2 input{0.0f};
};

}  // namespace cg
