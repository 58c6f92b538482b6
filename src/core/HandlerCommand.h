#pragma once
// Routes the local player's commands (buttons, joystick, keyboard) to HandlerPlayer
// with the local player's user id. No state.

#include "core/base/HandlerBase.h"
#include "core/base/SingleInstance.h"

#include <glm/vec2.hpp>

namespace cg {

class HandlerCommand : public HandlerBase, public SingleInstance<HandlerCommand> {
 public:
  void makePlayerDoAtk();
  void makePlayerdoAttachSkill();
  void makePlayerStartMove(glm::vec2 dir);
  void makePlayerEndMove();
  void makePlayerRefreshTargetPosByPos(glm::vec2 pos);
  void makePlayerRefreshTargetPosByMobId(int mobId);
  void makePlayerInteractive();

 protected:
  void onCreate() override { publishInstance(); }
};

}  // namespace cg
