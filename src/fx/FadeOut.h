#pragma once
// Moves and fades one death fragment. A shatter (resetInfo, then the fragment's velocity
// in m_offset) sends it flying out: it moves at full speed, slows once its alpha drops
// below 0.65 and stops, half transparent, when the alpha drops below 0.5. A revive
// (moveToInitPos) flies it straight back home at 48 units per second. Idle (disabled)
// otherwise.

#include "platform/scene/Component.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace cg::platform {
class SpriteRenderer;
}

namespace cg {

class FadeOut : public platform::Component {
 public:
  /// Back to the template's local position, opaque white, fade clock restarted, enabled.
  void resetInfo();
  /// Starts the flight back to the template's local position.
  void moveToInitPos();

  /// Seconds that scale the fade (template field).
  float delaySecond = 5.0f;
  /// Velocity of the fly-out in world units per second.
  glm::vec3 m_offset{0.0f};

  const glm::vec2& initPos() const { return m_initPos; }
  bool isMovingToInit() const { return m_bMoveToInit; }

 protected:
  void onCreate() override;
  void onFrameTick(float deltaTime) override;

 private:
  void arrive();

  platform::SpriteRenderer* m_spriteRenderer = nullptr;
  double m_startTime = 0.0;
  glm::vec2 m_initPos{0.0f};
  bool m_bMoveToInit = false;
};

}  // namespace cg
