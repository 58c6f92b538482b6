/*
 * Moves the camera rig to the local player each physics tick, adds the shake offset, then places
 * the background child from the rig's new position. createRig supplies the rig, from the template
 * when that has both needed components and otherwise built by hand. Without a player the rig stays
 * put while the shake and the background still update.
 */
#include "actors/CameraFollow.h"

#include "actors/HandlerPlayer.h"
#include "actors/PlayerBev.h"
#include "fx/FeedbackSettings.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TemplateLibrary.h"

namespace cg {

void CameraFollow::shake(float amount) {
  if (FeedbackSettings::screenShake()) m_shake.kick(amount);
}

void CameraFollow::onPhysicsTick(float step) {
  HandlerPlayer* players = HandlerPlayer::Instance();
  PlayerBev* player = players ? players->getSelfPlayerBev() : nullptr;
  m_shake.update(step);
  if (player) {
    const glm::vec3 target = player->transform().position();
    // The offset is added to the player's position, not the rig's last one, so shakes cannot pile
    // up into a lasting shift.
    const glm::vec2 at = glm::vec2(target) + m_shake.offset();
    transform().setPosition(glm::vec3(at, transform().position().z));
  }
  const glm::vec3 rig = transform().position();
  // A rig at (32, -16) gives a local offset of (-3, 1.5), since c_parallax is 0.09375.
  tempChildPos = -glm::vec2(rig.x, rig.y) * c_parallax;
  if (platform::SceneObject* child = m_childTrans.get()) {
    child->transform().setLocalPosition(glm::vec3(tempChildPos, 10.0f));
  }
}

CameraFollow* CameraFollow::createRig(platform::Scene& scene) {
  if (platform::SceneObject* rig = platform::TemplateLibrary::shared().instantiate(c_rigTemplate, nullptr, scene)) {
    if (auto* follow = rig->getComponent<CameraFollow>(); follow && rig->getComponent<platform::Camera>())
      return follow;
    platform::log::error("CameraFollow: the template \"{0}\" needs a Camera and a CameraFollow on its root",
                         c_rigTemplate);
    // An incomplete rig is removed before the bare one replaces it.
    rig->destroy();
  }
  // Without its template the battle is still seen: a bare rig with an empty background.
  platform::SceneObject* rig = scene.createObject("CameraRig");
  rig->transform().setPosition(glm::vec3(0.0f, 0.0f, -10.0f));
  rig->addComponent<platform::Camera>();
  platform::SceneObject* background = rig->createChild("Background");
  auto* follow = rig->addComponent<CameraFollow>();
  follow->m_childTrans = background->ref();
  return follow;
}

}  // namespace cg
