#pragma once
// Names of the 16 physics layers, so that templates and game code can say "BallCollider"
// instead of a number. The physics settings fill it at start-up.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace cg::platform {

class LayerNames {
 public:
  static constexpr int kCount = 16;

  void set(int layer, std::string name) {
    if (layer >= 0 && layer < kCount) m_names[static_cast<std::size_t>(layer)] = std::move(name);
  }
  const std::string& name(int layer) const {
    static const std::string none;
    return layer >= 0 && layer < kCount ? m_names[static_cast<std::size_t>(layer)] : none;
  }
  /// The layer with this name, or none.
  std::optional<int> find(std::string_view name) const {
    for (int i = 0; i < kCount; ++i) {
      if (!name.empty() && m_names[static_cast<std::size_t>(i)] == name) return i;
    }
    return std::nullopt;
  }

  static LayerNames& shared() {
    static LayerNames names;
    return names;
  }

 private:
  std::array<std::string, kCount> m_names;
};

}  // namespace cg::platform
