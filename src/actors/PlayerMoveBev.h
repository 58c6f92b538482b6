#pragma once
// Moves the player: a steady velocity along the input direction while it may move, the
// knock-back velocity while repelled, and standing still when frozen, dormant or idle.

#include "platform/scene/Component.h"

#include <glm/vec2.hpp>

namespace cg {

class PlayerBev;
class RoleData;

class PlayerMoveBev : public platform::Component {
 public:
  /// Written by the player component when it creates this one.
  void setRoleData(RoleData* roleData) { m_roleData = roleData; }
  void setPlayerBev(PlayerBev* playerBev) { m_playerBev = playerBev; }

  /// Special state NONE, LEVEL_UP or CORROSION and normal state MOVE or IDLE.
  bool checkCanMove() const;
  /// When the player may move: moves along normalised `dir` at the current MOVE_SPEED.
  /// Otherwise nothing, so the previous direction stays. A zero `dir` stands still.
  void startMove(glm::vec2 dir);
  /// Stops asking to move; the body stops at once only when it may move (a knock-back
  /// keeps its own velocity).
  void endMove();
  /// Knocked back, or asked to move.
  bool isMoving() const;
  /// Puts the player at (x, y, 0).
  void teleportPos(glm::vec2 pos);
  glm::vec2 MoveDir() const { return m_moveDir; }
  /// How many times endMove ran (tools and tests: input must end a move exactly once).
  int endMoveCount() const { return m_endMoveCount; }

 protected:
  void onFrameTick(float deltaTime) override;

 private:
  void setVelocity(glm::vec2 velocity);

  RoleData* m_roleData = nullptr;
  PlayerBev* m_playerBev = nullptr;
  glm::vec2 m_moveDir{1.0f, 0.0f};
  bool m_bMoving = false;
  int m_endMoveCount = 0;
};

}  // namespace cg
