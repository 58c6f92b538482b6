#pragma once
// The physics layers and their collision matrix, a project asset
// ("settings/physics.json"). A layer's collision mask is the set of layers it collides
// with; queries take such masks, and Box2D filters contacts with them. File format:
//   { "layers": [16 names, "" for an unused layer],
//     "collisions": { "Player": ["Default", "Mob", ...], ... } }
// A pair of layers collides when either one's list names the other, so the matrix is
// symmetric whichever way it is written; a layer no list names collides with nothing.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace cg::platform {

class Resources;

/// A set of physics layers, one bit per layer (bit n = layer n).
using LayerMask = std::uint16_t;

class PhysicsSettings {
 public:
  static constexpr int kLayerCount = 16;
  static constexpr LayerMask kAllLayers = 0xFFFF;
  /// Resource path of the settings file (under the asset roots).
  static constexpr std::string_view kResourcePath = "settings/physics.json";

  /// The bit of one layer, or 0 for a number outside 0–15.
  static LayerMask layerBit(int layer) {
    return layer >= 0 && layer < kLayerCount ? static_cast<LayerMask>(1u << layer) : LayerMask{0};
  }

  /// Every layer collides with every other and only layer 0 has a name ("Default"):
  /// what the game runs on when the settings file is missing or broken.
  PhysicsSettings();

  /// Parses the settings JSON. On any problem returns false with `error` naming the
  /// field and what would fix it, and leaves this object unchanged.
  bool parse(std::string_view json, std::string& error);
  /// Loads the settings file from `resources`; on failure logs the error and keeps the
  /// current values.
  bool load(const Resources& resources);

  const std::string& layerName(int layer) const;
  /// The layer with this name, or -1.
  int findLayer(std::string_view name) const;
  /// The collision mask of `layer` (0 for a number outside 0–15).
  LayerMask collisionMask(int layer) const;
  bool collides(int a, int b) const { return (collisionMask(a) & layerBit(b)) != 0; }
  /// The bits of the named layers; an unknown name is logged and adds nothing.
  LayerMask maskOf(std::initializer_list<std::string_view> names) const;

  /// Copies the layer names into LayerNames::shared(), which templates read.
  void publishLayerNames() const;

 private:
  std::array<std::string, kLayerCount> m_names;
  std::array<LayerMask, kLayerCount> m_masks;
};

}  // namespace cg::platform
