#pragma once
// Registers the render components (SpriteRenderer, Camera, AnimationPlayer) and their
// template fields with the shared component registry.

namespace cg::platform {

void registerRenderComponents();

}  // namespace cg::platform
