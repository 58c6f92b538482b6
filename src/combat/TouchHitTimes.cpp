#include "combat/TouchHitTimes.h"

#include <algorithm>

namespace cg {

bool TouchHitTimes::tryHit(platform::SceneObject& target, double now, double interval) {
  std::erase_if(m_list, [](const Entry& e) { return !e.m_target; });
  for (Entry& e : m_list) {
    if (e.m_target.get() != &target) continue;
    // A small tolerance: intervals that are whole numbers of frames must not slip a frame
    // through rounding of the accumulated game time.
    if (now - e.m_lastHit < interval - 1e-6) return false;
    e.m_lastHit = now;
    return true;
  }
  m_list.push_back({platform::Ref<platform::SceneObject>(&target), now});
  return true;
}

}  // namespace cg
