/*
 * Reads the transform's angles once at the start, then turns its own copy and writes all three
 * back each frame.
 */
#include "fx/Rotate.h"

#include "platform/scene/Transform.h"

namespace cg {

namespace {
constexpr float c_degreesPerSecond = 100.0f;
}

void Rotate::onStart() { angle = transform().eulerAngles(); }

void Rotate::onFrameTick(float deltaTime) {
  angle.y += deltaTime * c_degreesPerSecond;
  transform().setEulerAngles(angle);
}

}  // namespace cg
