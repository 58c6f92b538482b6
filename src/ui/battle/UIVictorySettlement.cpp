/*
 * Completes the shared settlement with the kill count and removes the battle screen. The base
 * doShow calls refreshTexts, so the kills are read before that screen is hidden.
 */
#include "ui/battle/UIVictorySettlement.h"

#include "actors/HandlerPlayer.h"
#include "actors/PlayerBev.h"
#include "config/LocalisedKeys.h"
#include "config/MultiLanguage.h"
#include "platform/log/Log.h"
#include "platform/ui/TextLabel.h"
#include "ui/UIMgr.h"

namespace cg {

void UIVictorySettlement::doShow() {
  UISettlement::doShow();
  // Also runs on a repeated show, since the base's early return leaves only the base method.
  if (UIMgr* ui = UIMgr::Instance()) ui->hideUI(UIMgr::UI_NAME_BATTLE);
}

void UIVictorySettlement::refreshTexts() {
  const HandlerPlayer* players = HandlerPlayer::Instance();
  const PlayerBev* player = players ? players->getSelfPlayerBev() : nullptr;
  if (platform::TextLabel* l = m_textKillCount.get()) {
    l->setText(platform::log::formatRuntime(MultiLanguage::LC(LocalisedKey::VictorySettlementKills),
                                            player ? player->getTally(PlayerBev::TallyType::KILLS) : 0));
  }
}

}  // namespace cg
