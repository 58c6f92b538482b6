#include "core/HandlerMgr.h"

#include "PBHandlerBattleCache.pb.h"
#include "actors/DefenderDeath.h"
#include "actors/HandlerMob.h"
#include "actors/HandlerPlayer.h"
#include "actors/HandlerPlayerProps.h"
#include "core/HandlerCommand.h"
#include "core/base/HandlerCache.h"
#include "core/base/HandlerTime.h"
#include "levels/HandlerCheckpoint.h"
#include "persist/BattleCacheCheck.h"
#include "persist/CacheData.h"
#include "persist/HandlerItem.h"
#include "persist/MessageText.h"
#include "persist/UnreadableBackup.h"
#include "platform/log/Log.h"
#include "platform/prefs/PrefsStore.h"

namespace cg {

using platform::PrefsStore;

HandlerMgr::HandlerMgr() = default;
HandlerMgr::~HandlerMgr() = default;

void HandlerMgr::onCreate() {
  publishInstance();
  publishSuspendedRun();
  m_cacheData = std::make_unique<CacheData>();
  // Creation order matters: HandlerItem reads the cache as it is created.
  platform::SceneObject& self = gameObject();
  self.addComponent<HandlerTime>();
  self.addComponent<HandlerItem>();
  self.addComponent<HandlerCheckpoint>();
  self.addComponent<HandlerPlayer>();
  self.addComponent<HandlerMob>();
  self.addComponent<HandlerCommand>();
  self.addComponent<HandlerCache>();
  self.addComponent<HandlerPlayerProps>();
  self.addComponent<DefenderDeath>();
  m_saveToken = engine().endOfFrameHooks().add(
      [this] {
        if (m_cacheData) m_cacheData->doSave();
      },
      c_cacheSaveOrder);
  parseBattleCache();
}

void HandlerMgr::onDestroy() {
  // Changes made in the frame the manager goes away still reach the store.
  if (m_cacheData) m_cacheData->doSave();
  m_saveToken.reset();
  m_cacheData.reset();
  withdrawInstance();
  withdrawSuspendedRun();
}

void HandlerMgr::resetPlayData() {
  m_resumedRun.reset();
  m_bRunSaved = false;
  // Leaving a run in its death sequence leaves the slow motion with it.
  if (auto* death = DefenderDeath::Instance()) death->cancel();
  // Mobs go back to their pools before the map they stand on is cleared, then the
  // player, then the props.
  if (auto* h = HandlerMob::Instance()) h->resetBattleData();
  if (auto* h = HandlerCheckpoint::Instance()) h->resetBattleData();
  if (auto* h = HandlerPlayer::Instance()) h->resetBattleData();
  if (auto* h = HandlerCommand::Instance()) h->resetBattleData();
  if (auto* h = HandlerCache::Instance()) h->resetBattleData();
  if (auto* h = HandlerPlayerProps::Instance()) h->resetBattleData();
}

void HandlerMgr::saveBattleCache() {
  auto cache = std::make_unique<MsgPB::AllHandlerCache>();
  if (auto* h = HandlerCheckpoint::Instance()) h->saveBattleCache(*cache);
  if (auto* h = HandlerPlayer::Instance()) h->saveBattleCache(*cache);
  if (auto* h = HandlerPlayerProps::Instance()) h->saveBattleCache(*cache);
  if (auto* h = HandlerCache::Instance()) h->saveBattleCache(*cache);
  if (m_resumedRun) persist::carryUnknownFields(*m_resumedRun, *cache);
  PrefsStore::shared().setString(m_strBattleCache, persist::writeMessageText(*cache));
  m_allhandlerCache = std::move(cache);
  m_bRunSaved = true;
}

void HandlerMgr::suspendRun() {
  // The run's last save: the one it wrote itself, else the one it was resumed from.
  const MsgPB::AllHandlerCache* last = m_bRunSaved ? m_allhandlerCache.get() : m_resumedRun.get();
  if (!last) return;
  const HandlerCheckpoint* checkpoint = HandlerCheckpoint::Instance();
  if (checkpoint && checkpoint->CurrLevel() == last->checkpointcache().checkpointlevel()) {
    saveBattleCache();
    return;
  }
  auto cache = std::make_unique<MsgPB::AllHandlerCache>(*last);
  const HandlerCache* handlerCache = HandlerCache::Instance();
  if (handlerCache && handlerCache->Revived()) cache->mutable_othercache()->set_brevival(true);
  PrefsStore::shared().setString(m_strBattleCache, persist::writeMessageText(*cache));
  m_allhandlerCache = std::move(cache);
  m_bRunSaved = true;
}

void HandlerMgr::parseBattleCache() {
  PrefsStore& prefs = PrefsStore::shared();
  m_allhandlerCache.reset();
  const bool stored = prefs.hasKey(m_strBattleCache);
  if (!stored) return;
  const std::string text = prefs.getString(m_strBattleCache);

  auto cache = std::make_unique<MsgPB::AllHandlerCache>();
  std::string error = "the stored text is empty, but a saved run always holds its parts";
  if (!text.empty() && persist::readMessageText(text, *cache, error) == persist::ReadStatus::OK &&
      checkBattleCache(*cache, error)) {
    m_allhandlerCache = std::move(cache);
    return;
  }
  // A run that cannot be restored leaves the store (its text is kept aside).
  prefs.deleteKey(m_strBattleCache);
  const std::string backup = persist::keepUnreadable(prefs, m_strBattleCache, text);
  platform::log::error(
      "the suspended run \"{0}\" cannot be restored: {1}; the game starts without it, its text is kept under \"{2}\"",
      m_strBattleCache, error, backup);
}

bool HandlerMgr::doLastBattle() {
  if (!m_allhandlerCache) {
    platform::log::error("doLastBattle: there is no suspended run to restore");
    return false;
  }
  // The run is in play now: it leaves the store and the menu, and comes back with the
  // save after its next level.
  m_resumedRun = std::move(m_allhandlerCache);
  m_bRunSaved = false;
  PrefsStore::shared().deleteKey(m_strBattleCache);
  const MsgPB::AllHandlerCache& cache = *m_resumedRun;
  if (auto* h = HandlerCheckpoint::Instance()) h->parseBattleCache(cache);
  if (auto* h = HandlerPlayer::Instance()) h->parseBattleCache(cache);
  if (auto* h = HandlerPlayerProps::Instance()) h->parseBattleCache(cache);
  if (auto* h = HandlerCache::Instance()) h->parseBattleCache(cache);
  return true;
}

void HandlerMgr::clearBattleCache() {
  PrefsStore::shared().deleteKey(m_strBattleCache);
  m_allhandlerCache.reset();
  m_bRunSaved = false;
}

}  // namespace cg
