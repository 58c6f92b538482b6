// Keeps a fixed number of pooled player bullets in flight for the battle benchmarks: each
// call to refill() fires new ones from random points in random directions until the pool's
// active list is back to the target, so bullets that hit or time out are replaced at once.
// The shots come from a skill with no effects, so a hit costs the whole contact path but
// never kills: the mob count stays the same from frame to frame.
#pragma once

#include "config/BulletConfig.h"
#include "config/SkillConfig.h"
#include "platform/random/Random.h"

#include <cstddef>

namespace cg {
class ResPool;
class SkillShowBase;
namespace platform {
class Scene;
}
}  // namespace cg

namespace cg::bench {

class BulletStorm {
 public:
  /// Needs a ResPool in the scene; `halfExtent` bounds the square the shots start in.
  BulletStorm(platform::Scene& scene, ResPool& pool, std::size_t target, float halfExtent);

  void refill();
  std::size_t inFlight() const;

 private:
  ResPool& m_pool;
  SkillShowBase* m_skill = nullptr;
  SkillType m_skillType;
  BulletType m_bulletType;
  std::size_t m_target;
  float m_halfExtent;
  platform::Random m_rng{12345u};
};

}  // namespace cg::bench
