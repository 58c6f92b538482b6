/*
 * Holds the layer names and the symmetric collision matrix, filled by the constructor's defaults
 * or from JSON. load reads the text and hands it to parse, which builds both tables in locals and
 * stores them only once everything has been checked. The lookups then answer from those tables,
 * and publishLayerNames passes on whatever names are current, so it belongs after a load.
 */
#include "platform/physics/PhysicsSettings.h"

#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/scene/LayerNames.h"

#include <nlohmann/json.hpp>

namespace cg::platform {

PhysicsSettings::PhysicsSettings() {
  m_names[0] = "Default";
  m_masks.fill(kAllLayers);
}

bool PhysicsSettings::parse(std::string_view json, std::string& error) {
  // The last two arguments mean no callback and no exceptions: bad text gives a discarded value
  // instead of a throw.
  const nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
  if (root.is_discarded()) {
    error = "not valid JSON";
    return false;
  }
  if (!root.is_object()) {
    error = "expected an object with \"layers\" and \"collisions\"";
    return false;
  }
  // Rejecting unknown keys lets a misspelt one be named in the error.
  for (const auto& [key, value] : root.items()) {
    if (key != "layers" && key != "collisions") {
      error = "unknown key \"" + key + "\" (expected layers, collisions)";
      return false;
    }
  }
  const auto layers = root.find("layers");
  if (layers == root.end() || !layers->is_array() || layers->size() != kLayerCount) {
    error = "\"layers\": expected an array of exactly 16 names (\"\" for an unused layer)";
    return false;
  }
  std::array<std::string, kLayerCount> names;
  for (int i = 0; i < kLayerCount; ++i) {
    const auto& entry = (*layers)[static_cast<std::size_t>(i)];
    if (!entry.is_string()) {
      error = "\"layers\"[" + std::to_string(i) + "]: expected a name (string)";
      return false;
    }
    std::string& name = names[static_cast<std::size_t>(i)];
    name = entry.get<std::string>();
    // Compares with earlier entries only, so "Mob" at 3 and 5 is reported at 5, citing 3. Empty
    // names may repeat.
    for (int j = 0; j < i; ++j) {
      if (!name.empty() && names[static_cast<std::size_t>(j)] == name) {
        error = "\"layers\"[" + std::to_string(i) + "]: the name \"" + name + "\" is already used by layer " +
                std::to_string(j);
        return false;
      }
    }
  }
  // An empty name never matches; otherwise "" in a list would select the first unused layer.
  const auto indexOf = [&names](const std::string& name) {
    for (int i = 0; i < kLayerCount; ++i) {
      if (!name.empty() && names[static_cast<std::size_t>(i)] == name) return i;
    }
    return -1;
  };

  // Starts from no collisions, unlike the constructor's defaults, so a pair that no list mentions
  // stays apart.
  std::array<LayerMask, kLayerCount> masks{};
  const auto collisions = root.find("collisions");
  if (collisions == root.end() || !collisions->is_object()) {
    error = "\"collisions\": expected an object from layer name to the names it collides with";
    return false;
  }
  for (const auto& [rowName, list] : collisions->items()) {
    const int row = indexOf(rowName);
    if (row < 0) {
      error = "\"collisions\": \"" + rowName + "\" is not one of the names in \"layers\"";
      return false;
    }
    if (!list.is_array()) {
      error = "\"collisions\".\"" + rowName + "\": expected an array of layer names";
      return false;
    }
    for (const auto& other : list) {
      // A non-string entry also becomes -1, and dump() can print it whatever its JSON type.
      const int col = other.is_string() ? indexOf(other.get<std::string>()) : -1;
      if (col < 0) {
        error = "\"collisions\".\"" + rowName + "\": " + other.dump() + " is not one of the names in \"layers\"";
        return false;
      }
      // Sets both directions: if layer 1 lists layer 3, masks[1] gains 0x0008 and masks[3] gains
      // 0x0002. Repeating a pair changes nothing.
      masks[static_cast<std::size_t>(row)] |= layerBit(col);
      masks[static_cast<std::size_t>(col)] |= layerBit(row);
    }
  }
  m_names = std::move(names);
  m_masks = masks;
  return true;
}

bool PhysicsSettings::load(const Resources& resources) {
  // The path is given in parts here, while kResourcePath serves the messages; a change of location
  // must touch both.
  const auto text = resources.readText("settings", "physics", ".json");
  if (!text) {
    log::error("physics settings \"{0}\" not found: every layer collides with every other", kResourcePath);
    return false;
  }
  std::string error;
  if (!parse(*text, error)) {
    log::error("physics settings \"{0}\": {1}", kResourcePath, error);
    return false;
  }
  return true;
}

const std::string& PhysicsSettings::layerName(int layer) const {
  // Static because a reference is returned, which must outlive the call.
  static const std::string none;
  return layer >= 0 && layer < kLayerCount ? m_names[static_cast<std::size_t>(layer)] : none;
}

int PhysicsSettings::findLayer(std::string_view name) const {
  for (int i = 0; i < kLayerCount; ++i) {
    // Unused layers have empty names, so an empty query gives -1 instead of one of them.
    if (!name.empty() && m_names[static_cast<std::size_t>(i)] == name) return i;
  }
  return -1;
}

LayerMask PhysicsSettings::collisionMask(int layer) const {
  return layer >= 0 && layer < kLayerCount ? m_masks[static_cast<std::size_t>(layer)] : LayerMask{0};
}

// With "Player" at 1 and "Mob" at 3 the result is 0x000A. If no name is known, or the list is
// empty, the mask is 0.
LayerMask PhysicsSettings::maskOf(std::initializer_list<std::string_view> names) const {
  LayerMask mask = 0;
  for (std::string_view name : names) {
    const int layer = findLayer(name);
    if (layer < 0) {
      log::error("no physics layer is named \"{0}\" (see {1})", name, kResourcePath);
      continue;
    }
    mask |= layerBit(layer);
  }
  return mask;
}

void PhysicsSettings::publishLayerNames() const {
  LayerNames& shared = LayerNames::shared();
  // Unused layers are passed too, with their empty names.
  for (int i = 0; i < kLayerCount; ++i) shared.set(i, m_names[static_cast<std::size_t>(i)]);
}

}  // namespace cg::platform
