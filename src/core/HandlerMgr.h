#pragma once
// Owns the battle handlers and the key-value cache. On creation it creates the cache,
// adds the eight handlers to its own object in a fixed order (each handler's creation
// step runs before the next is added) and reads a stored suspended run into memory.
// The stored run stays in the preference store until it is resumed into play, replaced
// by the save of a later run, or cleared when a run is settled, so a launch that does
// not resume it (or a crash) loses nothing. After all frame ticks of every frame it writes
// the changed parts of the key-value cache, before the preference store commits.
//
// A stored run that cannot be read or restored (an empty text included) is logged and
// dropped, and its text is kept under "battle_cache.unreadable" (see UnreadableBackup.h).
// Fields a newer schema stored in a run are kept while that run goes on: its next saves
// carry them.

#include "core/base/SingleInstance.h"
#include "core/base/SuspendedRun.h"
#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "platform/scene/HookList.h"

#include <memory>
#include <string_view>

namespace MsgPB {
class AllHandlerCache;
}

namespace cg {

class CacheData;

class HandlerMgr : public platform::Component, public SingleInstance<HandlerMgr>, public SuspendedRun {
 public:
  static constexpr std::string_view m_strBattleCache = "battle_cache";
  /// End-of-frame order of the cache save: before the preference store commits.
  static constexpr int c_cacheSaveOrder = platform::Engine::kPrefsSaveOrder - 100;

  HandlerMgr();
  ~HandlerMgr() override;

  /// Resets the battle state of the handlers; the inventory and the cache keep theirs.
  void resetPlayData();
  /// Writes the current run as the suspended run, in memory and in the store.
  void saveBattleCache() override;
  /// Reads the suspended run from the store into memory; it stays stored.
  void parseBattleCache();
  /// Restores the handlers from the run in memory and takes it out of the store and of
  /// memory (the run is in play). False (logged) when there is none.
  bool doLastBattle();
  /// The player leaves the run being played for the main menu: the run is kept as the
  /// suspended run, so the last-battle button goes on with it. Between levels that is
  /// the run as it stands (props placed, gold spent); during a level it is the run as it
  /// was when that level began (its last save), so the level is played again from its
  /// start rather than counted as won, and a revive already used stays used. A run
  /// left before its first save has nothing to keep; a suspended run of an earlier run
  /// then stays as it was.
  void suspendRun();
  /// Forgets the suspended run, in memory and in the store.
  void clearBattleCache();
  /// A suspended run is in memory.
  bool hasOldBattle() const { return m_allhandlerCache != nullptr; }
  /// The suspended run in memory, or nullptr.
  const MsgPB::AllHandlerCache* allHandlerCache() const { return m_allhandlerCache.get(); }

  CacheData* cacheData() const { return m_cacheData.get(); }

 protected:
  void onCreate() override;
  void onDestroy() override;

 private:
  std::unique_ptr<CacheData> m_cacheData;
  std::unique_ptr<MsgPB::AllHandlerCache> m_allhandlerCache;
  // The run being played was restored from this one; its unknown fields go on with it.
  std::unique_ptr<MsgPB::AllHandlerCache> m_resumedRun;
  // The suspended run in memory was saved by the run being played (not an earlier one).
  bool m_bRunSaved = false;
  platform::HookList<>::Token m_saveToken;
};

}  // namespace cg
