#pragma once
// The main menu: the player's crystals, the guns (each button of the gun list stands for
// the gun of that position in the configuration; its child 1 marks the selection), the
// selected gun's unlock or upgrade with its crystal price (or the top-level sign), the
// start button "BtnStart", the codex button "BtnCodex", the last-battle button, shown only
// while a run is suspended, the settings button "BtnSetting", and the attached-skill button
// with the selected skill's icon, which opens the attached-skill screen. Showing it plays
// the menu music; starting or resuming a run, the battle music. Showing it drops any battle
// state. A locked gun can be looked at but never
// becomes the selection a run starts with.

#include "platform/scene/HookList.h"
#include "core/base/SingleInstance.h"
#include "platform/scene/Ref.h"
#include "ui/UIBevBase.h"

#include <vector>

namespace cg::platform {
class Button;
class TextLabel;
}  // namespace cg::platform

namespace cg {

class UIStartSelect : public UIBevBase, public SingleInstance<UIStartSelect> {
 public:
  void doShow() override;
  /// Localises the labels again and fills in the crystals and the price again.
  void doLanguageChange() override;
  /// The keyboard focus starts on the last-battle button while a run is suspended, else
  /// on the start button.
  platform::Button* defaultFocus() override;
  /// Starts a new run: the menu hides, level 1 starts, the hero spawns, the HUD shows.
  void onBtnStartClick();
  /// Resumes the suspended run between its levels.
  void onBtnLastBattleClick();
  /// Opens the codex ("BtnCodex") in the menu's place.
  void onBtnCodexClick();
  /// Shows gun `gunId` (a configuration id) as the selected one.
  void onGunSelect(int gunId);
  void onBtnUnLockClick();
  void onBtnUpGradeClick();
  void refreshCrystal();
  /// The attached-skill button shows the icon of the selected skill's first level.
  void refreshAttachSkillIcon();
  int selectedGunId() const { return m_selectGunId; }

  platform::Ref<platform::TextLabel> m_textCrystalNum;
  platform::Ref<platform::SceneObject> m_transGunSelectParent;
  platform::Ref<platform::Button> m_btnUpGrade;
  platform::Ref<platform::TextLabel> m_textUpGradeCost;
  platform::Ref<platform::Button> m_btnUnLock;
  platform::Ref<platform::TextLabel> m_textUnLockCost;
  platform::Ref<platform::SceneObject> m_btnArrtMax;
  platform::Ref<platform::Button> m_btnLastBattle;
  platform::Ref<platform::Button> m_btnSetting;  // the child "BtnSetting"
  platform::Ref<platform::Button> m_btnAttachSkill;

 protected:
  void onCreate() override;
  void onDestroy() override { withdrawInstance(); }

 private:
  void refreshGunInfo();
  void buy();

  int m_selectGunId = 1;
  std::vector<int> m_gunIds;  // by gun-list position
  std::vector<platform::HookList<>::Token> m_tokens;
};

}  // namespace cg
