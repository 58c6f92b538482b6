#include "platform/random/Random.h"

namespace cg::platform {

int Random::range(int min, int max) {
  if (max <= min) return min;
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  // Rejection sampling keeps every value equally likely for any span.
  const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
  std::uint64_t draw = m_engine();
  while (draw >= limit) draw = m_engine();
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(draw % span));
}

float Random::value() {
  // Dividing by the largest output makes both 0 and 1 reachable.
  return static_cast<float>(static_cast<double>(m_engine()) / static_cast<double>(std::mt19937::max()));
}

float Random::range(float min, float max) {
  if (!(max > min)) return min;
  const double t = static_cast<double>(m_engine()) / static_cast<double>(std::mt19937::max());
  const double v = static_cast<double>(min) + (static_cast<double>(max) - min) * t;
  return v > max ? max : static_cast<float>(v);
}

Random& Random::engine() {
  static Random shared;
  return shared;
}

}  // namespace cg::platform
