/*
 * Keeps the button only where the current input is touch, and there turns its click into a pause
 * request.
 */
#include "ui/battle/BtnPause.h"

#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "ui/battle/UIPause.h"

namespace cg {

void BtnPause::onCreate() {
  const platform::Input* input = platform::Input::current();
  // With no current input the button is hidden too, and no listener is added.
  if (!input || !input->isTouch()) {
    gameObject().setActive(false);
    return;
  }
  if (auto* button = gameObject().getComponent<platform::Button>()) {
    m_clickToken = button->addClickListener([] { UIPause::requestPause(); });
  }
}

}  // namespace cg
