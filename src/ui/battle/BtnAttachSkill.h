#pragma once
// The attached-skill button: pressing casts at once, holding retries every frame tick
// (the skill itself decides whether it is ready).

#include "platform/scene/Component.h"
#include "platform/ui/PointerEvent.h"

namespace cg {

class BtnAttachSkill : public platform::Component, public platform::PointerHandler {
 public:
  unsigned pointerEventMask() const override {
    return platform::POINTER_DOWN | platform::POINTER_UP | platform::POINTER_LEAVE;
  }
  void onPointerDown(const platform::PointerEvent& event) override;
  void onPointerUp(const platform::PointerEvent&) override { isDown = false; }
  void onPointerLeave(const platform::PointerEvent&) override { isDown = false; }

  bool isDown = false;

 protected:
  void onEnable() override { isDown = false; }
  void onFrameTick(float deltaTime) override;
};

}  // namespace cg
