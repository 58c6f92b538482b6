#pragma once
// The settlement of a won run: kills, gold and crystals; 50 crystals per level.

#include "ui/battle/UISettlement.h"

namespace cg {

class UIVictorySettlement : public UISettlement {
 public:
  static constexpr int c_crystalsPerLevel = 50;
  UIVictorySettlement() : UISettlement(c_crystalsPerLevel) {}
  void doShow() override;

 protected:
  void refreshTexts() override;
};

}  // namespace cg
