/*
 * Runs the in-battle HUD, which is either in battle mode with the action buttons or between levels
 * with the prop store, crystal upgrade and next-level button. applyMode switches between the two
 * sets, and setUIMode adds the level banner on top. Numbers and bars are not pushed to the HUD:
 * onFrameTick pulls them from the player, the crystal and the checkpoint through
 * refreshPlayerInfo. The attached skill is the exception, being looked up by refreshSkillIcon when
 * the HUD is shown and then only followed for its cool-down. Button clicks are passed on to
 * HandlerCheckpoint and the props commands.
 */
#include "ui/battle/UIBattle.h"

#include "actors/CrystalBev.h"
#include "actors/HandlerPlayer.h"
#include "actors/IActiveSkill.h"
#include "actors/PlayerBev.h"
#include "combat/SkillShowBase.h"
#include "config/CryStalLevelConfig.h"
#include "config/LocalisedKeys.h"
#include "config/MultiLanguage.h"
#include "config/PlayerPropsConfig.h"
#include "config/SkillConfig.h"
#include "core/HandlerCommand.h"
#include "levels/HandlerCheckpoint.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include "ui/FadingBanner.h"
#include "ui/UIMgr.h"
#include "ui/battle/BtnAtk.h"
#include "ui/battle/FirstRunHints.h"
#include "ui/UITextTip.h"
#include "ui/battle/PropsCommands.h"
#include "ui/battle/WidgetCopy.h"

#include <algorithm>
#include <string>

