#pragma once
// The level state of a run: the last level started and the crystal's level. Level
// generation, portals and the battle map come with the level subsystem.

#include "core/HandlerBase.h"
#include "core/SingleInstance.h"

namespace cg {

class HandlerCheckpoint : public HandlerBase, public SingleInstance<HandlerCheckpoint> {
 public:
  /// The last level started (0 before the first level of a run).
  int CurrLevel() const { return m_currLevel; }
  int CrystalLevel() const { return m_crystalLevel; }

  void resetBattleData() override;
  void saveBattleCache(MsgPB::AllHandlerCache& battleCache) override;
  void parseBattleCache(const MsgPB::AllHandlerCache& battleCache) override;

 protected:
  void onCreate() override { publishInstance(); }

 private:
  int m_currLevel = 0;
  int m_crystalLevel = 1;
};

}  // namespace cg
