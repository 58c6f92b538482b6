#pragma once
// Registers the level components (the battle map, portals, the portal hint and the
// crystal) with their template fields.

namespace cg::platform {
class ComponentRegistry;
}

namespace cg {

void registerLevelsComponents(platform::ComponentRegistry& registry);

}  // namespace cg
