#pragma once

namespace cg::platform {
class ComponentRegistry;
}

namespace cg {

/// Registers the mob components (MobBev, MobMoveBev, FollowMobBev, DaoPianMobBev,
/// Crasher, PlayerPropBev, CrystalBev) with their template fields.
void registerMobComponents(platform::ComponentRegistry& registry);

}  // namespace cg
