#include "ui/battle/BtnAtk.h"

#include "core/HandlerCommand.h"
#include "platform/scene/Engine.h"
#include "ui/battle/PropsCommands.h"

namespace cg {

namespace {

void doAtk() {
  if (HandlerCommand* command = HandlerCommand::Instance()) command->makePlayerDoAtk();
}

}  // namespace

void BtnAtk::onPointerDown(const platform::PointerEvent&) {
  if (bInteractiveMode) return;
  isDown = true;
  doAtk();
}

void BtnAtk::onPointerClick(const platform::PointerEvent&) {
  if (bInteractiveMode) putPropsAtPlayer();
}

void BtnAtk::onFrameTick(float) {
  // A paused game takes no commands: held on, the button acts again once the pause ends.
  if (engine().clock().paused()) return;
  const CommandPoint::SourceScope source(CommandSource::ATTACK_BUTTON);
  if (!bInteractiveMode && isDown) doAtk();
}

}  // namespace cg
