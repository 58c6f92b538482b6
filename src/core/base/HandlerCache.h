#pragma once
// Statistics of the current run: its time (game seconds, so it stops while the game is
// paused) and whether the run has used its revive.

#include "core/base/HandlerBase.h"
#include "core/base/SingleInstance.h"

namespace cg {

class HandlerCache : public HandlerBase, public SingleInstance<HandlerCache> {
 public:
  float BattleTime() const { return m_battleTime; }
  bool Revived() const { return m_revived; }
  void setRevived(bool revived) { m_revived = revived; }

  void resetBattleData() override;
  void saveBattleCache(MsgPB::AllHandlerCache& battleCache) override;
  void parseBattleCache(const MsgPB::AllHandlerCache& battleCache) override;

 protected:
  void onCreate() override { publishInstance(); }
  /// Counts every frame, in and out of battles; a run resets the count at its start.
  void onFrameTick(float deltaTime) override { m_battleTime += deltaTime; }

 private:
  float m_battleTime = 0.0f;
  bool m_revived = false;
};

}  // namespace cg
