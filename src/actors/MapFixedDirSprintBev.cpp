#include "actors/MapFixedDirSprintBev.h"

#include "actors/ISkillControlEffectCtrl.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

#include <glm/trigonometric.hpp>

#include <cmath>

namespace cg {

void MapFixedDirSprintBev::onTriggerEnter(const platform::Contact& contact) {
  platform::SceneObject* other = contact.otherObject;
  if (other == nullptr) return;
  auto* ctrl = other->getComponent<ISkillControlEffectCtrl>();
  if (ctrl == nullptr) return;
  const float r = glm::radians(transform().eulerAngles().z);
  const glm::vec3 w(std::cos(r), std::sin(r), 0.0f);
  // The controller refuses it for an immune target; nothing else to undo then.
  ctrl->addRepel(&gameObject(), w, m_startSpeed);
}

}  // namespace cg
