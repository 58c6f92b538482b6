#pragma once
// A stand-in player for headless and demo runs. It starts a run from the main menu by
// pressing its start button, then plays through the same commands the joystick and the
// buttons issue: it circles the crystal, keeps its distance from mobs, attacks whenever a
// mob is within the gun's reach (aiming is the input layer's usual nearest-visible-mob
// search) and casts the attached skill now and then when mobs are close.

#include "platform/scene/Component.h"

#include <glm/vec2.hpp>

namespace cg::platform {
class Scene;
}

namespace cg::app {

class Autoplay : public platform::Component {
 public:
  /// Radius of the circle around the crystal the player keeps to.
  static constexpr float c_orbitRadius = 3.5f;
  /// Mobs closer than this push the chosen direction away from them.
  static constexpr float c_keepAway = 3.0f;
  /// Game seconds between two status lines in the log.
  static constexpr float c_reportSeconds = 10.0f;
  /// The attached skill is cast when a mob is this close, at most once per interval.
  static constexpr float c_attachRange = 5.0f;
  static constexpr float c_attachInterval = 2.0f;

  /// Adds the autoplay object to the scene.
  static Autoplay* install(platform::Scene& scene);

  /// The direction a player at `pos` should move in, given the mobs around it.
  static glm::vec2 chooseDirection(glm::vec2 pos);
  /// Distance to the nearest active mob, or a huge number.
  static float nearestMobDistance(glm::vec2 pos);

  int runsStarted() const { return m_runsStarted; }

 protected:
  void onFrameTick(float deltaTime) override;

 private:
  bool pressStart();
  int m_runsStarted = 0;
  float m_sinceReport = 0.0f;
  float m_sinceAttach = 0.0f;
};

}  // namespace cg::app
