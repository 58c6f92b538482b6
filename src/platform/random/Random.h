#pragma once
// The engine's one seedable random generator. Draw bounds are part of the contract:
// integer draws exclude the maximum, float draws include both ends. The draws are built
// on the raw output of std::mt19937 (whose sequence the standard fixes), so a seed
// gives the same game on every compiler.

#include <cstdint>
#include <random>

namespace cg::platform {

class Random {
 public:
  explicit Random(std::uint32_t seed = 5489u) : m_engine(seed) {}

  void seed(std::uint32_t seed) { m_engine.seed(seed); }

  /// Two generators are equal when they will give the same draws from now on (a copy
  /// taken to look ahead can tell whether the original has drawn since).
  bool operator==(const Random& other) const = default;

  /// An integer in [min, max). Returns min when max <= min.
  int range(int min, int max);
  /// A float in [min, max], both ends included. Returns min when max <= min.
  float range(float min, float max);
  /// A float in [0, 1].
  float value();

  /// The generator shared by the whole game.
  static Random& engine();

 private:
  std::mt19937 m_engine;
};

}  // namespace cg::platform
