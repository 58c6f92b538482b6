/*
 * Pays out a finished run and then animates the payout. doShow reads the gold and level, adds the
 * crystals to the inventory and stores the numbers; the settle click only hands those stored
 * numbers to the countDown routine, which changes labels and buttons but not the inventory. Gold
 * and level are read before the battle cache is cleared.
 */
#include "ui/battle/UISettlement.h"

#include "actors/HandlerPlayer.h"
#include "actors/PlayerBev.h"
#include "config/ItemConfig.h"
#include "config/LocalisedKeys.h"
#include "config/MultiLanguage.h"
#include "core/HandlerMgr.h"
#include "core/base/BattleState.h"
#include "core/base/HandlerCache.h"
#include "persist/HandlerItem.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "ui/UIMgr.h"

#include <algorithm>

namespace cg {

namespace {

void setText(platform::Ref<platform::TextLabel>& label, const std::string& text) {
  if (platform::TextLabel* l = label.get()) l->setText(text);
}

void setShown(platform::Ref<platform::Button>& button, bool shown) {
  if (platform::Button* b = button.get()) b->gameObject().setActive(shown);
}

int crystals() {
  const HandlerItem* items = HandlerItem::Instance();
  return items ? items->getItemCount(ItemConfig::c_itemCrystal) : 0;
}

}  // namespace

// Integer division drops the remainder, and only the gold is clamped: 1234 gold at level 3 with 50
// per level gives 24 + 150 = 174, and -80 gold there gives 150.
int settlementCrystals(int gold, int level, int perLevel) { return std::max(gold, 0) / 50 + level * perLevel; }

std::string settlementTime(float battleSeconds) {
  const int s = battleSeconds > 0.0f ? static_cast<int>(battleSeconds) : 0;
  // 3725.9 seconds become 3725 and read 1, 2, 5; 3599 stays below the hour and reads 59, 59.
  if (s >= 3600) {
    return platform::log::formatRuntime(MultiLanguage::LC(LocalisedKey::DeadSettlementBattleTime1), s / 3600,
                                        (s % 3600) / 60, s % 60);
  }
  return platform::log::formatRuntime(MultiLanguage::LC(LocalisedKey::DeadSettlementBattleTime2), (s % 3600) / 60,
                                      s % 60);
}

void UISettlement::onCreate() {
  UIBevBase::onCreate();
  if (platform::Button* b = m_btnSettlement.get()) m_tokens.push_back(b->addClickListener([this] { onBtnSettlementClick(); }));
  if (platform::Button* b = m_btnToMain.get()) m_tokens.push_back(b->addClickListener([this] { onBtnToMainClick(); }));
}

void UISettlement::doShow() {
  // Read before the base call, so that an activation made by this very showing cannot pass for an
  // earlier one.
  const bool again = gameObject().activeSelf();
  UIBevBase::doShow();
  if (again) return;  // shown already: this run is paid
  // A count stopped midway does not reach the line that clears m_bCounting, so the flag is cleared
  // by hand; left set, it would make the settle click do nothing.
  stopAllRoutines();
  m_bCounting = false;
  const HandlerPlayer* players = HandlerPlayer::Instance();
  const PlayerBev* player = players ? players->getSelfPlayerBev() : nullptr;
  m_gold = player ? player->getTally(PlayerBev::TallyType::GOLD) : 0;
  const BattleState* battle = BattleState::Instance();
  const int level = battle ? battle->CurrLevel() : 0;
  // Taken before the payment, because the count starts from the old amount and ends at this plus
  // m_addCrystalNum.
  m_crystalsBefore = crystals();
  m_addCrystalNum = settlementCrystals(m_gold, level, m_perLevel);
  // The crystals first, then the run is forgotten: no moment loses both.
  if (HandlerItem* items = HandlerItem::Instance(); items && m_addCrystalNum > 0) {
    items->addItem(ItemConfig::c_itemCrystal, m_addCrystalNum);
  }
  if (HandlerMgr* handlers = HandlerMgr::Instance()) handlers->clearBattleCache();
  setShown(m_btnSettlement, true);
  setShown(m_btnToMain, false);
  setText(m_textGoldNum, std::to_string(m_gold));
  setText(m_textCrystalNum, std::to_string(m_crystalsBefore));
  refreshTexts();
}

void UISettlement::onBtnSettlementClick() {
  if (m_bCounting || !gameObject().activeSelf()) return;
  setShown(m_btnSettlement, false);
  startRoutine(countDown(m_gold, m_crystalsBefore, m_addCrystalNum));
}

platform::Routine UISettlement::countDown(int gold, int crystalsBefore, int added) {
  m_bCounting = true;
  // 12 gold makes 12 steps of one, 1000 gold makes 30 steps of about 33.3. Zero or negative gold
  // skips the loop and with it the division by n.
  const int n = std::min(c_maxCountSteps, gold);
  if (n > 0) {
    // Floats carry the fractions between steps: 174 crystals over 30 steps add 5.8 each, shown
    // from zero as 5, 11, 17.
    float goldShown = static_cast<float>(gold);
    float crystalsShown = static_cast<float>(crystalsBefore);
    const float goldStep = static_cast<float>(gold) / static_cast<float>(n);
    const float crystalStep = static_cast<float>(added) / static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
      goldShown -= goldStep;
      crystalsShown += crystalStep;
      setText(m_textGoldNum, std::to_string(static_cast<int>(goldShown)));
      setText(m_textCrystalNum, std::to_string(static_cast<int>(crystalsShown)));
      for (int f = 0; f < c_framesPerStep; ++f) co_await platform::nextFrame();
    }
  }
  // Writes the exact end values, since truncated floats may stop one short and the loop may not
  // have run.
  setText(m_textGoldNum, "0");
  setText(m_textCrystalNum, std::to_string(crystalsBefore + added));
  setShown(m_btnToMain, true);
  m_bCounting = false;
}

void UISettlement::onBtnToMainClick() {
  doHide();
  if (UIMgr* ui = UIMgr::Instance()) ui->showUI(UIMgr::UI_NAME_START_SELECT);
}

}  // namespace cg
