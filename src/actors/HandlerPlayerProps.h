#pragma once
// The props the player placed in the current run; buying, placing and recovering them
// come with the props subsystem.

#include "core/base/HandlerBase.h"
#include "core/base/SingleInstance.h"

#include <glm/vec2.hpp>

namespace cg {

class HandlerPlayerProps : public HandlerBase, public SingleInstance<HandlerPlayerProps> {
 public:
  /// The nearest living breakable prop when it is strictly nearer to `pos` than the
  /// crystal, else the crystal; nullptr when neither exists.
  platform::SceneObject* getNearPropsGB(const glm::vec2& pos) const;
  /// A level was cleared: the crystal collects the level's gold.
  void onBattleEnd();
  /// A level after the first starts: placed props go back to fighting.
  void onBattleStart();

  void resetBattleData() override {}
  void saveBattleCache(MsgPB::AllHandlerCache& battleCache) override;
  void parseBattleCache(const MsgPB::AllHandlerCache& battleCache) override { (void)battleCache; }

 protected:
  void onCreate() override { publishInstance(); }
};

}  // namespace cg
