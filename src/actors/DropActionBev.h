#pragma once
// The fling of a fresh drop: it shoots out along a direction and slows to a stop; then,
// if the object is a pick-up, it starts flying to the player. The component switches
// itself off at the stop and is switched on again by the next initData, so a pooled
// drop reuses it instead of making a new one each time.

#include "platform/scene/Component.h"

#include <glm/vec3.hpp>

namespace cg {

class ItemDropActionBev : public platform::Component {
 public:
  /// Starts a fling along `dir` (normalised here; a zero vector leaves the drop in place)
  /// at `speed` units per second, slowing by `delSpeed` units per second per second.
  void initData(const glm::vec2& dir, float speed, float delSpeed);

  glm::vec3 m_dir{0.0f};
  float m_speed = 0.0f;
  float m_delSpeed = 0.0f;

 protected:
  void onFrameTick(float deltaTime) override;
};

}  // namespace cg
