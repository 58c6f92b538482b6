// A plain Box2D closest-hit ray with a category filter: what a game written on Box2D
// directly would cast for a bullet, the yardstick of the engine's own ray casts.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>

namespace cg::bench {

struct ClosestRay : b2RayCastCallback {
  std::uint16_t mask = 0;
  bool hit = false;
  float ReportFixture(b2Fixture* fixture, const b2Vec2&, const b2Vec2&, float fraction) override {
    if ((fixture->GetFilterData().categoryBits & mask) == 0) return -1.0f;
    hit = true;
    return fraction;
  }
};

}  // namespace cg::bench
