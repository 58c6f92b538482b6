#pragma once
// A map decoration that keeps turning about the screen axis.

#include "platform/scene/Component.h"

namespace cg {

class MapSelfRotationBev : public platform::Component {
 public:
  /// Degrees per second (negative turns clockwise); set on the map template.
  int m_rotationSpeed = 0;

 protected:
  void onFrameTick(float deltaTime) override;
};

}  // namespace cg
