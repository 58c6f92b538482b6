/*
 * Sends an entering object that has a PlayerMoveBev to the target's x and y, read at the moment of
 * contact, so a moved target is followed.
 */
#include "actors/MapTeleporterBev.h"

#include "actors/PlayerMoveBev.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace cg {

void MapTeleporterBev::onTriggerEnter(const platform::Contact& contact) {
  platform::SceneObject* target = m_targetGameObj.get();
  if (target == nullptr || contact.otherObject == nullptr) return;
  if (auto* move = contact.otherObject->getComponent<PlayerMoveBev>()) {
    move->teleportPos(glm::vec2(target->transform().position()));
  }
}

}  // namespace cg
