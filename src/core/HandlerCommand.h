#pragma once
// Routes the local player's commands (buttons, joystick, keyboard) to HandlerPlayer
// with the local player's user id, through the command point (`commandPoint()`), which
// a recording or a replay watches.

#include "core/CommandPoint.h"
#include "core/base/HandlerBase.h"
#include "core/base/SingleInstance.h"

#include <glm/vec2.hpp>

#include <memory>

namespace cg {

class HandlerCommand : public HandlerBase, public SingleInstance<HandlerCommand> {
 public:
  void makePlayerDoAtk();
  void makePlayerdoAttachSkill();
  void makePlayerStartMove(glm::vec2 dir);
  void makePlayerEndMove();
  void makePlayerRefreshTargetPosByPos(glm::vec2 pos);
  /// The aim at the nearest visible mob is the game's own pick from the world, made the
  /// same way in a replay: it goes straight to the player, unrecorded.
  void makePlayerRefreshTargetPosByMobId(int mobId);
  void makePlayerInteractive();
  /// The selected prop placed, or the prop taken back, where the local player stands.
  void makePlayerPutProps();
  void makePlayerRecoverProps();

  /// The point every command passes; none before the handler is created.
  CommandPoint* commandPoint() const { return m_point.get(); }

 protected:
  void onCreate() override;

 private:
  void issue(PlayerCommand::Kind kind, glm::vec2 vec = glm::vec2(0.0f));
  std::unique_ptr<CommandPoint> m_point;
};

}  // namespace cg
