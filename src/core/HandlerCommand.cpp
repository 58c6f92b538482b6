#include "core/HandlerCommand.h"

#include "actors/HandlerPlayer.h"

namespace cg {

namespace {
// A command that arrives while HandlerPlayer is gone (shutdown) has nobody to reach.
template <typename F>
void toPlayer(F&& f) {
  if (HandlerPlayer* players = HandlerPlayer::Instance()) f(*players, players->selfUserId());
}
}  // namespace

void HandlerCommand::makePlayerDoAtk() {
  toPlayer([](HandlerPlayer& p, int id) { p.doAtk(id); });
}
void HandlerCommand::makePlayerdoAttachSkill() {
  toPlayer([](HandlerPlayer& p, int id) { p.doAttachSkill(id); });
}
void HandlerCommand::makePlayerStartMove(glm::vec2 dir) {
  toPlayer([dir](HandlerPlayer& p, int id) { p.startMove(id, dir); });
}
void HandlerCommand::makePlayerEndMove() {
  toPlayer([](HandlerPlayer& p, int id) { p.endMove(id); });
}
void HandlerCommand::makePlayerRefreshTargetPosByPos(glm::vec2 pos) {
  toPlayer([pos](HandlerPlayer& p, int id) { p.refreshPlayerTargetPosByPos(id, pos); });
}
void HandlerCommand::makePlayerRefreshTargetPosByMobId(int mobId) {
  toPlayer([mobId](HandlerPlayer& p, int id) { p.refreshPlayerTargetPosByMobId(id, mobId); });
}
void HandlerCommand::makePlayerInteractive() {
  toPlayer([](HandlerPlayer& p, int id) { p.playerInteractive(id); });
}

}  // namespace cg
