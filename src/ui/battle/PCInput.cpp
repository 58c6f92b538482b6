/*
 * Turns held keys and the pad into hero commands on each frame tick. A tick aims first, then sends
 * a move from the keys or else the stick, or an end of move, and last the attack and the skill.
 * The collision mask and the dead zone are read once, in onStart().
 */
#include "ui/battle/PCInput.h"

#include "actors/HandlerPlayer.h"
#include "actors/PlayerBev.h"
#include "core/HandlerCommand.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "ui/UIFocus.h"
#include "ui/UIMgr.h"
#include "ui/battle/LocalAim.h"
#include "ui/battle/UiMoveJoyStick.h"

#include <glm/geometric.hpp>

namespace cg {


// A root object of this name without the component doesn't count; a new object is then created.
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
  // A paused game takes no commands: they would act the moment it resumes.
  if (engine().clock().paused()) return;
  // Opened before the aiming, because aimLocalPlayer() may already issue a command.
  const CommandPoint::SourceScope source(CommandSource::KEYBOARD);
  const std::optional<LocalAim> aim = aimLocalPlayer(m_palyerBallCollisionLayer);
  if (!aim) return;
  HandlerCommand* command = aim->command;
  const glm::vec2 p = aim->position;
  const int target = aim->targetMobId;

  const platform::Input* input = platform::Input::current();
  if (!input) return;
  const UIFocus* focus = UIFocus::Instance();
  static const InputBindings c_defaults;
  const InputBindings& keys = focus ? focus->bindings() : c_defaults;
  const bool w = keys.keyHeld(*input, InputAction::MOVE_UP), a = keys.keyHeld(*input, InputAction::MOVE_LEFT);
  const bool s = keys.keyHeld(*input, InputAction::MOVE_DOWN), d = keys.keyHeld(*input, InputAction::MOVE_RIGHT);
  if (w || a || s || d) {
    // W with D gives (1, 1), about 1.41 long. With no mob found, the aim point is the player's
    // position plus this vector.
    const glm::vec2 dir(d ? 1.0f : (a ? -1.0f : 0.0f), s ? -1.0f : (w ? 1.0f : 0.0f));
    command->makePlayerStartMove(dir);
    if (target == 0) command->makePlayerRefreshTargetPosByPos(p + dir);
    m_bHasMoving = true;
  } else if (const float length = glm::length(input->padStick()); length > m_padDeadZone) {
    // A stick at (0.3, 0.4) is 0.5 long and passes unchanged, so a light push stays light.
    const glm::vec2 dir = length > 1.0f ? input->padStick() / length : input->padStick();
    command->makePlayerStartMove(dir);
    // Scaled to 2 units whatever the push: (0.3, 0.4) aims (1.2, 1.6) ahead.
    if (target == 0) command->makePlayerRefreshTargetPosByPos(p + dir / glm::length(dir) * 2.0f);
    m_bHasMoving = true;
  } else if (m_bHasMoving) {
    // Sent once, on the first tick without movement after a move; the flag then blocks repeats.
    command->makePlayerEndMove();
    m_bHasMoving = false;
  }
  // While a screen has the focus, the pad's buttons are the focus's; the keys stay the hero's.
  const bool padActs = !focus || !focus->focusScreen();
  const auto acts = [&](InputAction action) {
    return padActs ? keys.held(*input, action) : keys.keyHeld(*input, action);
  };
  if (acts(InputAction::ATTACK)) command->makePlayerDoAtk();
  if (acts(InputAction::ATTACHED_SKILL)) command->makePlayerdoAttachSkill();
}

}  // namespace cg
