#pragma once
// The main menu (placeholder): showing it drops any battle state; its start button
// begins a new run with the selected gun and attached skill.

#include "platform/scene/HookList.h"
#include "ui/UIBevBase.h"

namespace cg {

class UIStartSelect : public UIBevBase {
 public:
  void doShow() override;
  /// Starts a new run: the menu hides, level 1 starts, the hero spawns, the HUD shows.
  void onBtnStartClick();

 protected:
  void onCreate() override;

 private:
  platform::HookList<>::Token m_startToken;
};

}  // namespace cg
