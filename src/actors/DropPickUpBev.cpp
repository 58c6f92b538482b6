#include "actors/DropPickUpBev.h"

#include "actors/HandlerPlayer.h"
#include "actors/PlayerBev.h"
#include "fx/ResPool.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

#include <glm/geometric.hpp>

namespace cg {

namespace {
// Within half a unit of the player the item is taken.
constexpr float c_pickUpDistanceSqr = 0.25f;
}  // namespace

void DropPickUpBev::doMoveToPlayer() {
  m_pickUpState = PickUpState::PickUping;
  HandlerPlayer* players = HandlerPlayer::Instance();
  PlayerBev* player = players != nullptr ? players->getSelfPlayerBev() : nullptr;
  m_playerGameObj = player != nullptr ? &player->gameObject() : nullptr;
}

void DropPickUpBev::onFrameTick(float deltaTime) {
  if (m_pickUpState != PickUpState::PickUping) return;
  platform::SceneObject* playerObj = m_playerGameObj.get();
  if (playerObj == nullptr) return;  // no player to fly to (the run was reset): wait to be recycled
  const glm::vec3 own = transform().position();
  const glm::vec2 v = glm::vec2(playerObj->transform().position()) - glm::vec2(own);
  if (glm::dot(v, v) < c_pickUpDistanceSqr) {
    // A dead player still takes the item: the drop flew to where the body lies.
    if (PlayerBev* player = playerObj->getComponent<PlayerBev>()) player->addItem(m_itemId);
    m_pickUpState = PickUpState::DropActioning;  // no second pick-up before a new fling
    if (ResPool* pool = ResPool::Instance()) {
      pool->delObj(&gameObject());
    } else {
      gameObject().destroy();
    }
    return;
  }
  const glm::vec2 step = glm::normalize(v) * (m_speed * deltaTime);
  transform().setPosition(glm::vec3(own.x + step.x, own.y + step.y, own.z));
}

}  // namespace cg
