#pragma once

namespace cg::platform {
class ComponentRegistry;
}

namespace cg {

/// Registers the drop, pick-up and map-object components with their template fields
/// and installs the mobs' death-drop handler.
void registerDropComponents(platform::ComponentRegistry& registry);

}  // namespace cg
