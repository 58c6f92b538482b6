#include "actors/MapSelfRotationBev.h"

#include "platform/scene/Transform.h"

#include <cmath>

namespace cg {

void MapSelfRotationBev::onFrameTick(float deltaTime) {
  glm::vec3 euler = transform().localEulerAngles();
  // Kept within one turn so a long run does not lose precision in the angle.
  euler.z = std::fmod(euler.z + deltaTime * static_cast<float>(m_rotationSpeed), 360.0f);
  transform().setLocalEulerAngles(euler);
}

}  // namespace cg
