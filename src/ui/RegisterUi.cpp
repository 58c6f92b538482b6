#include "ui/RegisterUi.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/TextLabel.h"
#include "ui/UIBevBase.h"
#include "ui/UIMgr.h"
#include "ui/UITextTip.h"
#include "ui/UITransition.h"

namespace cg {

void registerUiComponents(platform::ComponentRegistry& registry) {
  registry.add<UIBevBase>("UIBevBase");
  registry.add<UITextTip>("UITextTip").field("text", &UITextTip::m_text);
  registry.add<UITransition>("UITransition").field("textTip", &UITransition::m_textTip);
  registry.add<UIMgr>("UIMgr");
}

}  // namespace cg