namespace cg {

using platform::Button;
using platform::Image;
using platform::SceneObject;
using platform::TextLabel;
namespace log = platform::log;
using L = RoleData::AttrLevelType;
using A = RoleData::AttrType;

namespace {

void setActive(const platform::Ref<SceneObject>& object, bool active) {
  if (SceneObject* o = object.get()) o->setActive(active);
}

// Handles references to components by switching the object that carries them, so applyMode can
// treat buttons, labels and plain objects alike.
template <typename T>
void setActive(const platform::Ref<T>& component, bool active) {
  if (T* c = component.get()) c->gameObject().setActive(active);
}

// Levels 10, 20, 30 and so on. Zero would pass as well, so refreshPlayerInfo raises the level to
// at least 1 and setUIMode shows no banner below 1.
bool isBossLevel(int n) { return n % 10 == 0; }

}  // namespace

// Gives the ready share of the cool-down from 0 to 1: with 3 s left of 12 s, 1 - 0.25 = 0.75. The
// result is clamped, since a remaining time longer than cd would make it negative.
float UIBattle::cooldownFill(float waitTime, float cd) {
  // A skill without a cool-down (the sprints) is always ready.
  if (!(cd > 0.0f)) return 1.0f;
  const float fill = 1.0f - waitTime / cd;
  return fill < 0.0f ? 0.0f : (fill > 1.0f ? 1.0f : fill);
}

// Both numbers are turned into floats first, because whole-number division would make every MP
// below the maximum count as 0. A maximum of 0 or less gives false instead of dividing by it.
bool UIBattle::shouldFlicker(int mp, int maxMp, double now, double lastFlicker) {
  if (maxMp <= 0) return false;
  return static_cast<float>(mp) / static_cast<float>(maxMp) < c_lowMpRatio && now - lastFlicker > c_flickerInterval;
}

std::string UIBattle::comingLevelText(int n, glm::vec4& color) {
  const bool boss = isBossLevel(n);
  color = boss ? c_bossColor : c_normalColor;
  return log::formatRuntime(MultiLanguage::LC(boss ? LocalisedKey::BattleNextLevelBoss : LocalisedKey::BattleNextLevel),
                            n);
}

std::string UIBattle::levelText(int n) {
  return log::formatRuntime(
      MultiLanguage::LC(isBossLevel(n) ? LocalisedKey::BattleLevelBoss : LocalisedKey::BattleLevel), n);
}

void UIBattle::onCreate() {
  publishInstance();
  UIBevBase::onCreate();
  // Keyboard play steers with W A S D: the stick never shows. The action buttons still
  // come with the battle mode, so the skill's cool-down is in sight and a mouse can press them.
  const platform::Input* input = platform::Input::current();
  // With no current input the HUD assumes a keyboard. The stick hidden below stays hidden, as
  // applyMode does not touch m_panMove.
  m_bKeyboard = !(input && input->isTouch());
  if (m_bKeyboard) setActive(m_panMove, false);
  setActive(m_tempPropsBtn, false);
  const auto listen = [this](Button* button, auto handler) {
    if (button) m_listTokens.push_back(button->addClickListener(handler));
  };
  listen(m_btnNextLevel.get(), [this] { onBtnNextLevelClick(); });
  listen(m_btnUpgradeCrystal.get(), [this] { onBtnUpgradeCrystalClick(); });
  // The placing and recovering references lead to an object rather than a Button, so the component
  // is fetched here; listen skips a null result.
  listen(m_btnPutProps ? m_btnPutProps->getComponent<Button>() : nullptr, [] { putPropsAtPlayer(); });
  listen(m_btnRecoverProps ? m_btnRecoverProps->getComponent<Button>() : nullptr, [] { recoverPropsAtPlayer(); });
  buildPropsStore();
}

void UIBattle::buildPropsStore() {
  SceneObject* root = m_transPropsRoot.get();
  const SceneObject* model = m_tempPropsBtn.get();
  if (!root || !model) return;
  UIMgr* ui = UIMgr::Instance();
  // The buttons fill the store row by row from the template's place.
  const auto* modelRect = model->getComponent<platform::RectLayout>();
  const auto* rootRect = root->getComponent<platform::RectLayout>();
  // A cell is one button plus its gap, taking 150 by 150 when the pattern has no layout.
  const glm::vec2 cell = (modelRect ? modelRect->size() : glm::vec2(150.0f)) + glm::vec2(c_propsGap);
  // The last column needs no gap after it, so one gap is added to the width before dividing. If
  // the gap were 10 with buttons 150 wide, a root of 470 would give 480 / 160 = 3 columns. At
  // least one column is kept, which also keeps the division by columns below valid.
  const int columns = rootRect ? std::max(1, static_cast<int>((rootRect->size().x + c_propsGap) / cell.x)) : 1;
  const PlayerPropsType* first = nullptr;
  int index = 0;
  for (const PlayerPropsType* props : PlayerPropsConfig::Instance().getAllPlayerPropsType()) {
    SceneObject* btn = copyImageWidget(*model, *root);
    btn->setActive(true);
    if (auto* rect = btn->getComponent<platform::RectLayout>(); rect && modelRect) {
      // With three columns, index 4 lands in column 1 of row 1: one cell to the right and one cell
      // down in y.
      const glm::vec2 step(static_cast<float>(index % columns) * cell.x, -static_cast<float>(index / columns) * cell.y);
      rect->setAnchoredPosition(modelRect->anchoredPosition() + step);
    }
    ++index;
    if (auto* image = btn->getComponent<Image>()) image->setColor(c_unSlelectColor);
    if (btn->childCount() > 0 && ui) {
      if (auto* icon = btn->child(0)->getComponent<Image>()) icon->setSprite(ui->getSprite(props->m_icon));
    }
    auto* button = btn->addComponent<Button>();
    const int id = props->m_id;
    m_dicPropsBtn[id] = button;
    const platform::Ref<SceneObject> ref = btn->ref();
    // The handler keeps a Ref to the button's object, not a bare pointer, so it can be asked at
    // click time whether the object still exists.
    m_listTokens.push_back(button->addClickListener([this, id, ref] { onBtnPropsClick(id, ref.get()); }));
    // Selects the first prop at once, so the info texts and the selected id are filled before the
    // player clicks anything.
    if (!first) {
      first = props;
      onBtnPropsClick(id, btn);
    }
  }
}

void UIBattle::doShow() {
  UIBevBase::doShow();
  // Coming up (a new run, a revive, a resumed run) starts no level: no banner here. A
  // resumed run is put between levels by its caller, and the coming level's banner shows
  // when the next-level button starts it.
  applyMode(true);
  refreshSkillIcon();
}

void UIBattle::doLanguageChange() {
  UIBevBase::doLanguageChange();
  // The labels the HUD fills itself were authored empty: fill them again in the new
  // language, as a change from the pause screen's settings leaves the HUD in sight.
  refreshPlayerInfo();
  refreshUPgradeCrystalInfo();
  if (const PlayerPropsType* props = PlayerPropsConfig::Instance().findPlayerPropsType(m_currSelectPropsId)) {
    setText(m_textPropsInfo, MultiLanguage::LC(props->m_des));
    setText(m_textPropsCost, std::to_string(props->m_cost));
  }
  // In battle this label is hidden, and applyMode fills it again on the way out, so it needs new
  // text only between levels.
  if (!m_bIsBattleMode) showComingLevel();
  if (FirstRunHints* hints = gameObject().getComponentInChildren<FirstRunHints>(true)) hints->refreshText();
}

platform::Button* UIBattle::defaultFocus() {
  // Between levels the HUD's one way on is the next level: Enter starts it, and the store
  // is a move away.
  Button* next = m_btnNextLevel.get();
  return !m_bIsBattleMode && next ? next : nullptr;
}

// Forgets the old skill before looking for the player, so an early return leaves no pointer or
// cool-down from an earlier run. The per-frame refresh relies on what is stored here, so a change
// of skill while the HUD is up needs another call.
void UIBattle::refreshSkillIcon() {
  m_playerAttachSkill.reset();
  m_attachSkill = nullptr;
  m_attachSkillCd = 0.0f;
  const HandlerPlayer* players = HandlerPlayer::Instance();
  const PlayerBev* player = players ? players->getSelfPlayerBev() : nullptr;
  if (!player) return;
  if (IActiveSkill* skill = player->AttachSkill()) {
    // Two handles to the same skill are kept: the plain interface pointer is what gets used, and
    // the Ref to its component tells whether that pointer may still be followed.
    m_attachSkill = skill;
    m_playerAttachSkill = &skill->skillComponent();
  }
  const SkillType* type = player->AttachSkillType();
  if (!type) return;
  m_attachSkillCd = type->m_cd;
  UIMgr* ui = UIMgr::Instance();
  const platform::SpriteRef icon = ui ? ui->getSprite(type->m_icon) : nullptr;
  if (Image* image = m_imgSkill.get()) image->setSprite(icon);
  if (Image* image = m_imgSkillCD.get()) image->setSprite(icon);
}

void UIBattle::doHide() {
  // Ends the movement first, so that a move begun from the HUD does not run on while its controls
  // are out of sight.
  if (HandlerCommand* command = HandlerCommand::Instance()) command->makePlayerEndMove();
  UIBevBase::doHide();
}

void UIBattle::setPlacingMode(bool bValue) {
  if (BtnAtk* atk = BtnAtk::Instance()) atk->bInteractiveMode = bValue;
}

// For changes of mode during a run. Entering battle mode through here announces the level, while
// doShow calls applyMode directly and stays silent.
void UIBattle::setUIMode(bool bValue) {
  applyMode(bValue);
  if (!bValue) return;
  // A level starts: its banner shows.
  const HandlerCheckpoint* checkpoint = HandlerCheckpoint::Instance();
  const int level = checkpoint ? checkpoint->CurrLevel() : 0;
  if (FadingBanner* banner = m_levelBanner.get(); banner && level > 0) {
    banner->show(levelText(level), isBossLevel(level) ? c_bossColor : c_normalColor);
  }
}

// Switches the two sets of widgets in opposite directions, so a widget that belongs to one mode
// needs a line here. The crystal's upgrade info is refreshed either way, and the coming level's
// text only when the battle mode ends.
void UIBattle::applyMode(bool bValue) {
  m_bIsBattleMode = bValue;
  setActive(m_btnAtk, bValue);
  setActive(m_btnAttachSkill, bValue);
  setActive(m_gBlistItems, !bValue);
  setActive(m_btnNextLevel, !bValue);
  setActive(m_gblUpgradeCrystal, !bValue);
  setActive(m_btnPutProps, !bValue);
  setActive(m_btnRecoverProps, !bValue);
  setActive(m_gbPropsInfo, !bValue);
  setActive(m_textNextLevel, !bValue);
  if (!bValue) showComingLevel();
  refreshUPgradeCrystalInfo();
}

void UIBattle::showComingLevel() {
  const HandlerCheckpoint* checkpoint = HandlerCheckpoint::Instance();
  TextLabel* label = m_textNextLevel.get();
  if (!label) return;
  glm::vec4 color;
  // CurrLevel is the level already reached, so at 9 the label names level 10 in the boss colour.
  // Without a checkpoint it names level 1.
  label->setText(comingLevelText((checkpoint ? checkpoint->CurrLevel() : 0) + 1, color));
  label->setColor(color);
}

// Clears away the controls of both modes without changing m_bIsBattleMode; the next applyMode
// brings the right set back.
void UIBattle::hideInterval() {
  setActive(m_btnAtk, false);
  setActive(m_btnAttachSkill, false);
  setActive(m_gBlistItems, false);
  setActive(m_btnNextLevel, false);
  setActive(m_gblUpgradeCrystal, false);
  setActive(m_btnPutProps, false);
  setActive(m_btnRecoverProps, false);
  setActive(m_gbPropsInfo, false);
}

void UIBattle::refreshUPgradeCrystalInfo() {
  const HandlerCheckpoint* checkpoint = HandlerCheckpoint::Instance();
  if (!checkpoint) return;
  const CryStalLevelConfig& levels = CryStalLevelConfig::Instance();
  const CryStalLevelType* cur = levels.findCryStalLevelType(checkpoint->CrystalLevel());
  if (!cur) return;
  const CryStalLevelType* next = levels.findCryStalLevelType(checkpoint->CrystalLevel() + 1);
  // The button can be pressed only while the configuration has a level above the present one. At
  // the last level the info shows the current values alone instead of a before and after pair.
  if (Button* button = m_btnUpgradeCrystal.get()) button->setInteractable(next != nullptr);
  if (next) {
    setText(m_textUpGradeCost, std::to_string(next->m_upgradeCost));
    setText(m_textUpGradeInfo, log::formatRuntime(MultiLanguage::LC(LocalisedKey::BattleUpgradeCrystal), cur->m_hp,
                                                  next->m_hp, cur->m_defRange, next->m_defRange));
  } else {
    setText(m_textUpGradeInfo,
            log::formatRuntime(MultiLanguage::LC(LocalisedKey::BattleCrystalLevelMax), cur->m_hp, cur->m_defRange));
  }
}

Button* UIBattle::propsButton(int propsId) const {
  const auto it = m_dicPropsBtn.find(propsId);
  return it == m_dicPropsBtn.end() ? nullptr : it->second.get();
}

void UIBattle::onBtnPropsClick(int propsId, SceneObject* btnGB) {
  // The old button is dimmed before the new one is lit. In the other order, clicking the selected
  // prop again would leave it dimmed.
  if (SceneObject* previous = m_currSelectPropsGB.get()) {
    if (auto* image = previous->getComponent<Image>()) image->setColor(c_unSlelectColor);
  }
  m_currSelectPropsId = propsId;
  m_currSelectPropsGB = btnGB;
  if (btnGB) {
    if (auto* image = btnGB->getComponent<Image>()) image->setColor(c_slelectColor);
  }
  if (const PlayerPropsType* props = PlayerPropsConfig::Instance().findPlayerPropsType(propsId)) {
    setText(m_textPropsInfo, MultiLanguage::LC(props->m_des));
    setText(m_textPropsCost, std::to_string(props->m_cost));
  }
}

void UIBattle::onBtnUpgradeCrystalClick() {
  if (HandlerCheckpoint* checkpoint = HandlerCheckpoint::Instance()) checkpoint->makeUpgradeCrystal();
  // Refreshed whether or not the upgrade went through. Refreshing the player's info as well shows
  // the gold left at once, without waiting for the next tick.
  refreshUPgradeCrystalInfo();
  refreshPlayerInfo();
}

void UIBattle::onBtnNextLevelClick() {
  HandlerCheckpoint* checkpoint = HandlerCheckpoint::Instance();
  // A click during a battle is ignored, so it cannot start a second level on top of the running
  // one.
  if (!checkpoint || m_bIsBattleMode) return;
  // The level has to be generated before it is started, and starting is skipped when generating
  // fails.
  if (checkpoint->generateNextLevel()) {
    checkpoint->startNextLevel();
  } else if (UITextTip* tip = UITextTip::Instance()) {
    // The HUD stays between levels rather than starting a level with no portals.
    tip->showTextTip(MultiLanguage::LC(LocalisedKey::LevelCannotStart), 2.5f);
  }
}

void UIBattle::setText(platform::Ref<TextLabel>& label, std::string text) {
  // Called for several labels on each tick, so a label is touched only when its text really
  // differs.
  if (TextLabel* l = label.get(); l && l->text() != text) l->setText(std::move(text));
}

void UIBattle::onFrameTick(float) { refreshPlayerInfo(); }

void UIBattle::refreshPlayerInfo() {
  const HandlerPlayer* players = HandlerPlayer::Instance();
  const PlayerBev* player = players ? players->getSelfPlayerBev() : nullptr;
  // Without a local player nothing is refreshed, the level and crystal texts included, and the
  // last values stay in place.
  if (!player) return;
  const int hp = player->getRoleAttrValue(L::CURR, A::HP), maxHp = player->getRoleAttrValue(L::MAX, A::HP);
  const int mp = player->getRoleAttrValue(L::CURR, A::MP), maxMp = player->getRoleAttrValue(L::MAX, A::MP);
  if (platform::Slider* slider = m_sliderHP.get()) {
    // The maximum goes in before the value, so a new value is not set against the previous
    // maximum, for example after a level raised both.
    slider->setMaxValue(static_cast<float>(maxHp));
    slider->setValue(static_cast<float>(hp));
  }
  setText(m_textHP, std::to_string(hp) + "/" + std::to_string(maxHp));
  if (platform::Slider* slider = m_sliderMP.get()) {
    slider->setMaxValue(static_cast<float>(maxMp));
    slider->setValue(static_cast<float>(mp));
  }
  setText(m_textMP, std::to_string(mp) + "/" + std::to_string(maxMp));
  const double now = engine().clock().gameTime();
  if (shouldFlicker(mp, maxMp, now, m_lastFlickerTime)) {
    // Noted before the routine starts, so shouldFlicker stays false on the following ticks until
    // c_flickerInterval has passed, and low MP does not start a new routine each frame.
    m_lastFlickerTime = now;
    startFlicker();
  }
  setText(m_textGold, std::to_string(player->getTally(PlayerBev::TallyType::GOLD)));

  const HandlerCheckpoint* checkpoint = HandlerCheckpoint::Instance();
  const int level = checkpoint ? checkpoint->CurrLevel() : 0;
  setText(m_textLevel, levelText(level < 1 ? 1 : level));
  if (const CrystalBev* crystal = CrystalBev::Instance()) {
    setText(m_textCrystal,
            log::formatRuntime(MultiLanguage::LC(LocalisedKey::BattleCrystalHp),
                               crystal->getRoleAttrValue(L::CURR, A::HP), crystal->getRoleAttrValue(L::MAX, A::HP)));
  }

  if (Image* cd = m_imgSkillCD.get()) {
    // This has to come before the next line, which follows the plain pointer. With no skill, or
    // one that is not a SkillShowBase, the waiting time counts as 0 and the icon shows as ready.
    if (!m_playerAttachSkill) m_attachSkill = nullptr;  // the skill's component went away
    const auto* skill = m_attachSkill ? dynamic_cast<const SkillShowBase*>(&m_attachSkill->skillComponent()) : nullptr;
    cd->setFillAmount(cooldownFill(skill ? skill->cdWaitTime() : 0.0f, m_attachSkillCd));
  }
}

void UIBattle::startFlicker() {
  // The lambda captures nothing and takes the HUD as a parameter, because a coroutine copies its
  // parameters into its own frame, while captures would die with the temporary lambda at the end
  // of this statement.
  startRoutine([](platform::Ref<UIBattle> self) -> platform::Routine {
    // Each pass lasts 0.2 s, so three passes would take 0.6 s. After each wait the HUD is fetched
    // again, as it may have been destroyed meanwhile. A pass ends with the text in the normal
    // colour and the bar in its MP colour.
    for (int pass = 0; pass < c_flickerPasses; ++pass) {
      UIBattle* hud = self.get();
      if (!hud) co_return;
      if (TextLabel* text = hud->m_textMP.get()) text->setColor(c_normalColor);
      if (Image* fill = hud->m_mpFill.get()) fill->setColor(c_normalColor);
      co_await platform::waitSeconds(0.1);
      hud = self.get();
      if (!hud) co_return;
      if (TextLabel* text = hud->m_textMP.get()) text->setColor(c_mpTextColor);
      if (Image* fill = hud->m_mpFill.get()) fill->setColor(c_mpFillColor);
      co_await platform::waitSeconds(0.1);
      hud = self.get();
      if (!hud) co_return;
      if (TextLabel* text = hud->m_textMP.get()) text->setColor(c_normalColor);
    }
  }(platform::Ref<UIBattle>(this)));
}

}  // namespace cg
