#pragma once
// The one owner of a slowed game: it lowers the time scale and shortens the physics step
// together, remembers the step the game ran at before, and puts both back. Entering
// while already slowed keeps the step it remembered, so a second death (or any other
// caller) can never save an already shortened step as the normal one.

namespace cg::platform {
class Clock;
}

namespace cg {

class SlowMotion {
 public:
  explicit SlowMotion(platform::Clock& clock) : m_clock(clock) {}
  ~SlowMotion() { leave(); }
  SlowMotion(const SlowMotion&) = delete;
  SlowMotion& operator=(const SlowMotion&) = delete;

  /// Game time runs at `scale` and the physics step is divided by `stepDivisor`, both
  /// measured from the normal pace.
  void enter(float scale, float stepDivisor);
  /// Back to the normal pace; nothing when not slowed.
  void leave();
  bool active() const { return m_active; }

 private:
  platform::Clock& m_clock;
  bool m_active = false;
  float m_normalScale = 1.0f;
  float m_normalStep = 0.0f;
};

}  // namespace cg
