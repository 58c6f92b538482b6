#pragma once
// The props the player placed in the current run; buying, placing and recovering them
// come with the props subsystem.

#include "core/HandlerBase.h"
#include "core/SingleInstance.h"

namespace cg {

class HandlerPlayerProps : public HandlerBase, public SingleInstance<HandlerPlayerProps> {
 public:
  void resetBattleData() override {}
  void saveBattleCache(MsgPB::AllHandlerCache& battleCache) override;
  void parseBattleCache(const MsgPB::AllHandlerCache& battleCache) override { (void)battleCache; }

 protected:
  void onCreate() override { publishInstance(); }
};

}  // namespace cg
