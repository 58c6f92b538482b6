/*
 * Ties the type and field names that templates use to component classes and their members. The
 * strings are the contract with the templates: a member can be renamed freely here, but a changed
 * string no longer matches templates that use it.
 */
#include "ui/RegisterUi.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/TextLabel.h"
#include "ui/FadingBanner.h"
#include "ui/UIBevBase.h"
#include "ui/UIMgr.h"
#include "ui/UIPlayerBlessing.h"
#include "ui/UITextTip.h"
#include "ui/UITransition.h"

namespace cg {

void registerUiComponents(platform::ComponentRegistry& registry) {
  registry.add<UIBevBase>("UIBevBase");
  // The template name has no "m_" prefix, unlike the fields of the two banner components below.
  registry.add<UITextTip>("UITextTip").field("text", &UITextTip::m_text);
  registry.add<UITransition>("UITransition").field("textTip", &UITransition::m_textTip);
  registry.add<UIMgr>("UIMgr");
  registry.add<UIPlayerBlessing>("UIPlayerBlessing")
      .field("m_text", &UIPlayerBlessing::m_text)
      .field("m_fixedTime", &UIPlayerBlessing::m_fixedTime)
      .field("m_fadeTime", &UIPlayerBlessing::m_fadeTime);
  registry.add<FadingBanner>("FadingBanner")
      .field("m_text", &FadingBanner::m_text)
      .field("m_fixedTime", &FadingBanner::m_fixedTime)
      .field("m_fadeTime", &FadingBanner::m_fadeTime);
}

}  // namespace cg
