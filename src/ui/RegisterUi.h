#pragma once

namespace cg::platform {
class ComponentRegistry;
}

namespace cg {

/// Registers the screen framework's components for templates: "UIBevBase" (a plain
/// screen), "UITextTip" (field "text"), "UITransition" (field "textTip"), "UIMgr".
void registerUiComponents(platform::ComponentRegistry& registry);

}  // namespace cg
