#pragma once
// The pause screen of a run: resume, the settings, and leave to the main menu, which
// asks first and then keeps the run as the suspended run. While it is shown the game is
// paused (no game time, no physics, no level timers; the time scale and any slow motion
// are left exactly as they were) and quiet; hiding it, by resuming or by leaving, puts
// both back. It opens from the keys and the window (PauseTriggers) and from the battle
// HUD's pause button.

#include "platform/scene/HookList.h"
#include "platform/scene/Ref.h"
#include "ui/UIBevBase.h"

#include <vector>

namespace cg::platform {
class Button;
}  // namespace cg::platform

namespace cg {

class UIPause : public UIBevBase {
 public:
  /// A run is under way and nothing that owns the moment is open (the menu, the revive
  /// and settlement screens, the ad, the settings, the pause screen itself).
  static bool canPause();
  /// Shows the pause screen when the game can pause; true when it is shown afterwards.
  static bool requestPause();

  void doShow() override;
  void doHide() override;
  /// The back action (Esc, the pad's east button, a phone's back): closes the leave
  /// question when it is open, else resumes.
  bool onBack() override;
  void onBtnResumeClick() { doHide(); }
  void onBtnSettingClick();
  /// Asks before leaving.
  void onBtnLeaveClick();
  void onBtnConfirmLeaveClick();
  void onBtnCancelLeaveClick();
  bool confirmShown() const;

  platform::Ref<platform::Button> m_btnResume;
  platform::Ref<platform::Button> m_btnSetting;
  platform::Ref<platform::Button> m_btnLeave;
  /// The leave question, hidden until the leave button is pressed.
  platform::Ref<platform::SceneObject> m_gbConfirm;
  platform::Ref<platform::Button> m_btnConfirmLeave;
  platform::Ref<platform::Button> m_btnCancelLeave;

 protected:
  void onCreate() override;
  void onDestroy() override;

 private:
  void setPaused(bool paused);

  std::vector<platform::HookList<>::Token> m_tokens;
};

}  // namespace cg
