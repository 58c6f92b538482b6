#pragma once
// Spins its object at 100 degrees per second about the vertical axis, keeping the other
// two angles it started with.

#include "platform/scene/Component.h"

#include <glm/vec3.hpp>

namespace cg {

class Rotate : public platform::Component {
 public:
  /// Current Euler angles in degrees.
  glm::vec3 angle{0.0f};

 protected:
  void onStart() override;
  void onFrameTick(float deltaTime) override;
};

}  // namespace cg
