#pragma once
// What actors ask of the control-effect controller an actor carries (knock-back, freeze,
// corrosion). The controller and its effects belong to the skills, which stand above the
// actors; actors find it on their object as this face.

#include "platform/scene/Component.h"

#include <glm/vec3.hpp>

namespace cg {

class ISkillControlEffectCtrl : public platform::Component {
 public:
  /// Stops every running effect, each running its stop action once.
  virtual void stopAllSkillControlEffect() = 0;
  /// Immune for good; what runs is stopped.
  virtual void setImmunityControl() = 0;
  virtual bool isImmunityControl() const = 0;
  /// Pushes the actor along `repelDir` at `repelSpeed`, slowing as a knock-back does
  /// (the map's sprint pads). False when refused (an immune actor).
  virtual bool addRepel(platform::SceneObject* fromGameObj, const glm::vec3& repelDir, float repelSpeed) = 0;
};

}  // namespace cg
