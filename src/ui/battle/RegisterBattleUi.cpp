#include "ui/battle/RegisterBattleUi.h"

#include "platform/scene/ComponentRegistry.h"
#include "ui/battle/BtnAtk.h"
#include "ui/battle/BtnAttachSkill.h"
#include "ui/battle/PCInput.h"
#include "ui/battle/UIBattle.h"
#include "ui/battle/UIStartSelect.h"
#include "ui/battle/UiMoveJoyStick.h"

namespace cg {

void registerBattleUiComponents(platform::ComponentRegistry& registry) {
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
