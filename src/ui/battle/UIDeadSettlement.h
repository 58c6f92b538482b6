#pragma once
// The settlement of a lost run: the level reached, the run's time, kills, gold and
// crystals; 40 crystals per level reached.

#include "ui/battle/UISettlement.h"

namespace cg {

class UIDeadSettlement : public UISettlement {
 public:
  static constexpr int c_crystalsPerLevel = 40;
  UIDeadSettlement() : UISettlement(c_crystalsPerLevel) {}

  platform::Ref<platform::TextLabel> m_textProgress;
  platform::Ref<platform::TextLabel> m_textTime;

 protected:
  void refreshTexts() override;
};

}  // namespace cg
