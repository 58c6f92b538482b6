#pragma once
// Registers the battle's screens and inputs for templates: "UIStartSelect", "UIBattle"
// and "UIBuff" (their widgets), "UIEdgeArrows", "UiMoveJoyStick" (the stick's fields),
// "BtnAtk", "BtnAttachSkill", "PCInput".

namespace cg::platform {
class ComponentRegistry;
}

namespace cg {

void registerBattleUiComponents(platform::ComponentRegistry& registry);

}  // namespace cg
