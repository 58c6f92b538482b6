#include "ui/battle/BtnAttachSkill.h"

#include "core/HandlerCommand.h"
#include "platform/scene/Engine.h"

namespace cg {

namespace {

void cast() {
  if (HandlerCommand* command = HandlerCommand::Instance()) command->makePlayerdoAttachSkill();
}

}  // namespace

void BtnAttachSkill::onPointerDown(const platform::PointerEvent&) {
  isDown = true;
  cast();
}

void BtnAttachSkill::onFrameTick(float) {
  // A paused game takes no commands: held on, the button acts again once the pause ends.
  if (engine().clock().paused()) return;
  const CommandPoint::SourceScope source(CommandSource::SKILL_BUTTON);
  if (isDown) cast();
}

}  // namespace cg
