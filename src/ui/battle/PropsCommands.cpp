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

// The props handler gains these commands with the props; until then they do nothing.
template <typename T>
void put(T* props, glm::vec2 pos) {
  if constexpr (requires { props->putPlayerProps(pos); }) {
    if (props) props->putPlayerProps(pos);
  } else {
    (void)props, (void)pos;
  }
}

template <typename T>
void recover(T* props, glm::vec2 pos) {
  if constexpr (requires { props->recoverPlayerProps(pos); }) {
    if (props) props->recoverPlayerProps(pos);
  } else {
    (void)props, (void)pos;
  }
}

}  // namespace

void putPropsAtPlayer() {
  if (const PlayerBev* player = localPlayer())
    put(HandlerPlayerProps::Instance(), glm::vec2(player->transform().position()));
}

void recoverPropsAtPlayer() {
  if (const PlayerBev* player = localPlayer()) {
    recover(HandlerPlayerProps::Instance(), glm::vec2(player->transform().position()));
  }
}

}  // namespace cg
