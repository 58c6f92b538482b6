#pragma once
// The camera rig: follows the local player in physics ticks (the player's body moves
// there too, so the view does not jitter against it) and drifts its background child
// against the camera for a parallax effect. A shake (the crystal hit, a boss arriving)
// moves the view about that place for a moment, unless the player switched it off.

#include "core/base/SingleInstance.h"
#include "fx/ScreenShake.h"
#include "platform/scene/Component.h"

#include <glm/vec2.hpp>

namespace cg {

class CameraFollow : public platform::Component, public SingleInstance<CameraFollow> {
 public:
  /// Parallax drift of the background per unit of camera movement.
  static constexpr float c_parallax = 6.0f / 64.0f;

  /// Kept for callers that ask for a fixed point; the rig always follows the player.
  void refreshFollow(glm::vec2 pos) { (void)pos; }

  /// Kicks the shake by `amount` (ScreenShake's kicks); nothing while shakes are off.
  void shake(float amount);
  const ScreenShake& screenShake() const { return m_shake; }

  /// Set on the template: the background that drifts.
  platform::Ref<platform::SceneObject> m_childTrans;

  /// The rig's template: the camera, its z and the parallax background.
  static constexpr const char* c_rigTemplate = "Battle/CameraRig";

  /// Builds a rig at the top level of the scene from its template (a bare camera at z -10
  /// with an empty background when the template cannot be made). The game has one.
  static CameraFollow* createRig(platform::Scene& scene);

 protected:
  void onCreate() override { publishInstance(); }
  void onDestroy() override { withdrawInstance(); }
  void onPhysicsTick(float step) override;

 private:
  glm::vec2 tempChildPos{0.0f};
  ScreenShake m_shake;
};

}  // namespace cg
