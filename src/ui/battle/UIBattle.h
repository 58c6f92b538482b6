#pragma once
// The battle HUD (movement stick, attack and attached-skill buttons, a status line).
// The stick and buttons show only in touch mode; keyboard play needs none of them.
// Hiding the HUD ends any move in progress, so the player does not walk on by itself.

#include "ui/UIBevBase.h"

namespace cg {

class UIBattle : public UIBevBase {
 public:
  /// Localised status line: {0}/{1} hit points, {2}/{3} mana, {4} gold.
  static constexpr const char* c_statusKey = "UIBattle Status";

  void doShow() override;
  void doHide() override;

 protected:
  void onCreate() override;
  void onFrameTick(float deltaTime) override;

 private:
  platform::Ref<platform::SceneObject> m_gbTouchControls;
  platform::Ref<platform::SceneObject> m_gbStatus;
  int m_lastGold = -1;
  int m_lastHp = -1;
  int m_lastMp = -1;
};

}  // namespace cg
