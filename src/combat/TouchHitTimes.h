#pragma once
// When each target of a touch-damage skill was last hit, so that a target that stays in
// contact is hit again only once an interval has passed. Targets are held by reference:
// one that is destroyed drops out by itself.

#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

#include <vector>

namespace cg {

class TouchHitTimes {
 public:
  /// Room for the few targets a mob touches at once (the crystal, the player, a prop),
  /// taken when the skill is made rather than at its first touch in a battle.
  TouchHitTimes() { m_list.reserve(c_expectedTargets); }
  static constexpr std::size_t c_expectedTargets = 4;

  void clear() { m_list.clear(); }
  /// True, and `now` recorded as the target's last hit, when `target` was never hit or
  /// its last hit lies at least `interval` seconds before `now`.
  bool tryHit(platform::SceneObject& target, double now, double interval);
  std::size_t size() const { return m_list.size(); }

 private:
  struct Entry {
    platform::Ref<platform::SceneObject> m_target;
    double m_lastHit = 0.0;
  };
  std::vector<Entry> m_list;
};

}  // namespace cg
