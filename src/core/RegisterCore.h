#pragma once

namespace cg::platform {
class ComponentRegistry;
}

namespace cg {

/// Registers the components of the game flow (GameMgr, HandlerMgr) for scene templates.
/// The handlers are not registered: HandlerMgr creates them, one of each, in order.
void registerCoreComponents(platform::ComponentRegistry& registry);

}  // namespace cg
