#pragma once
// Moves a mob by setting its physics body's velocity. The mob's behaviour tree gives the
// orders (chase the nearest of player, crystal and props; go to an object; stroll); this
// component keeps the move state, re-chooses targets, steers a stroll around the defence
// circle and yields to knock-back and freezing. It also offers the line-of-sight probes
// that the catapult skill uses.

#include "platform/physics/ContactListener.h"
#include "platform/scene/Component.h"

#include <glm/vec2.hpp>

#include <optional>

namespace cg::platform {
class RigidBody2D;
}

namespace cg {

class FollowMobBev;
class IRoleInfo;
class MobBev;

class MobMoveBev : public platform::Component, public platform::ContactListener {
 public:
  enum class MoveToState : int { NONE = 0, TO_PLAYER = 1, TO_TARGETGAMEOBJECT = 2, STROLL = 3 };
  static constexpr int c_layerMoveToPlayer = 10;
  static constexpr int c_layerMoveToTarget = 11;

  /// Chase the nearest of player, crystal and breakable props until within `range`.
  void moveToPlayer(float range);
  /// Go to `targetGameObj` until within `range`; `forceFollow` nudges the mob along when
  /// it falls behind (chains).
  void moveToTarget(platform::SceneObject* targetGameObj, float range, bool forceFollow);
  /// Wander; does nothing while the current or the last state is STROLL.
  void startStroll();
  bool isMovingToPlayer() const { return m_currMoveToState == MoveToState::TO_PLAYER; }
  bool isMovingToTarget() const { return m_currMoveToState == MoveToState::TO_TARGETGAMEOBJECT; }
  bool isStroll() const { return m_currMoveToState == MoveToState::STROLL; }
  MoveToState getMoveToState() const { return m_currMoveToState; }
  MoveToState CurrMoveToState() const { return m_currMoveToState; }
  MoveToState lastMoveToState() const { return m_lastMoveToState; }
  /// Every state change goes through here, keeping the old state as the last one.
  void setMoveToState(MoveToState state);

  /// Chooses the movement target: the crystal or a nearer breakable prop for mobs that
  /// go for the crystal, otherwise whichever of that and the player is nearer.
  void refreshNearPlayerGroupGB();
  /// The movement target; chosen first when there is none while standing or strolling.
  platform::SceneObject* TargetGameObj();
  /// Units per second: the mob's own speed, or a chain's current leader's.
  float getMoveSpeed() const;

  /// A circle of the mob's size reaches the target in a straight line.
  bool canDirectMoveToTarget();
  /// Scans directions fanning out from the target's and looks for a point from which the
  /// target can be seen; true when one was kept as the relay point.
  bool testHasMovetoTargetRelayPos();
  /// The relay point the last scan kept (or probed last, when it found none).
  glm::vec2 moveToTargetRelayPos() const { return m_moveToTargetRelayPos; }
  glm::vec2 getMoveToTargetDir() const;
  glm::vec2 getMoveToTargetRelayPosDir() const;

  /// Picks a new stroll direction and speed now.
  void refreshStrollDir();

  /// The range the current go-to order stops within.
  float needMoveToTargetRange() const { return m_needMoveToTargetRange; }
  /// The current go-to order nudges the mob along when it falls behind.
  bool isForceFollow() const { return m_bForceFollow; }
  /// The layer whose collision mask the order's line-of-sight probes use (c_layerMoveToPlayer or c_layerMoveToTarget).
  int moveCheckLayer() const { return m_layerMoveCheck; }
  /// The stroll's direction, loop time (seconds) and start (game time) of the last choice.
  glm::vec2 strollDir() const { return m_strollDir; }
  float strollLoopTime() const { return m_strollLoopTime; }
  double strollStartTime() const { return m_strollStartTime; }

  /// Template field: angle step of the relay scan in degrees.
  int m_scanIntervalAngle = 4;

 protected:
  void onStart() override;
  void onFrameTick(float deltaTime) override;
  void onCollisionEnter(const platform::Contact& contact) override;

 private:
  /// Finds the mob's own components on first use (orders may come before the first tick).
  void findParts() const;
  /// Walks toward the target or stops within range; returns the attack direction this
  /// gives (toward the target), none when the mob has no living target.
  std::optional<glm::vec2> updateMoveToTarget();
  void setVelocity(const glm::vec2& velocity);
  bool targetAlive();
  glm::vec2 ownPos() const;
  bool castReachesTarget(const glm::vec2& origin, const glm::vec2& dir, float distance, bool circle,
                         glm::vec2* hitCentroid);

  int m_layerMoveCheck = c_layerMoveToPlayer;
  float m_needMoveToTargetRange = 0.0f;
  bool m_bForceFollow = false;
  glm::vec2 m_moveToTargetRelayPos{0.0f};
  glm::vec2 m_strollDir{1.0f, 0.0f};
  double m_strollStartTime = 0.0;
  float m_strollLoopTime = 0.0f;
  MoveToState m_currMoveToState = MoveToState::NONE;
  MoveToState m_lastMoveToState = MoveToState::NONE;
  platform::Ref<platform::SceneObject> m_targetGameObj;
  /// The target's liveness, looked up once per target.
  const IRoleInfo* targetInfo();

  mutable platform::Ref<MobBev> m_mobBev;
  mutable platform::Ref<platform::RigidBody2D> m_rigidbody2D;
  mutable platform::Ref<FollowMobBev> m_followMobBev;
  platform::SceneObject* m_infoTarget = nullptr;
  const IRoleInfo* m_targetInfo = nullptr;
  platform::Ref<platform::Component> m_targetInfoComponent;
  bool m_FramCollision = false;
  mutable bool m_bPartsFound = false;
};

}  // namespace cg
