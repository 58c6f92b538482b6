#pragma once

namespace cg::platform {
class ComponentRegistry;
}

namespace cg {

/// Registers the screen framework's components for templates: "UIBevBase" (a plain
/// screen), "UITextTip" (field "text"), "UITransition" (field "textTip"), "UIMgr",
/// "UIPlayerBlessing" and "FadingBanner" (fields "m_text", "m_fixedTime", "m_fadeTime").
void registerUiComponents(platform::ComponentRegistry& registry);

}  // namespace cg
