/*
 * Freezes and mutes the game while the pause screen is up and restores both when it goes. Requests
 * to open pass through canPause(), which checks the run and the other screens. Showing, hiding and
 * destroying the screen all meet in setPaused(), so clock and sound change together. Leaving
 * suspends the run, hides the screen and then hands over to the main menu.
 */
#include "ui/battle/UIPause.h"

#include "actors/DefenderDeath.h"
#include "actors/HandlerPlayer.h"
#include "core/HandlerMgr.h"
#include "platform/audio/AudioService.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "ui/UIMgr.h"

#include <array>

namespace cg {

bool UIPause::canPause() {
  const UIMgr* ui = UIMgr::Instance();
  const HandlerPlayer* players = HandlerPlayer::Instance();
  if (!ui || !players || !players->getSelfPlayerBev()) return false;
  // The pause screen is in its own list, so a second request while it is shown is refused.
  static constexpr std::array c_owners = {UIMgr::UI_NAME_PAUSE,          UIMgr::UI_NAME_START_SELECT,
                                          UIMgr::UI_NAME_REVIVE,         UIMgr::UI_NAME_DEAD_SETTLEMENT,
                                          UIMgr::UI_NAME_VICTORY_SETTLEMENT, UIMgr::UI_NAME_AD_STAND_IN,
                                          UIMgr::UI_NAME_SETTING};
  for (const std::string_view name : c_owners) {
    if (ui->isUIShown(name)) return false;
  }
  // A pending death sequence counts as a run under way even when the battle HUD is not shown.
  const DefenderDeath* death = DefenderDeath::Instance();
  return ui->isUIShown(UIMgr::UI_NAME_BATTLE) || (death && death->pending());
}

bool UIPause::requestPause() {
  if (!canPause()) return false;
  // Not null here: canPause() has already returned false without a UIMgr.
  UIMgr* ui = UIMgr::Instance();
  return ui->showUI(UIMgr::UI_NAME_PAUSE) != nullptr;
}

void UIPause::onCreate() {
  UIBevBase::onCreate();
  // Buttons missing from the template are skipped; the tokens are kept in the screen so that the
  // listeners live with it.
  const auto bind = [this](platform::Ref<platform::Button>& button, void (UIPause::*action)()) {
    if (platform::Button* b = button.get()) m_tokens.push_back(b->addClickListener([this, action] { (this->*action)(); }));
  };
  bind(m_btnResume, &UIPause::onBtnResumeClick);
  bind(m_btnSetting, &UIPause::onBtnSettingClick);
  bind(m_btnLeave, &UIPause::onBtnLeaveClick);
  bind(m_btnConfirmLeave, &UIPause::onBtnConfirmLeaveClick);
  bind(m_btnCancelLeave, &UIPause::onBtnCancelLeaveClick);
}

// Covers a screen destroyed while still shown, which would otherwise leave the clock stopped.
void UIPause::onDestroy() { setPaused(false); }

void UIPause::setPaused(bool paused) {
  engine().clock().setPaused(paused);
  if (platform::AudioService* audio = platform::AudioService::current()) audio->setMuted(this, paused);
}

void UIPause::doShow() {
  UIBevBase::doShow();
  // The question may still be open from the last time, so each showing starts without it.
  if (platform::SceneObject* confirm = m_gbConfirm.get()) confirm->setActive(false);
  setPaused(true);
}

void UIPause::doHide() {
  UIBevBase::doHide();
  setPaused(false);
}

// Returns true on both paths, so the back action counts as handled here.
bool UIPause::onBack() {
  if (confirmShown()) {
    onBtnCancelLeaveClick();
  } else {
    doHide();
  }
  return true;
}

void UIPause::onBtnSettingClick() {
  // The settings open over the pause screen; the game stays paused under them.
  if (UIMgr* ui = UIMgr::Instance()) ui->showUI(UIMgr::UI_NAME_SETTING);
}

bool UIPause::confirmShown() const {
  const platform::SceneObject* confirm = m_gbConfirm.get();
  return confirm && confirm->activeSelf();
}

void UIPause::onBtnLeaveClick() {
  if (platform::SceneObject* confirm = m_gbConfirm.get()) confirm->setActive(true);
}

void UIPause::onBtnCancelLeaveClick() {
  if (platform::SceneObject* confirm = m_gbConfirm.get()) confirm->setActive(false);
}

void UIPause::onBtnConfirmLeaveClick() {
  // The run is suspended first, while its screens are still up. doHide() follows before the check
  // for a UIMgr, so the clock runs again even when there is none.
  if (HandlerMgr* handlers = HandlerMgr::Instance()) handlers->suspendRun();
  doHide();
  UIMgr* ui = UIMgr::Instance();
  if (!ui) return;
  ui->hideUI(UIMgr::UI_NAME_BATTLE);
  ui->hideUI(UIMgr::UI_NAME_BUFF);
  ui->hideUI(UIMgr::UI_NAME_PLAYER_BLESSING);
  // Showing the menu drops the battle (and a death sequence under way with it).
  ui->showUI(UIMgr::UI_NAME_START_SELECT);
}

}  // namespace cg
