#pragma once
// What opens the pause screen besides the HUD's button: Esc, P or the back action in a
// run (which, with the pause screen open, go back on it: they close the leave question
// or resume), and the window losing focus or being minimised, after which the game stays
// paused until the player resumes. Out of a run, an unfocused window only goes quiet
// until it has the focus again.

#include "platform/scene/Component.h"
#include "platform/scene/HookList.h"

namespace cg {

class PauseTriggers : public platform::Component {
 public:
  /// The pause triggers of the game scene, creating them (top level, "PauseTriggers") once.
  static PauseTriggers* ensure(platform::Scene& scene);

 protected:
  void onCreate() override;
  void onDestroy() override;
  void onFrameTick(float deltaTime) override;

 private:
  void onFocus(bool focused);

  platform::HookList<bool>::Token m_focusToken;
};

}  // namespace cg
