#pragma once
// Registers the level components (the portals and the portal hint).

namespace cg::platform {
class ComponentRegistry;
}

namespace cg {

void registerLevelsComponents(platform::ComponentRegistry& registry);

}  // namespace cg
