#include "actors/DropActionBev.h"

#include "actors/DropPickUpBev.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

#include <glm/geometric.hpp>

namespace cg {

void ItemDropActionBev::initData(const glm::vec2& dir, float speed, float delSpeed) {
  // A kill at the mob's exact centre has no direction: the drop then stops where it is.
  const float len = glm::length(dir);
  m_dir = len > 0.0f ? glm::vec3(dir / len, 0.0f) : glm::vec3(0.0f);
  m_speed = speed;
  m_delSpeed = delSpeed;
  if (auto* pickUp = gameObject().getComponent<DropPickUpBev>()) {
    pickUp->setPickUpState(DropPickUpBev::PickUpState::DropActioning);
  }
  setEnabled(true);
}

void ItemDropActionBev::onFrameTick(float deltaTime) {
  m_speed -= m_delSpeed * deltaTime;
  if (m_speed <= 0.0f) {
    setEnabled(false);
    if (auto* pickUp = gameObject().getComponent<DropPickUpBev>()) pickUp->doMoveToPlayer();
    return;
  }
  transform().setPosition(transform().position() + m_dir * (m_speed * deltaTime));
}

}  // namespace cg
