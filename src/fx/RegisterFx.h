#pragma once

namespace cg::platform {
class ComponentRegistry;
}

namespace cg {

/// Registers the pool components (ResPool, ResMarkInfo) and the fragment and spin
/// effects (FadeOut, Rotate) for scene templates.
void registerFxComponents(platform::ComponentRegistry& registry);

}  // namespace cg
