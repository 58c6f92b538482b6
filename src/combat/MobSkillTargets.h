#pragma once
// The targets a mob skill finds around a point: the scene objects of every collider that
// overlaps a circle on a layer mask, each object once, nearest first.

#include "platform/physics/PhysicsSettings.h"
#include "platform/scene/Ref.h"

#include <glm/vec2.hpp>

#include <vector>

namespace cg::platform {
class Collider2D;
class SceneObject;
}  // namespace cg::platform

namespace cg {

class MobSkillTargets {
 public:
  /// Room for the targets a skill finds at once around a mob, taken when the skill is
  /// made, so that its first find in the middle of a battle allocates nothing.
  MobSkillTargets() {
    m_listColliders.reserve(c_expectedTargets);
    m_listObjects.reserve(c_expectedTargets);
  }
  static constexpr std::size_t c_expectedTargets = 8;

  /// Fills the list (cleared first) and returns it. Allocates nothing once grown.
  const std::vector<platform::Ref<platform::SceneObject>>& find(const glm::vec2& center, float radius,
                                                               platform::LayerMask mask);
  /// The collision mask of a physics layer number (0 without a physics world).
  static platform::LayerMask maskOfLayer(int layer);

 private:
  std::vector<platform::Collider2D*> m_listColliders;
  std::vector<platform::Ref<platform::SceneObject>> m_listObjects;
};

/// True when `obj` can take a hit now (it has an IOnHit and is alive).
bool isLiveTarget(const platform::SceneObject* obj);

}  // namespace cg
