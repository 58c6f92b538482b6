// The size of the battle the frame benchmarks measure, shared so the whole-frame and the
// bullets-only figures always describe the same crowd.
#pragma once

namespace cg::bench {

inline constexpr int kMobs = 300;
inline constexpr int kBullets = 1000;
/// One 50 Hz frame, one physics step.
inline constexpr float kStep = 0.02f;

}  // namespace cg::bench
