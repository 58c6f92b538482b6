#pragma once
// What the two settlement screens share. A run's end is paid as soon as the screen
// shows: the crystals the run earned (a fiftieth of its gold, plus a sum per level) go
// into the inventory before the suspended run is cleared, so closing the game on this
// screen loses neither. The settle button then counts the gold down and the crystals up
// in at most 30 steps of four frames, and shows the button back to the main menu.

#include "platform/scene/HookList.h"
#include "platform/scene/Ref.h"
#include "platform/time/Routine.h"
#include "ui/UIBevBase.h"

#include <string>
#include <vector>

namespace cg::platform {
class Button;
class TextLabel;
}  // namespace cg::platform

namespace cg {

/// Crystals a run earns: gold / 50 (a negative tally counts as none) + level × perLevel.
int settlementCrystals(int gold, int level, int perLevel);
/// The run's time as the settlement says it: hours, minutes and seconds from an hour on,
/// minutes and seconds below (fractions of a second dropped).
std::string settlementTime(float battleSeconds);

class UISettlement : public UIBevBase {
 public:
  static constexpr int c_maxCountSteps = 30;
  static constexpr int c_framesPerStep = 4;

  void doShow() override;
  /// Starts the counting (once per showing).
  void onBtnSettlementClick();
  void onBtnToMainClick();
  /// Crystals this showing paid into the inventory.
  int paidCrystals() const { return m_addCrystalNum; }
  bool counting() const { return m_bCounting; }

  platform::Ref<platform::TextLabel> m_textKillCount;
  platform::Ref<platform::TextLabel> m_textGoldNum;
  platform::Ref<platform::TextLabel> m_textCrystalNum;
  platform::Ref<platform::Button> m_btnSettlement;
  platform::Ref<platform::Button> m_btnToMain;

 protected:
  /// `perLevel` crystals per level reached.
  explicit UISettlement(int perLevel) : m_perLevel(perLevel) {}
  void onCreate() override;
  /// The screen's own texts, after the common ones are set.
  virtual void refreshTexts() = 0;

 private:
  platform::Routine countDown(int gold, int crystalsBefore, int added);

  int m_perLevel;
  int m_gold = 0;
  int m_crystalsBefore = 0;
  int m_addCrystalNum = 0;
  bool m_bCounting = false;
  std::vector<platform::HookList<>::Token> m_tokens;
};

}  // namespace cg
