#include "actors/HandlerPlayer.h"

#include "PBHandlerBattleCache.pb.h"

namespace cg {

// No player character exists yet, so no user id names a player: every command is a no-op.
void HandlerPlayer::doAtk(int userId) { (void)userId; }
void HandlerPlayer::doAttachSkill(int userId) { (void)userId; }
void HandlerPlayer::startMove(int userId, glm::vec2 dir) { (void)userId, (void)dir; }
void HandlerPlayer::endMove(int userId) { (void)userId; }
void HandlerPlayer::refreshPlayerTargetPosByPos(int userId, glm::vec2 pos) { (void)userId, (void)pos; }
void HandlerPlayer::refreshPlayerTargetPosByMobId(int userId, int mobId) { (void)userId, (void)mobId; }
void HandlerPlayer::playerInteractive(int userId) { (void)userId; }

void HandlerPlayer::resetBattleData() { m_selfUserId = 0; }

void HandlerPlayer::saveBattleCache(MsgPB::AllHandlerCache& battleCache) {
  // Always present, so a saved run has all its parts; the player fills it in.
  battleCache.mutable_playercache();
}

void HandlerPlayer::parseBattleCache(const MsgPB::AllHandlerCache& battleCache) { (void)battleCache; }

}  // namespace cg
