#include "ui/RegisterUi.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/TextLabel.h"
#include "ui/BtnAtk.h"
#include "ui/BtnAttachSkill.h"
#include "ui/Joystick.h"
#include "ui/PCInput.h"
#include "ui/UIBattle.h"
#include "ui/UIBevBase.h"
#include "ui/UIMgr.h"
#include "ui/UIStartSelect.h"
#include "ui/UITextTip.h"
#include "ui/UITransition.h"
#include "ui/UiMoveJoyStick.h"

namespace cg {

void registerUiComponents(platform::ComponentRegistry& registry) {
  registry.add<UIBevBase>("UIBevBase");
  registry.add<UITextTip>("UITextTip").field("text", &UITextTip::m_text);
  registry.add<UITransition>("UITransition").field("textTip", &UITransition::m_textTip);
  registry.add<UIMgr>("UIMgr");
  registry.add<UIStartSelect>("UIStartSelect");
  registry.add<UIBattle>("UIBattle");
  registry.add<UiMoveJoyStick>("UiMoveJoyStick")
      .field("handleRange", static_cast<float UiMoveJoyStick::*>(&Joystick::handleRange))
      .field("deadZone", static_cast<float UiMoveJoyStick::*>(&Joystick::deadZone))
      .field("background", static_cast<platform::Ref<platform::RectLayout> UiMoveJoyStick::*>(&Joystick::background))
      .field("handle", static_cast<platform::Ref<platform::RectLayout> UiMoveJoyStick::*>(&Joystick::handle));
  registry.add<BtnAtk>("BtnAtk");
  registry.add<BtnAttachSkill>("BtnAttachSkill");
  registry.add<PCInput>("PCInput");
}

}  // namespace cg
