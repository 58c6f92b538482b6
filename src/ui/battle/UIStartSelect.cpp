#include "ui/battle/UIStartSelect.h"

#include "actors/HandlerPlayer.h"
#include "core/HandlerMgr.h"
#include "core/base/HandlerCache.h"
#include "config/LocalisedKeys.h"
#include "config/MultiLanguage.h"
#include "levels/HandlerCheckpoint.h"
#include "persist/CacheData.h"
#include "persist/CacheKey.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "ui/UIMgr.h"
#include "ui/UITextTip.h"

namespace cg {

void UIStartSelect::onCreate() {
  UIBevBase::onCreate();
  if (platform::SceneObject* btn = gameObject().find("BtnStart")) {
    if (auto* button = btn->getComponent<platform::Button>()) {
      m_startToken = button->addClickListener([this] { onBtnStartClick(); });
    }
  }
}

void UIStartSelect::doShow() {
  if (HandlerMgr* handlers = HandlerMgr::Instance()) handlers->resetPlayData();
  UIBevBase::doShow();
}

void UIStartSelect::onBtnStartClick() {
  HandlerPlayer* players = HandlerPlayer::Instance();
  if (!players || players->getSelfPlayerBev()) return;  // a run is already under way
  HandlerCheckpoint* checkpoint = HandlerCheckpoint::Instance();
  // A level that cannot be generated would be a battle without portals that never ends.
  if (!checkpoint || !checkpoint->generateNextLevel()) {
    if (UITextTip* tip = UITextTip::Instance()) tip->showTextTip(MultiLanguage::LC(LocalisedKey::LevelCannotStart), 2.5f);
    return;
  }
  UIMgr* ui = UIMgr::Instance();
  if (ui) ui->hideUI(UIMgr::UI_NAME_START_SELECT);
  if (HandlerCache* cache = HandlerCache::Instance()) cache->resetBattleData();
  checkpoint->startNextLevel();
  int gunId = CacheKey::c_startingGunId, gunLevel = 1, attachId = 1, attachLevel = 1;
  if (const CacheData* data = HandlerMgr::Instance() ? HandlerMgr::Instance()->cacheData() : nullptr) {
    gunId = data->getInt32(CacheKey::LAST_SELECT_GUN_ID, CacheKey::c_startingGunId);
    gunLevel = data->getInt32(CacheKey::make(CacheKey::GUN_LEVEL, gunId), 1);
    attachId = data->getInt32(CacheKey::LAST_SELECT_ATTACH_SKILL_ID, 1);
    attachLevel = data->getInt32(CacheKey::make(CacheKey::ATTACH_SKILL_LEVEL, attachId), 1);
  }
  players->createPlayer(1, gunId, gunLevel, attachId, attachLevel);
  if (ui) ui->showUI(UIMgr::UI_NAME_BATTLE);
  // The battle music joins here with the sound manager.
}

}  // namespace cg
