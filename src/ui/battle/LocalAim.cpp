/*
 * Looks up the local player, searches for a mob from its position and sends the mob's id to the
 * command router.
 */
#include "ui/battle/LocalAim.h"

#include "actors/HandlerPlayer.h"
#include "actors/PlayerBev.h"
#include "core/HandlerCommand.h"

namespace cg {

std::optional<LocalAim> aimLocalPlayer(unsigned mask) {
  HandlerPlayer* players = HandlerPlayer::Instance();
  HandlerCommand* command = HandlerCommand::Instance();
  PlayerBev* player = players ? players->getSelfPlayerBev() : nullptr;
  if (!player || !command) return std::nullopt;
  const glm::vec2 position(player->transform().position());
  const int target = HandlerPlayer::searchAimTarget(position, mask);
  // With 0 no target is sent, which leaves the aim point to the caller.
  if (target != 0) command->makePlayerRefreshTargetPosByMobId(target);
  return LocalAim{players, command, player, position, target};
}

}  // namespace cg
