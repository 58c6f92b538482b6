#pragma once
// The count and timing of a burst: a fixed number of shots or volleys one interval
// apart after a single cast. Each shot adds the interval to the time of the next one
// rather than restarting it, so the shots keep their average spacing however the frames fall.

namespace cg {

struct ShotBurst {
  float m_intervalTime = 0.0f;
  int m_shootCount = 0;
  float m_reShootTime = 0.0f;
  int m_lastCount = 0;

  /// A burst begins: all its shots are left and the first is due at once.
  void start() {
    m_reShootTime = 0.0f;
    m_lastCount = m_shootCount;
  }
  /// One shot was fired.
  void fired() {
    m_lastCount -= 1;
    m_reShootTime += m_intervalTime;
  }
  bool running() const { return m_lastCount >= 1; }
  /// Lets `seconds` pass; true when the next shot is due.
  bool advance(float seconds) {
    m_reShootTime -= seconds;
    return m_reShootTime <= 0.0f;
  }
  /// Drops the shots that are left.
  void stop() {
    m_lastCount = 0;
    m_reShootTime = 0.0f;
  }
};

}  // namespace cg
