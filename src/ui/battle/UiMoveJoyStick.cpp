#include "ui/battle/UiMoveJoyStick.h"

#include "actors/HandlerPlayer.h"
#include "actors/PlayerBev.h"
#include "core/HandlerCommand.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Engine.h"
#include "ui/battle/LocalAim.h"

#include <glm/geometric.hpp>

namespace cg {

void UiMoveJoyStick::onStart() {
  Joystick::onStart();
  if (platform::PhysicsWorld* physics = platform::PhysicsWorld::current()) {
    m_palyerBallCollisionLayer = physics->collisionMask("BallCollider");
  }
}

void UiMoveJoyStick::onPointerDown(const platform::PointerEvent& event) {
  m_bTouch = true;
  Joystick::onPointerDown(event);
}

void UiMoveJoyStick::onPointerUp(const platform::PointerEvent& event) {
  m_bTouch = false;
  Joystick::onPointerUp(event);
}

void UiMoveJoyStick::letGo() {
  // Let go as the HUD hides: the stop is the stick's own command (a replay gives it here too).
  const CommandPoint::SourceScope source(CommandSource::STICK);
  m_bTouch = false;
  // Before its first tick the stick has not taken its resting place yet.
  if (baseRect) resetStick();
  if (!m_bLastMove) return;
  m_bLastMove = false;
  if (HandlerCommand* command = HandlerCommand::Instance()) command->makePlayerEndMove();
}

void UiMoveJoyStick::onFrameTick(float) {
  // A paused game takes no commands: held on, the stick moves the hero again once the
  // pause ends (let go meanwhile, it stops them then).
  if (engine().clock().paused()) return;
  const CommandPoint::SourceScope source(CommandSource::STICK);
  const std::optional<LocalAim> aim = aimLocalPlayer(m_palyerBallCollisionLayer);
  if (!aim) return;
  HandlerCommand* command = aim->command;
  const glm::vec2 p = aim->position;
  const int target = aim->targetMobId;

  if (m_bTouch) {
    const glm::vec2 dir = Direction();
    command->makePlayerStartMove(dir);
    if (target == 0) {
      const float len = glm::length(dir);
      command->makePlayerRefreshTargetPosByPos(len > 0.0f ? p + dir / len * 2.0f : p);
    }
    m_bLastMove = true;
  } else if (m_bLastMove) {
    m_bLastMove = false;
    command->makePlayerEndMove();
  }
}

}  // namespace cg
