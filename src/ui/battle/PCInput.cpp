#include "ui/battle/PCInput.h"

#include "actors/HandlerPlayer.h"
#include "actors/PlayerBev.h"
#include "core/HandlerCommand.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "ui/battle/LocalAim.h"

namespace cg {

using platform::Key;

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
}

void PCInput::onFrameTick(float) {
  // A paused game takes no commands: they would act the moment it resumes.
  if (engine().clock().paused()) return;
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
  } else if (m_bHasMoving) {
    command->makePlayerEndMove();
    m_bHasMoving = false;
  }
  if (input->keyHeld(Key::J)) command->makePlayerDoAtk();
  if (input->keyHeld(Key::K)) command->makePlayerdoAttachSkill();
}

}  // namespace cg
