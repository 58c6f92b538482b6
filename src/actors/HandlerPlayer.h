#pragma once
// The players of a run, by user id, and the commands that drive them. Every operation
// names the player by user id and does nothing when no player has that id; until the
// player character exists, no player ever does.

#include "core/HandlerBase.h"
#include "core/SingleInstance.h"

#include <glm/vec2.hpp>

namespace cg {

class HandlerPlayer : public HandlerBase, public SingleInstance<HandlerPlayer> {
 public:
  /// User id of the local player (1 during a run, 0 when there is none).
  int selfUserId() const { return m_selfUserId; }

  void doAtk(int userId);
  void doAttachSkill(int userId);
  void startMove(int userId, glm::vec2 dir);
  void endMove(int userId);
  void refreshPlayerTargetPosByPos(int userId, glm::vec2 pos);
  void refreshPlayerTargetPosByMobId(int userId, int mobId);
  void playerInteractive(int userId);

  void resetBattleData() override;
  void saveBattleCache(MsgPB::AllHandlerCache& battleCache) override;
  void parseBattleCache(const MsgPB::AllHandlerCache& battleCache) override;

 protected:
  void onCreate() override { publishInstance(); }

 private:
  int m_selfUserId = 0;
};

}  // namespace cg
