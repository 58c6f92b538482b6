#pragma once
// Base of the battle handlers: single-instance components on HandlerMgr's object, each
// owning one area of game state. HandlerMgr calls these operations; every default does
// nothing, so a handler overrides only the ones its state needs.

#include "platform/scene/Component.h"

namespace MsgPB {
class AllHandlerCache;
}

namespace cg {

class HandlerBase : public platform::Component {
 public:
  /// Loads persistent state from the key-value cache.
  virtual void parseCacheData() {}
  /// Writes persistent state to the key-value cache.
  virtual void saveCacheData() {}
  /// Drops all state of the current battle.
  virtual void resetBattleData() {}
  /// Writes this handler's part of the suspended run into `battleCache`.
  virtual void saveBattleCache(MsgPB::AllHandlerCache& battleCache) { (void)battleCache; }
  /// Restores this handler's part of the suspended run from `battleCache`.
  virtual void parseBattleCache(const MsgPB::AllHandlerCache& battleCache) { (void)battleCache; }
};

}  // namespace cg
