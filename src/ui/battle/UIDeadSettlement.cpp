/*
 * Fills in the level, time and kill texts of the lost-run screen from the live battle, cache and
 * player objects.
 */
#include "ui/battle/UIDeadSettlement.h"

#include "actors/HandlerPlayer.h"
#include "actors/PlayerBev.h"
#include "config/LocalisedKeys.h"
#include "config/MultiLanguage.h"
#include "core/base/BattleState.h"
#include "core/base/HandlerCache.h"
#include "platform/log/Log.h"
#include "platform/ui/TextLabel.h"

namespace cg {

// Each source and each label may be absent: a missing source shows as zero and a missing label is
// skipped, so one gap does not stop the other texts. The level and kill patterns come from the
// localisation table, so they are formatted at run time.
void UIDeadSettlement::refreshTexts() {
  const BattleState* battle = BattleState::Instance();
  const HandlerCache* cache = HandlerCache::Instance();
  const HandlerPlayer* players = HandlerPlayer::Instance();
  const PlayerBev* player = players ? players->getSelfPlayerBev() : nullptr;
  if (platform::TextLabel* l = m_textProgress.get()) {
    l->setText(platform::log::formatRuntime(MultiLanguage::LC(LocalisedKey::DeadSettlementProgress),
                                            battle ? battle->CurrLevel() : 0));
  }
  if (platform::TextLabel* l = m_textTime.get()) l->setText(settlementTime(cache ? cache->BattleTime() : 0.0f));
  if (platform::TextLabel* l = m_textKillCount.get()) {
    l->setText(platform::log::formatRuntime(MultiLanguage::LC(LocalisedKey::DeadSettlementKills),
                                            player ? player->getTally(PlayerBev::TallyType::KILLS) : 0));
  }
}

}  // namespace cg
