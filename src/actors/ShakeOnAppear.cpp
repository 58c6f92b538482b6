/*
 * Each enable shakes the camera once; without a CameraFollow nothing happens.
 */
#include "actors/ShakeOnAppear.h"

#include "actors/CameraFollow.h"

namespace cg {

void ShakeOnAppear::onEnable() {
  if (CameraFollow* camera = CameraFollow::Instance()) camera->shake(m_amount);
}

}  // namespace cg
