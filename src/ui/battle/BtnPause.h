#pragma once
// The battle HUD's pause button, for the touch controls (a keyboard pauses with Esc or
// P, so on a desktop the button stays hidden). A click opens the pause screen.

#include "platform/scene/HookList.h"
#include "platform/scene/Component.h"

namespace cg {

class BtnPause : public platform::Component {
 protected:
  void onCreate() override;

 private:
  platform::HookList<>::Token m_clickToken;
};

}  // namespace cg
