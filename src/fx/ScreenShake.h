#pragma once
// A camera shake that fades: kicks add to an amount in [0, 1] that falls by `c_decay`
// per game second, and the offset is the amount squared times `c_maxOffset` along a
// smooth wobble, so it never exceeds `c_maxOffset` on either axis however many kicks pile
// up. No random draws: the run's generator, and so a replayed run, is left untouched.

#include <glm/vec2.hpp>

namespace cg {

class ScreenShake {
 public:
  /// Farthest the camera moves from its place, in world units.
  static constexpr float c_maxOffset = 0.35f;
  /// Amount lost per game second (a full shake is over in 1/c_decay s).
  static constexpr float c_decay = 2.5f;
  /// The crystal hit, and a boss arriving.
  static constexpr float c_crystalHit = 0.35f;
  static constexpr float c_bossArrival = 0.9f;

  /// Adds `amount` (negative counts as 0); the total stays at most 1.
  void kick(float amount);
  /// Moves the shake on by `seconds` of game time.
  void update(float seconds);
  /// The camera's offset now; (0, 0) once the shake has died down.
  glm::vec2 offset() const;
  float amount() const { return m_amount; }
  void stop() { m_amount = 0.0f; }

 private:
  float m_amount = 0.0f;
  float m_time = 0.0f;
};

}  // namespace cg
