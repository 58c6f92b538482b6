/*
 * Passes requests to put down or recover props to the command router, doing nothing without one.
 */
#include "ui/battle/PropsCommands.h"

#include "core/HandlerCommand.h"

namespace cg {

void putPropsAtPlayer() {
  if (HandlerCommand* command = HandlerCommand::Instance()) command->makePlayerPutProps();
}

void recoverPropsAtPlayer() {
  if (HandlerCommand* command = HandlerCommand::Instance()) command->makePlayerRecoverProps();
}

}  // namespace cg
