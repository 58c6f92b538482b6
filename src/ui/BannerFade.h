#pragma once
// The timing of a banner: fully opaque for a fixed time, then fading out linearly.

namespace cg {

class BannerFade {
 public:
  /// Starts the opaque phase at `now`.
  void restart(double now);
  /// The banner's alpha at `now`: 1 for `fixedTime` seconds, then falling to 0 over
  /// `fadeTime` seconds. Sets `finished` once the fade has run its full time.
  float advance(double now, float fixedTime, float fadeTime, bool& finished);
  bool fading() const { return m_doFade; }

 private:
  double m_stateTime = 0.0;
  bool m_doFade = false;
};

}  // namespace cg
