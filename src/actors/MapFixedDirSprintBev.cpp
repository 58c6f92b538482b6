#include "actors/MapFixedDirSprintBev.h"

#include "combat/SkillControlEffectCtrl.h"
#include "combat/SkillControlEffects.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

#include <glm/trigonometric.hpp>

#include <cmath>
#include <memory>

namespace cg {

void MapFixedDirSprintBev::onTriggerEnter(const platform::Contact& contact) {
  platform::SceneObject* other = contact.otherObject;
  if (other == nullptr) return;
  auto* ctrl = other->getComponent<SkillControlEffectCtrl>();
  if (ctrl == nullptr) return;
  const float r = glm::radians(transform().eulerAngles().z);
  const glm::vec3 w(std::cos(r), std::sin(r), 0.0f);
  // The controller refuses it for an immune target; nothing else to undo then.
  ctrl->addSkillControlEffect(std::make_unique<SkillControlEffect_Repel>(&gameObject(), other, w, m_startSpeed));
}

}  // namespace cg
