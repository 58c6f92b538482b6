#pragma once
// The desktop's rewarded ad on screen: a full-screen countdown while the stand-in ad
// plays, with a close button that skips it. It hides itself when the view ends.

#include "platform/scene/HookList.h"
#include "platform/scene/Ref.h"
#include "ui/UIBevBase.h"

namespace cg::platform {
class Button;
class TextLabel;
}  // namespace cg::platform

namespace cg {

class UIAdStandIn : public UIBevBase {
 public:
  /// Closes the ad before its end: no reward.
  void onBtnCloseClick();

  platform::Ref<platform::TextLabel> m_textCountdown;
  platform::Ref<platform::Button> m_btnClose;

 protected:
  void onCreate() override;
  void onFrameTick(float deltaTime) override;

 private:
  platform::HookList<>::Token m_closeToken;
};

}  // namespace cg
