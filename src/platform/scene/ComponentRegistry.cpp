/*
 * Looks up component types by name. A pointer from find stays valid while other types are added,
 * and names come out sorted, both because the map is ordered.
 */
#include "platform/scene/ComponentRegistry.h"

namespace cg::platform {

const ComponentType* ComponentRegistry::find(std::string_view name) const {
  const auto it = m_types.find(name);
  return it == m_types.end() ? nullptr : &it->second;
}

std::vector<std::string> ComponentRegistry::names() const {
  std::vector<std::string> out;
  for (const auto& [name, type] : m_types) out.push_back(name);
  return out;
}

ComponentRegistry& ComponentRegistry::shared() {
  static ComponentRegistry registry;
  return registry;
}

}  // namespace cg::platform
