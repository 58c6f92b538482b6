#pragma once

namespace cg::platform {
class ComponentRegistry;
}

namespace cg {

/// Registers the combat components for templates (bullets, control-effect and buff
/// controllers, visuals) and installs SkillCastTypeToBev as the actors' skill factory.
void registerCombatComponents(platform::ComponentRegistry& registry);

}  // namespace cg
