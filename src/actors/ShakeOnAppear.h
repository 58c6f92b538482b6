#pragma once
// Shakes the battle camera when its object appears (made, or handed out again by a pool):
// on a boss's template, the shake of a boss arriving. The amount is a template field.

#include "fx/ScreenShake.h"
#include "platform/scene/Component.h"

namespace cg {

class ShakeOnAppear : public platform::Component {
 public:
  float m_amount = ScreenShake::c_bossArrival;

 protected:
  void onEnable() override;
};

}  // namespace cg
