#include "ui/battle/BtnAttachSkill.h"

#include "core/HandlerCommand.h"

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
  const CommandPoint::SourceScope source(CommandSource::SKILL_BUTTON);
  if (isDown) cast();
}

}  // namespace cg
