/*
 * Turns a move order into the velocity of the mob's body. An order (moveToPlayer, moveToTarget,
 * startStroll) only stores state, target, range and probe layer, or a stroll direction;
 * onFrameTick then steers by that state each frame. Coming within range or finding the target dead
 * sets the state back to NONE, which is how the caller learns that the order has ended. Knock-back
 * and freezing take over the velocity without touching the order, so the mob resumes it
 * afterwards. The probes at the end read the same target and layer and move nothing.
 */
#include "actors/MobMoveBev.h"

#include "actors/CrystalBev.h"
#include "actors/FollowMobBev.h"
#include "actors/HandlerPlayer.h"
#include "actors/HandlerPlayerProps.h"
#include "actors/MobBev.h"
#include "config/MobAttrConfig.h"
#include "config/MobConfig.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody2D.h"
#include "platform/random/Random.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <numbers>
#include <optional>

namespace cg {

using platform::SceneObject;
using SpecialStateType = RoleData::SpecialStateType;
using NormalStateType = RoleData::NormalStateType;

namespace {

// Serves both as the length of one nudge and as the slack beyond the range before a nudge is
// given, so a nudge does not carry the mob inside the range.
constexpr float c_forceFollowStep = 0.2f;
constexpr float c_probeStart = 0.5f;
constexpr float c_probeDistance = 100.0f;
constexpr float c_relaySightDistance = 255.0f;
constexpr float c_relayMissDistance = 10.0f;

float degreesOf(const glm::vec2& v) { return std::atan2(v.y, v.x) * 180.0f / std::numbers::pi_v<float>; }

glm::vec2 dirOfDegrees(float degrees) {
  const float r = degrees * std::numbers::pi_v<float> / 180.0f;
  return {std::cos(r), std::sin(r)};
}

float lengthSqr(const glm::vec2& v) { return glm::dot(v, v); }

/// The collider's object is `target` or hangs below it.
bool belongsTo(const SceneObject* object, const SceneObject* target) {
  // Climbs from the hit object to the root, so a collider on a child of the target counts as the
  // target. A null object gives false.
  for (const SceneObject* o = object; o; o = o->parent()) {
    if (o == target) return true;
  }
  return false;
}

struct CrystalInfo {
  glm::vec2 position{0.0f};
  int defRangeSqr = 0;
};

/// Where the crystal stands and how far its defence reaches; the origin and 0 between runs.
CrystalInfo crystalInfo() {
  CrystalInfo info;
  if (const CrystalBev* crystal = CrystalBev::Instance()) {
    info.position = glm::vec2(crystal->transform().position());
    info.defRangeSqr = crystal->m_defRangeSqr;
  }
  return info;
}

}  // namespace

void MobMoveBev::findParts() const {
  if (m_bPartsFound) return;
  // Set before the lookups and never cleared, so the search runs once even when a part is missing;
  // a component added to the mob later is not picked up.
  m_bPartsFound = true;
  m_mobBev = getComponent<MobBev>();
  m_rigidbody2D = getComponent<platform::RigidBody2D>();
  m_followMobBev = getComponent<FollowMobBev>();
}

const IRoleInfo* MobMoveBev::targetInfo() {
  SceneObject* target = m_targetGameObj.get();
  // Looks the role up again when the target changed, or when the remembered role component was
  // destroyed while its object lived on. A target without a role is remembered as null and not
  // searched again.
  if (target != m_infoTarget || (m_targetInfo && !m_targetInfoComponent)) {
    m_infoTarget = target;
    IRoleInfo* info = target ? target->getComponent<IRoleInfo>() : nullptr;
    m_targetInfo = info;
    // Held as a handle too, so a role component destroyed on its own is not read.
    m_targetInfoComponent = dynamic_cast<platform::Component*>(info);
  }
  return m_targetInfo;
}

void MobMoveBev::onStart() { findParts(); }

glm::vec2 MobMoveBev::ownPos() const { return glm::vec2(transform().position()); }

void MobMoveBev::setVelocity(const glm::vec2& velocity) {
  if (platform::RigidBody2D* body = m_rigidbody2D.get()) body->setVelocity(velocity);
}

void MobMoveBev::setMoveToState(MoveToState state) {
  // Repeating a state overwrites the last one too. startStroll depends on this pair: after STROLL
  // then TO_PLAYER it still refuses, and only when arrival sets NONE (last is now TO_PLAYER) may
  // the mob stroll again.
  m_lastMoveToState = m_currMoveToState;
  m_currMoveToState = state;
}

void MobMoveBev::moveToPlayer(float range) {
  findParts();
  setMoveToState(MoveToState::TO_PLAYER);
  m_layerMoveCheck = c_layerMoveToPlayer;
  m_needMoveToTargetRange = range;
  refreshNearPlayerGroupGB();
  m_bForceFollow = false;
}

void MobMoveBev::moveToTarget(SceneObject* targetGameObj, float range, bool forceFollow) {
  findParts();
  m_targetGameObj = targetGameObj;
  setMoveToState(MoveToState::TO_TARGETGAMEOBJECT);
  m_layerMoveCheck = c_layerMoveToTarget;
  m_needMoveToTargetRange = range;
  m_bForceFollow = forceFollow;
}

void MobMoveBev::startStroll() {
  findParts();
  if (m_lastMoveToState == MoveToState::STROLL || m_currMoveToState == MoveToState::STROLL) return;
  setMoveToState(MoveToState::STROLL);
  refreshStrollDir();
}

void MobMoveBev::refreshNearPlayerGroupGB() {
  findParts();
  const MobBev* mob = m_mobBev.get();
  const glm::vec2 own = ownPos();
  HandlerPlayerProps* props = HandlerPlayerProps::Instance();
  SceneObject* q = props ? props->getNearPropsGB(own) : nullptr;
  const MobType* type = mob ? mob->getMobType() : nullptr;
  // Mobs that go straight for the crystal end here and never consider the player, even when no
  // prop was found and the target becomes null.
  if (type && type->m_mobAttrType && type->m_mobAttrType->m_bIsDirectAtkCrystal) {
    m_targetGameObj = q;
    return;
  }
  HandlerPlayer* players = HandlerPlayer::Instance();
  SceneObject* p = players ? players->getNearPlayerGameObj(own) : nullptr;
  // The player wins only when strictly nearer, or when there is no prop; a tie goes to the prop.
  // At distances 3 and 4 the squares 9 and 16 are compared, which spares the roots.
  if (p && (!q || lengthSqr(glm::vec2(p->transform().position()) - own) <
                      lengthSqr(glm::vec2(q->transform().position()) - own))) {
    m_targetGameObj = p;
  } else {
    m_targetGameObj = q;
  }
}

SceneObject* MobMoveBev::TargetGameObj() {
  if (!m_targetGameObj.get() && (m_currMoveToState == MoveToState::STROLL || m_currMoveToState == MoveToState::NONE)) {
    refreshNearPlayerGroupGB();
  }
  return m_targetGameObj.get();
}

float MobMoveBev::getMoveSpeed() const {
  findParts();
  const MobBev* speedMob = m_mobBev.get();
  if (FollowMobBev* follow = m_followMobBev.get()) {
    // A chain member walks at its leader's speed so that the chain keeps together; without a
    // leader it falls back to its own.
    if (const MobBev* leaderMob = follow->leader().mobBev()) speedMob = leaderMob;
  }
  if (!speedMob) return 0.0f;
  // The attribute counts hundredths of a unit per second: 250 gives 2.5.
  return static_cast<float>(speedMob->getRoleAttrValue(RoleData::AttrLevelType::CURR, RoleData::AttrType::MOVE_SPEED)) *
         0.01f;
}

bool MobMoveBev::targetAlive() {
  if (!m_targetGameObj.get()) return false;
  const IRoleInfo* info = targetInfo();
  // A target without role information cannot die, so it counts as alive for as long as its object
  // exists.
  return !info || info->isAlive();
}

std::optional<glm::vec2> MobMoveBev::updateMoveToTarget() {
  SceneObject* target = m_targetGameObj.get();
  if (!target) return std::nullopt;
  if (!targetAlive()) {
    setMoveToState(MoveToState::NONE);
    return std::nullopt;
  }
  const glm::vec2 v = glm::vec2(target->transform().position()) - ownPos();
  const float d = glm::length(v);
  // Returning here also protects the division below: with a range of zero or more, d is above zero
  // once this test is passed. The vector returned from this branch is not normalized, unlike the
  // one at the end.
  if (d <= m_needMoveToTargetRange) {
    setMoveToState(MoveToState::NONE);
    setVelocity(glm::vec2(0.0f));
    return v;
  }
  const glm::vec2 u = v / d;
  setVelocity(u * getMoveSpeed());
  return u;
}

void MobMoveBev::onFrameTick(float) {
  // Opens the next frame for onCollisionEnter, which lets one contact per frame change the stroll.
  m_FramCollision = false;
  MobBev* mob = m_mobBev.get();
  if (!mob) return;
  const SpecialStateType s = mob->getSpecialStateType();
  // Returns before the state is looked at, so the order, its target and its range survive the
  // knock-back or the freeze.
  if (s == SpecialStateType::REPEL || s == SpecialStateType::FROZEN) {
    setVelocity(mob->isInSpecialMoving() ? mob->getSpecialSpeed() : glm::vec2(0.0f));
    return;
  }
  if (s == SpecialStateType::LEVEL_UP || s == SpecialStateType::Dormant) setVelocity(glm::vec2(0.0f));

  std::optional<glm::vec2> atkDir;  // the attack direction the move gave, if any
  switch (m_currMoveToState) {
    case MoveToState::NONE:
      return;
    case MoveToState::TO_PLAYER: {
      const IRoleInfo* info = targetInfo();
      // The target is chosen again only when it is dead, gone or has no role information. A living
      // target is kept even when another comes nearer.
      if (!info || !info->isAlive()) refreshNearPlayerGroupGB();
      atkDir = updateMoveToTarget();
      break;
    }
    case MoveToState::TO_TARGETGAMEOBJECT: {
      atkDir = updateMoveToTarget();
      const SceneObject* target = m_targetGameObj.get();
      if (m_bForceFollow && target) {
        const glm::vec2 v = glm::vec2(target->transform().position()) - ownPos();
        const float d = glm::length(v);
        // Moves the object directly, on top of the velocity set above. With range 1.0 a mob at
        // distance 1.5 is put at 1.3 in this frame, while one at 1.15 is left to its velocity
        // alone.
        if (d >= m_needMoveToTargetRange + c_forceFollowStep) {
          transform().setPosition(transform().position() + glm::vec3(v / d * c_forceFollowStep, 0.0f));
        }
      }
      break;
    }
    case MoveToState::STROLL:
      if (engine().clock().gameTime() >= m_strollStartTime + m_strollLoopTime) refreshStrollDir();
      break;
  }

  // A mob that may walk faces its target; that turn replaces the one the attack direction
  // would give, so the object is turned once (one angle computed) rather than twice. A
  // mob's refreshAtkDir is the role's: it stores the direction and turns the object.
  const SceneObject* target = m_targetGameObj.get();
  const NormalStateType state = mob->getStateValue();
  const bool faceTarget = target &&
                          mob->getRoleAttrValue(RoleData::AttrLevelType::CURR, RoleData::AttrType::MOVE_SPEED) > 0 &&
                          (state == NormalStateType::MOVE || state == NormalStateType::IDLE);
  if (atkDir) {
    if (faceTarget) {
      // Only stored here, since the block below does the turning; calling refreshAtkDir would turn
      // the object a second time.
      mob->m_atkDir = *atkDir;
    } else {
      mob->refreshAtkDir(*atkDir);
    }
  }
  // Also applies while strolling, where no attack direction was given: a mob that still has a
  // target looks at it while walking another way.
  if (faceTarget) {
    const glm::vec2 v = glm::vec2(target->transform().position()) - ownPos();
    transform().setEulerAngles(glm::vec3(0.0f, 0.0f, degreesOf(v)));
  }
}

void MobMoveBev::refreshStrollDir() {
  findParts();
  platform::Random& random = platform::Random::engine();
  m_strollStartTime = engine().clock().gameTime();
  m_strollLoopTime = random.range(1.0f, 3.0f);
  const CrystalInfo crystal = crystalInfo();
  const glm::vec2 c = crystal.position - ownPos();
  const int k = static_cast<int>(lengthSqr(c));
  float base = 0.0f;
  int offset = 0;
  // Far outside the defence circle the stroll heads back to the crystal, up to about 30 degrees
  // off. With a squared reach of 25, a mob 12 away gives 144 - 25 = 119 and turns back; at 11
  // away, 121 - 25 = 96 leaves it free.
  if (k - crystal.defRangeSqr > 100) {
    base = degreesOf(c);
    offset = random.range(-30, 30);
  } else {
    const MobBev* mob = m_mobBev.get();
    const MobType* type = mob ? mob->getMobType() : nullptr;
    const int a = type && type->m_mobAttrType ? type->m_mobAttrType->m_dangerAngle : 0;
    // Measured from the reverse of the attack direction, so that the danger angle cuts a wedge out
    // around the attack direction itself. An angle of 90 gives offsets from -135 to 135, which
    // keeps the mob at least 45 degrees off its attack direction; 0 permits every direction.
    base = degreesOf(-(mob ? mob->getAtkDir() : glm::vec2(1.0f, 0.0f)));
    offset = random.range(a / 2 - 180, 180 - a / 2);
  }
  m_strollDir = dirOfDegrees(base + static_cast<float>(offset));
  // The speed is read once per choice, so a change of speed shows only at the next one.
  setVelocity(m_strollDir * getMoveSpeed());
}

void MobMoveBev::onCollisionEnter(const platform::Contact&) {
  // Several contacts in one frame would each draw a new direction; the first one is enough.
  if (m_FramCollision) return;
  m_FramCollision = true;
  if (m_currMoveToState == MoveToState::STROLL) refreshStrollDir();
}

bool MobMoveBev::castReachesTarget(const glm::vec2& origin, const glm::vec2& dir, float distance, bool circle,
                                   glm::vec2* hitCentroid) {
  platform::PhysicsWorld* world = platform::PhysicsWorld::of(engine());
  const SceneObject* target = m_targetGameObj.get();
  if (!world) return false;
  const platform::LayerMask mask = world->collisionMask(m_layerMoveCheck);
  if (circle) {
    const MobBev* mob = m_mobBev.get();
    const float radius = mob ? mob->getRadius() : 0.5f;
    const auto hit = world->circleCast(origin, radius, dir, distance, mask);
    // Written for a hit on anything, not just the target, and left alone on a miss. The relay scan
    // relies on both: it presets the value for a miss and wants the stopping point for a hit.
    if (hitCentroid && hit) *hitCentroid = hit->centroid;
    return hit && target && belongsTo(hit->object, target);
  }
  const auto hit = world->raycast(origin, dir, distance, mask);
  return hit && target && belongsTo(hit->object, target);
}

bool MobMoveBev::canDirectMoveToTarget() {
  findParts();
  const SceneObject* target = m_targetGameObj.get();
  if (!target) return false;
  const glm::vec2 v = glm::vec2(target->transform().position()) - ownPos();
  // On top of the target there is no direction to normalize, so the answer is no.
  if (lengthSqr(v) <= 0.0f) return false;
  const glm::vec2 u = glm::normalize(v);
  return castReachesTarget(ownPos() + c_probeStart * u, u, c_probeDistance, true, nullptr);
}

bool MobMoveBev::testHasMovetoTargetRelayPos() {
  findParts();
  const SceneObject* target = m_targetGameObj.get();
  if (!target) return false;
  const glm::vec2 own = ownPos();
  const glm::vec2 targetPos(target->transform().position());
  const glm::vec2 v = targetPos - own;
  const float base = degreesOf(v);
  const int b = m_scanIntervalAngle;
  // A step of 0 would divide by zero; it gives no directions, as does a step above 180, and the
  // scan fails. The default step of 4 gives 45 directions.
  const int count = b == 0 ? 0 : 180 / b;
  int n = platform::Random::engine().range(1, 4);
  if (count < 1) return false;
  const bool far = glm::length(v) > m_needMoveToTargetRange;
  bool found = false;
  for (int i = 0; i < count; ++i) {
    const int s = i % 2 == 0 ? 1 : -1;
    // Alternates sides with a growing angle, relying on integer division towards zero: with b = 4,
    // i = 0, 1, 2, 3 gives c = 4, -4, 8, -8.
    const int c = b * (s * (i + 2) / 2);
    // Beyond the range the fan opens around the line to the target. Within it the scan starts at
    // the sides instead: c = 4, -4, 8, -8 becomes 90, -98, 86, -102.
    const int offset = far ? c : (c <= 0 ? c - b - 90 : b - c + 90);
    const glm::vec2 w = dirOfDegrees(base + static_cast<float>(offset));
    glm::vec2 p = own + c_relayMissDistance * w;  // where the probe ends when it hits nothing
    castReachesTarget(own + c_probeStart * w, w, c_probeDistance, true, &p);
    const glm::vec2 toTarget = targetPos - p;
    // The second probe is a thin ray from the candidate point to the target; the length test keeps
    // a zero vector out of normalize.
    const bool valid = lengthSqr(toTarget) > 0.0f &&
                       castReachesTarget(p, glm::normalize(toTarget), c_relaySightDistance, false, nullptr);
    if (valid) m_moveToTargetRelayPos = p;
    // From the first valid point on, every direction counts down, valid or not, and each later
    // valid point replaces the kept one. With n = 2 the scan returns at the third direction
    // counted from the first valid one, so the draw varies which point is used.
    if (valid || found) {
      n -= 1;
      found = true;
      if (n < 0) return true;
    }
  }
  return false;
}

glm::vec2 MobMoveBev::getMoveToTargetDir() const {
  const SceneObject* target = m_targetGameObj.get();
  return target ? glm::vec2(target->transform().position()) - ownPos() : glm::vec2(0.0f);
}

// Not normalized, and the relay point is the origin until a scan has stored one, so call
// testHasMovetoTargetRelayPos first.
glm::vec2 MobMoveBev::getMoveToTargetRelayPosDir() const { return m_moveToTargetRelayPos - ownPos(); }

}  // namespace cg
