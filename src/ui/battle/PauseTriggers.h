#pragma once
// What opens the pause screen besides the HUD's button: Esc, P or the back action in a
// run (with the pause screen open, P resumes and Esc is the screens' back action, which
// closes the leave question or resumes), and the window losing focus or being minimised, after which the game stays
// paused until the player resumes. Out of a run, an unfocused window only goes quiet
// until it has the focus again. Pausing and P's resume are the player's commands
// (`CommandPoint`): a replay gives them in the same frame.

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
  /// Esc and P this frame; true when they asked for the pause screen.
  bool readKeys(bool shown, bool closedThisFrame);

  platform::HookList<bool>::Token m_focusToken;
  // Whether the pause screen was up at the last tick: the Esc that closed it during this
  // frame must not open it again.
  bool m_pauseWasShown = false;
};

}  // namespace cg
