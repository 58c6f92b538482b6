#include "ui/battle/PCInput.h"

#include "actors/HandlerPlayer.h"
#include "actors/PlayerBev.h"
#include "core/HandlerCommand.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "ui/UIFocus.h"
#include "ui/UIMgr.h"
#include "ui/battle/LocalAim.h"
#include "ui/battle/UiMoveJoyStick.h"

#include <glm/geometric.hpp>

namespace cg {

using platform::Key;
using platform::PadButton;

PCInput* PCInput::ensure(platform::Scene& scene) {
  if (platform::SceneObject* existing = scene.findRoot("PCInput")) {
    if (auto* input = existing->getComponent<PCInput>()) return input;
  }
  return scene.createObject("PCInput")->addComponent<PCInput>();
}

void PCInput::onStart() {
  if (platform::PhysicsWorld* physics = platform::PhysicsWorld::current()) {
    m_palyerBallCollisionLayer = physics->collisionMask("BallCollider");
  }
  const UIMgr* ui = UIMgr::Instance();
  platform::SceneObject* hud = ui ? ui->findUIObject(UIMgr::UI_NAME_BATTLE) : nullptr;
  platform::SceneObject* pan = hud ? hud->find("PanMove") : nullptr;
  if (const auto* stick = pan ? pan->getComponent<UiMoveJoyStick>() : nullptr) m_padDeadZone = stick->DeadZone();
}

void PCInput::onFrameTick(float) {
  const std::optional<LocalAim> aim = aimLocalPlayer(m_palyerBallCollisionLayer);
  if (!aim) return;
  HandlerCommand* command = aim->command;
  const glm::vec2 p = aim->position;
  const int target = aim->targetMobId;

  const platform::Input* input = platform::Input::current();
  if (!input) return;
  const bool w = input->keyHeld(Key::W), a = input->keyHeld(Key::A);
  const bool s = input->keyHeld(Key::S), d = input->keyHeld(Key::D);
  if (w || a || s || d) {
    const glm::vec2 dir(d ? 1.0f : (a ? -1.0f : 0.0f), s ? -1.0f : (w ? 1.0f : 0.0f));
    command->makePlayerStartMove(dir);
    if (target == 0) command->makePlayerRefreshTargetPosByPos(p + dir);
    m_bHasMoving = true;
  } else if (const float length = glm::length(input->padStick()); length > m_padDeadZone) {
    const glm::vec2 dir = length > 1.0f ? input->padStick() / length : input->padStick();
    command->makePlayerStartMove(dir);
    if (target == 0) command->makePlayerRefreshTargetPosByPos(p + dir / glm::length(dir) * 2.0f);
    m_bHasMoving = true;
  } else if (m_bHasMoving) {
    command->makePlayerEndMove();
    m_bHasMoving = false;
  }
  const UIFocus* focus = UIFocus::Instance();
  const bool padActs = !focus || !focus->focusScreen();
  if (input->keyHeld(Key::J) || (padActs && input->padHeld(PadButton::SOUTH))) command->makePlayerDoAtk();
  if (input->keyHeld(Key::K) || (padActs && input->padHeld(PadButton::EAST))) command->makePlayerdoAttachSkill();
}

}  // namespace cg
