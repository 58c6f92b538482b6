/*
 * Offers the ways on after a death: pay crystals, watch an ad or quit to the settlement screen.
 * Paying leads straight to doRevival(), while the ad button only starts an ad and revives nobody
 * itself. doRevival() checks both the screen's active state and the cache's revived flag, and
 * changes both before it revives the player and the crystal.
 */
#include "ui/battle/UIRevive.h"

#include "actors/CrystalBev.h"
#include "actors/HandlerPlayer.h"
#include "actors/PlayerBev.h"
#include "config/ItemConfig.h"
#include "config/LocalisedKeys.h"
#include "config/MultiLanguage.h"
#include "core/base/HandlerCache.h"
#include "persist/HandlerItem.h"
#include "platform/random/Random.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "ui/UIMgr.h"
#include "ui/UITextTip.h"
#include "ui/battle/GoogleAD.h"
#include "ui/battle/VideoADPlay.h"

#include <string>

namespace cg {

namespace {

void tip(std::string_view key) {
  if (UITextTip* t = UITextTip::Instance()) t->showTextTip(MultiLanguage::LC(key), 1.5f);
}

// Counts as 0 without an item handler, so the label still has a number to show.
int crystals() {
  const HandlerItem* items = HandlerItem::Instance();
  return items ? items->getItemCount(ItemConfig::c_itemCrystal) : 0;
}

}  // namespace

void UIRevive::onCreate() {
  UIBevBase::onCreate();
  const auto bind = [this](platform::Ref<platform::Button>& button, void (UIRevive::*action)()) {
    if (platform::Button* b = button.get()) m_tokens.push_back(b->addClickListener([this, action] { (this->*action)(); }));
  };
  bind(m_btnQuit, &UIRevive::onBtnQuitClick);
  bind(m_btnGold, &UIRevive::onBtnGoldClick);
  bind(m_btnAD, &UIRevive::onBtnADClick);
}

void UIRevive::doShow() {
  UIBevBase::doShow();
  // Read at each showing, because the balance can change between deaths.
  if (platform::TextLabel* label = m_textCrystalNum.get()) label->setText(std::to_string(crystals()));
}

void UIRevive::onBtnQuitClick() {
  doHide();
  if (UIMgr* ui = UIMgr::Instance()) ui->showUI(UIMgr::UI_NAME_DEAD_SETTLEMENT);
}

void UIRevive::onBtnGoldClick() {
  HandlerItem* items = HandlerItem::Instance();
  if (!items || crystals() < c_reviveCrystals) {
    tip(LocalisedKey::StartSelectCrystalInsufficient);
    return;
  }
  // The consume call has the last word: if it fails, nobody is revived.
  if (!items->consumeItemByItemId(ItemConfig::c_itemCrystal, c_reviveCrystals)) return;
  doRevival();
}

void UIRevive::onBtnADClick() {
  GoogleAD* first = GoogleAD::Instance();
  VideoADPlay* second = VideoADPlay::Instance();
  const bool g = first && first->adIsLoad();
  const bool u = second && second->isReady();
  if (g && u) {
    // The draw happens only when both providers are ready, so otherwise the shared generator does
    // not advance.
    const float r = m_draw ? m_draw() : platform::Random::engine().range(0.0f, 1.0f);
    // A draw of 0.75 or less goes to the second provider, so 0.6 picks it and 0.8 picks the first.
    if (r <= c_secondProviderShare) {
      second->ShowAd();
    } else {
      first->showAd();
    }
  } else if (g) {
    first->showAd();
  } else if (u) {
    second->ShowAd();
  } else {
    tip(LocalisedKey::ReviveAdNotReady);
  }
}

void UIRevive::doRevival() {
  HandlerCache* cache = HandlerCache::Instance();
  if (!gameObject().activeSelf() || !cache || cache->Revived()) return;
  // Hiding and marking come before the revivals, so a request arriving during them already fails
  // the check above.
  doHide();
  cache->setRevived(true);
  if (HandlerPlayer* players = HandlerPlayer::Instance()) {
    if (PlayerBev* player = players->getSelfPlayerBev()) player->revival();
  }
  if (CrystalBev* crystal = CrystalBev::Instance()) crystal->revival();
}

}  // namespace cg
