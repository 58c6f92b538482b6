#pragma once
// The revive screen after the first death of a run: revive for 500 crystals, revive by
// watching a rewarded ad, or give up (the settlement). A run is revived at most once,
// however many rewards arrive and in whatever order: the first revive marks the run as
// revived and every later request is ignored, as is one that comes after the screen
// has closed.

#include "platform/scene/HookList.h"
#include "platform/scene/Ref.h"
#include "ui/UIBevBase.h"

#include <functional>
#include <vector>

namespace cg::platform {
class Button;
class TextLabel;
}  // namespace cg::platform

namespace cg {

class UIRevive : public UIBevBase {
 public:
  static constexpr int c_reviveCrystals = 500;
  /// Share of ad revives the second provider gets when both have an ad ready.
  static constexpr float c_secondProviderShare = 0.75f;

  void doShow() override;
  void onBtnQuitClick();
  void onBtnGoldClick();
  void onBtnADClick();
  /// Hides the screen and revives the player and the crystal, once per run; nothing
  /// when the screen is closed or the run was already revived.
  void doRevival();
  /// The draw that picks a provider when both are ready (tests fix it); a value in [0, 1].
  std::function<float()> m_draw;

  platform::Ref<platform::TextLabel> m_textCrystalNum;
  platform::Ref<platform::Button> m_btnQuit;
  platform::Ref<platform::Button> m_btnGold;
  platform::Ref<platform::Button> m_btnAD;

 protected:
  void onCreate() override;

 private:
  std::vector<platform::HookList<>::Token> m_tokens;
};

}  // namespace cg
