#pragma once
// The attack button: pressing fires at once, holding keeps firing every frame tick. In
// interactive mode (between levels) it attacks never, and a click places the selected
// prop at the player's position instead.

#include "core/base/SingleInstance.h"
#include "platform/scene/Component.h"
#include "platform/ui/PointerEvent.h"

namespace cg {

class BtnAtk : public platform::Component, public platform::PointerHandler, public SingleInstance<BtnAtk> {
 public:
  unsigned pointerEventMask() const override {
    return platform::POINTER_DOWN | platform::POINTER_UP | platform::POINTER_CLICK | platform::POINTER_LEAVE;
  }
  void onPointerDown(const platform::PointerEvent& event) override;
  void onPointerUp(const platform::PointerEvent&) override { isDown = false; }
  void onPointerLeave(const platform::PointerEvent&) override { isDown = false; }
  void onPointerClick(const platform::PointerEvent& event) override;

  bool isDown = false;
  /// Set by the props handler: true between levels, false while a level's battle runs.
  bool bInteractiveMode = false;

 protected:
  void onCreate() override { publishInstance(); }
  void onDestroy() override { withdrawInstance(); }
  /// A button hidden while held must not keep firing when shown again.
  void onEnable() override { isDown = false; }
  void onFrameTick(float deltaTime) override;
};

}  // namespace cg
