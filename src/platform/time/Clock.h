#pragma once
// The engine's clocks. Game time and the frame delta are scaled by the time scale;
// real time is not. A frame delta is clamped so that a stall (a debugger, a slow disk)
// does not explode the simulation. Physics runs on a fixed step accumulated in game
// time; the step length can change at run time (the death slow motion shortens it).
//
// Pausing is apart from the time scale: a paused clock runs no game time, no physics
// steps and no play time (the real time that timed waits and unscaled tweens count), and
// leaves the scale and the step exactly as they were, so a slow motion under way goes on
// as it was once the game resumes. Real time itself always runs.

#include <cstdint>

namespace cg::platform {

class Clock {
 public:
  /// Longest frame delta the game sees, in real seconds.
  static constexpr float kMaxDelta = 1.0f / 3.0f;
  static constexpr float kDefaultFixedDelta = 0.02f;

  /// Starts a new frame that lasted `realDelta` real seconds (negative counts as 0).
  void beginFrame(float realDelta);

  /// True while another fixed physics step is due this frame; consumes it.
  bool takeFixedStep();

  double gameTime() const { return m_gameTime; }
  double realTime() const { return m_realTime; }
  /// Scaled, clamped seconds of this frame.
  float deltaTime() const { return m_deltaTime; }
  /// Unscaled, clamped seconds of this frame.
  float unscaledDeltaTime() const { return m_unscaledDeltaTime; }
  /// Real seconds of unpaused frames: what real-time waits and unscaled tweens count.
  double playRealTime() const { return m_playRealTime; }
  /// Unscaled, clamped seconds of this frame, 0 while paused.
  float playDeltaTime() const { return m_paused ? 0.0f : m_unscaledDeltaTime; }
  /// Frames begun so far; the first frame is number 1.
  std::uint64_t frameCount() const { return m_frameCount; }

  float timeScale() const { return m_timeScale; }
  /// Sets the time scale; negative values count as 0 (the game pauses).
  void setTimeScale(float scale) { m_timeScale = scale < 0.0f ? 0.0f : scale; }

  /// Stops (or restarts) game time, physics and play time from the next frame on; the
  /// time scale and the physics step are left alone.
  void setPaused(bool paused) { m_paused = paused; }
  bool paused() const { return m_paused; }

  float fixedDeltaTime() const { return m_fixedDeltaTime; }
  /// Sets the physics step length in game seconds; values below 1e-4 are raised to it.
  void setFixedDeltaTime(float step) { m_fixedDeltaTime = step < 1e-4f ? 1e-4f : step; }
  /// Game time at the start of the physics step being run (or last run).
  double fixedTime() const { return m_fixedTime; }
  /// Physics steps run since start-up.
  std::uint64_t fixedStepCount() const { return m_fixedStepCount; }

 private:
  double m_gameTime = 0.0;
  double m_realTime = 0.0;
  double m_playRealTime = 0.0;
  double m_fixedTime = 0.0;
  double m_accumulator = 0.0;
  float m_deltaTime = 0.0f;
  float m_unscaledDeltaTime = 0.0f;
  float m_timeScale = 1.0f;
  float m_fixedDeltaTime = kDefaultFixedDelta;
  bool m_paused = false;
  std::uint64_t m_frameCount = 0;
  std::uint64_t m_fixedStepCount = 0;
};

}  // namespace cg::platform
