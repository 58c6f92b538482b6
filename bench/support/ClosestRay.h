// A plain Box2D closest-hit ray with a category filter: what a game written on Box2D
// directly would cast for a bullet, the yardstick of the engine's own ray casts and the
// rays of the physics-only floor.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>

namespace cg::bench {

/// A closest-hit ray with the engine's rule for a start inside a shape: that shape
/// is met at once (b2World::RayCast passes over it). A game on Box2D that wants a bullet
/// to hit the mob that walked onto it writes this walk of the broad phase: the shape's own
/// ray test, and a point test where the shape's box holds the start.
class ClosestRayFromInside {
 public:
  ClosestRayFromInside(const b2World& world, std::uint16_t mask)
      : m_broadPhase(world.GetContactManager().m_broadPhase), m_mask(mask) {}

  /// Casts from `from` to `to`; true when a shape of the mask's categories was met. Out
  /// of line like the engine's ray, so that a profiler counts the two alike.
  [[gnu::noinline]] bool cast(const b2Vec2& from, const b2Vec2& to) {
    fixture = nullptr;
    fraction = 1.0f;
    m_origin = from;
    b2RayCastInput input;
    input.p1 = from;
    input.p2 = to;
    input.maxFraction = 1.0f;
    m_broadPhase.RayCast(this, input);
    return fixture != nullptr;
  }

  /// The first shape met by the last cast and where along it (0 for a start inside).
  b2Fixture* fixture = nullptr;
  float fraction = 1.0f;

  // Box2D's tree calls this for each shape whose box the ray crosses.
  float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
    auto* proxy = static_cast<b2FixtureProxy*>(m_broadPhase.GetUserData(proxyId));
    b2Fixture* candidate = proxy->fixture;
    if ((candidate->GetFilterData().categoryBits & m_mask) == 0) return -1.0f;
    b2RayCastOutput output;
    if (candidate->RayCast(&output, input, proxy->childIndex)) {
      fixture = candidate;
      fraction = output.fraction;
      return output.fraction;
    }
    const b2AABB& box = m_broadPhase.GetFatAABB(proxyId);
    if (box.lowerBound.x <= m_origin.x && m_origin.x <= box.upperBound.x && box.lowerBound.y <= m_origin.y &&
        m_origin.y <= box.upperBound.y && candidate->TestPoint(m_origin)) {
      fixture = candidate;
      fraction = 0.0f;
      return 0.0f;  // nothing comes before the start
    }
    return -1.0f;
  }

 private:
  const b2BroadPhase& m_broadPhase;
  std::uint16_t m_mask;
  b2Vec2 m_origin{0.0f, 0.0f};
};

}  // namespace cg::bench
