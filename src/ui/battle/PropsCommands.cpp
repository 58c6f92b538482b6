#include "ui/battle/PropsCommands.h"

#include "actors/HandlerPlayer.h"
#include "actors/HandlerPlayerProps.h"
#include "actors/PlayerBev.h"

namespace cg {

namespace {

const PlayerBev* localPlayer() {
  const HandlerPlayer* players = HandlerPlayer::Instance();
  return players ? players->getSelfPlayerBev() : nullptr;
}

}  // namespace

void putPropsAtPlayer() {
  const PlayerBev* player = localPlayer();
  HandlerPlayerProps* props = HandlerPlayerProps::Instance();
  if (player && props) props->putPlayerProps(glm::vec2(player->transform().position()));
}

void recoverPropsAtPlayer() {
  const PlayerBev* player = localPlayer();
  HandlerPlayerProps* props = HandlerPlayerProps::Instance();
  if (player && props) props->recoverPlayerProps(glm::vec2(player->transform().position()));
}

}  // namespace cg
