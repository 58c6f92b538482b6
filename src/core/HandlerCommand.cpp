/*
 * Turns requests for the local player into PlayerCommand values and hands them to the command
 * point, which runs them at once or drops them during a replay. Aiming at a mob and interacting
 * call HandlerPlayer directly instead, so the point neither records nor refuses them.
 */
#include "core/HandlerCommand.h"

#include "actors/HandlerPlayer.h"

namespace cg {

using Kind = PlayerCommand::Kind;

void HandlerCommand::onCreate() {
  publishInstance();
  m_point = std::make_unique<CommandPoint>(engine());
}

// Commands given before onCreate has made the point are dropped. Kinds without a direction or
// position carry a zero vector.
void HandlerCommand::issue(Kind kind, glm::vec2 vec) {
  if (m_point) m_point->issue(PlayerCommand{kind, vec, {}});
}

void HandlerCommand::makePlayerDoAtk() { issue(Kind::ATTACK); }
void HandlerCommand::makePlayerdoAttachSkill() { issue(Kind::SKILL); }
void HandlerCommand::makePlayerStartMove(glm::vec2 dir) { issue(Kind::MOVE, dir); }
void HandlerCommand::makePlayerEndMove() { issue(Kind::STOP); }
void HandlerCommand::makePlayerRefreshTargetPosByPos(glm::vec2 pos) { issue(Kind::AIM_AT, pos); }
void HandlerCommand::makePlayerPutProps() { issue(Kind::PUT_PROPS); }
void HandlerCommand::makePlayerRecoverProps() { issue(Kind::RECOVER_PROPS); }

void HandlerCommand::makePlayerRefreshTargetPosByMobId(int mobId) {
  // A command that arrives while HandlerPlayer is gone (shutdown) has nobody to reach.
  if (HandlerPlayer* players = HandlerPlayer::Instance()) {
    players->refreshPlayerTargetPosByMobId(players->selfUserId(), mobId);
  }
}

void HandlerCommand::makePlayerInteractive() {
  if (HandlerPlayer* players = HandlerPlayer::Instance()) players->playerInteractive(players->selfUserId());
}

}  // namespace cg
