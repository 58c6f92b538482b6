#pragma once
// The battle HUD, shown for the whole run. Always on it: the player's health and mana
// bars (mana flickers when it runs low), the gold, the level being played and the
// crystal's hit points, the attached skill's icon with its cool-down, the movement stick
// in touch mode, a banner when a level starts and arrows at the screen's edge toward the
// crystal and the open portals when they are off screen. Battle mode adds the attack and
// attached-skill buttons; between-levels mode shows instead the prop store, the crystal
// upgrade panel and the next-level button with the coming level (boss levels in red).
// Hiding the HUD ends any move in progress, so the player does not walk on by itself.

#include "core/base/SingleInstance.h"
#include "platform/scene/HookList.h"
#include "platform/scene/Ref.h"
#include "ui/IBattleHud.h"
#include "ui/UIBevBase.h"

#include <glm/vec4.hpp>

#include <map>
#include <string>
#include <vector>

namespace cg::platform {
class Button;
class Image;
class Slider;
class TextLabel;
}  // namespace cg::platform

namespace cg {

class FadingBanner;
class IActiveSkill;

class UIBattle : public UIBevBase, public IBattleHud, public SingleInstance<UIBattle> {
 public:
  /// Mana below this share of its maximum flickers, at most once per c_flickerInterval.
  static constexpr float c_lowMpRatio = 0.25f;
  static constexpr double c_flickerInterval = 3.0;
  static constexpr int c_flickerPasses = 5;
  /// Canvas units between two prop buttons of the store.
  static constexpr float c_propsGap = 16.0f;
  static constexpr glm::vec4 c_bossColor{1.0f, 0.0f, 0.0f, 1.0f};
  static constexpr glm::vec4 c_normalColor{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr glm::vec4 c_mpTextColor{59.0f / 255.0f, 86.0f / 255.0f, 92.0f / 255.0f, 1.0f};
  static constexpr glm::vec4 c_mpFillColor{174.0f / 255.0f, 249.0f / 255.0f, 1.0f, 1.0f};
  static constexpr glm::vec4 c_slelectColor{0.461f, 0.8742334f, 1.0f, 1.0f};
  static constexpr glm::vec4 c_unSlelectColor{0.461f, 0.8742334f, 1.0f, 0.7215686f};

  /// The cool-down fill of a skill: 1 − wait ÷ cool-down, full for a skill without one.
  static float cooldownFill(float waitTime, float cd);
  /// Mana at `mp` of `maxMp` flickers now when it is low and the last flicker was more
  /// than c_flickerInterval ago.
  static bool shouldFlicker(int mp, int maxMp, double now, double lastFlicker);
  /// The text of the coming level `n` and its colour (red with the boss text on boss levels).
  static std::string comingLevelText(int n, glm::vec4& color);
  /// The text naming level `n` (boss levels say so).
  static std::string levelText(int n);

  /// Battle mode (true: a level starts, and its banner shows) or between levels.
  void setUIMode(bool bValue) override;
  void hideInterval() override;
  bool isBattleMode() const override { return m_bIsBattleMode; }
  int currSelectPropsId() const override { return m_currSelectPropsId; }
  void setPlacingMode(bool bValue) override;
  void doShow() override;
  void doHide() override;
  /// Localises the authored labels again and fills the HUD's own texts in the new language.
  void doLanguageChange() override;
  /// Between levels: the next-level button.
  platform::Button* defaultFocus() override;

  /// The selected prop type's id, 0 when none.
  int CurrSelectPropsId() const { return m_currSelectPropsId; }
  void onBtnPropsClick(int propsId, platform::SceneObject* btnGB);
  /// The store's button of prop type `propsId`, or nullptr.
  platform::Button* propsButton(int propsId) const;
  void onBtnUpgradeCrystalClick();
  void onBtnNextLevelClick();
  /// Game time of the last mana flicker.
  double lastFlickerTime() const { return m_lastFlickerTime; }

  /// Template fields.
  platform::Ref<platform::SceneObject> m_panMove;
  platform::Ref<platform::SceneObject> m_btnAtk;
  platform::Ref<platform::SceneObject> m_btnAttachSkill;
  platform::Ref<platform::Image> m_imgSkill;
  platform::Ref<platform::Image> m_imgSkillCD;
  platform::Ref<platform::Slider> m_sliderHP;
  platform::Ref<platform::Slider> m_sliderMP;
  platform::Ref<platform::TextLabel> m_textHP;
  platform::Ref<platform::TextLabel> m_textMP;
  platform::Ref<platform::Image> m_mpFill;
  platform::Ref<platform::TextLabel> m_textGold;
  platform::Ref<platform::TextLabel> m_textLevel;
  platform::Ref<platform::TextLabel> m_textCrystal;
  platform::Ref<FadingBanner> m_levelBanner;
  platform::Ref<platform::SceneObject> m_gBlistItems;
  platform::Ref<platform::SceneObject> m_transPropsRoot;
  platform::Ref<platform::SceneObject> m_tempPropsBtn;
  platform::Ref<platform::SceneObject> m_gbPropsInfo;
  platform::Ref<platform::TextLabel> m_textPropsInfo;
  platform::Ref<platform::TextLabel> m_textPropsCost;
  platform::Ref<platform::SceneObject> m_btnPutProps;
  platform::Ref<platform::SceneObject> m_btnRecoverProps;
  platform::Ref<platform::SceneObject> m_gblUpgradeCrystal;
  platform::Ref<platform::Button> m_btnUpgradeCrystal;
  platform::Ref<platform::TextLabel> m_textUpGradeInfo;
  platform::Ref<platform::TextLabel> m_textUpGradeCost;
  platform::Ref<platform::Button> m_btnNextLevel;
  platform::Ref<platform::TextLabel> m_textNextLevel;

 protected:
  void onCreate() override;
  void onFrameTick(float deltaTime) override;

 private:
  /// Shows the controls of battle mode or of between levels, without a banner.
  void applyMode(bool bValue);
  void buildPropsStore();
  /// The coming level's line (red with the boss text on boss levels).
  void showComingLevel();
  void refreshPlayerInfo();
  void refreshUPgradeCrystalInfo();
  void refreshSkillIcon();
  void startFlicker();
  void setText(platform::Ref<platform::TextLabel>& label, std::string text);

  bool m_bIsBattleMode = true;
  bool m_bKeyboard = false;
  int m_currSelectPropsId = 0;
  std::map<int, platform::Ref<platform::Button>> m_dicPropsBtn;
  platform::Ref<platform::SceneObject> m_currSelectPropsGB;
  platform::Ref<platform::Component> m_playerAttachSkill;
  IActiveSkill* m_attachSkill = nullptr;
  float m_attachSkillCd = 0.0f;
  double m_lastFlickerTime = 0.0;
  std::vector<platform::HookList<>::Token> m_listTokens;
};

}  // namespace cg
