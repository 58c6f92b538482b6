#include "actors/PlayerPropBev.h"

#include "platform/scene/SceneObject.h"

#include <cmath>
#include <numbers>

namespace cg {

void PlayerPropBev::refreshAtkDir(const glm::vec2& dir) {
  m_atkDir = dir;
  const float degrees = std::atan2(dir.y, dir.x) * 180.0f / std::numbers::pi_v<float> - 90.0f;
  transform().setEulerAngles(glm::vec3(0.0f, 0.0f, degrees));
}

void PlayerPropBev::refreshAtkDirByTargetMob(platform::SceneObject& targetMob) {
  m_targetGameMob = &targetMob;
  refreshAtkDir(glm::vec2(targetMob.transform().position()) - glm::vec2(transform().position()));
}

void PlayerPropBev::setSkill(IActiveSkill* skill) {
  m_skillShow = skill;
  m_skillShowComponent = skill ? &skill->skillComponent() : nullptr;
}

bool PlayerPropBev::skillIsCoolingComplete() const {
  const IActiveSkill* s = skill();
  return s && s->getSkillState() == IActiveSkill::SkillState::NONE;
}

IActiveSkill* PlayerPropBev::doSkillShow() {
  IActiveSkill* s = skill();
  if (s) s->castSkill();
  return s;
}

}  // namespace cg
