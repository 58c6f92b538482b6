#include "ui/battle/BtnAtk.h"

#include "actors/HandlerPlayer.h"
#include "actors/HandlerPlayerProps.h"
#include "actors/PlayerBev.h"
#include "core/HandlerCommand.h"

namespace cg {

namespace {

void doAtk() {
  if (HandlerCommand* command = HandlerCommand::Instance()) command->makePlayerDoAtk();
}

// Prop placement arrives with the props handler; until it offers it, a click places nothing.
template <typename T>
void putPlayerProps(T* props, glm::vec2 pos) {
  if constexpr (requires { props->putPlayerProps(pos); }) {
    if (props) props->putPlayerProps(pos);
  } else {
    (void)props, (void)pos;
  }
}

}  // namespace

void BtnAtk::onPointerDown(const platform::PointerEvent&) {
  if (bInteractiveMode) return;
  isDown = true;
  doAtk();
}

void BtnAtk::onPointerClick(const platform::PointerEvent&) {
  if (!bInteractiveMode) return;
  HandlerPlayer* players = HandlerPlayer::Instance();
  PlayerBev* player = players ? players->getSelfPlayerBev() : nullptr;
  if (player) putPlayerProps(HandlerPlayerProps::Instance(), glm::vec2(player->transform().position()));
}

void BtnAtk::onFrameTick(float) {
  if (!bInteractiveMode && isDown) doAtk();
}

}  // namespace cg
