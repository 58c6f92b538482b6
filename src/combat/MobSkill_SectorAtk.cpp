/*
 * Performs a directional sweep whose collision work is done by a SectorCollisionBehaviour added to
 * the mob at the cast. castSkill fixes the direction once in m_sweepDir and hands it to both the
 * sector and the blade light. While stiffness time remains, the frame tick carries both along with
 * the mob; when it ends, the sectors are destroyed and the light is hidden. The cool-down then
 * runs out into reset().
 */
#include "combat/MobSkill_SectorAtk.h"

#include "actors/RoleBev.h"
#include "combat/SectorCollisionBehaviour.h"
#include "combat/SkillAudio.h"
#include "config/SkillConfig.h"
#include "config/ValueContainer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cg {

namespace {
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
}

void MobSkill_SectorAtk::loadSkillData() {
  if (!m_skillType) return;
  m_angle = static_cast<float>(m_skillType->getInt(ValueContainer::SkillKey_AngleRange, true));
  // Stored in hundredths: 250 in the record gives a length of 2.5.
  m_length = static_cast<float>(m_skillType->getInt(ValueContainer::SkillKey_Length, true)) * 0.01f;
  m_atkAni = m_skillType->getStr(ValueContainer::SkillKey_AniName, true);
  m_atkAudio = loadSkillClip(m_skillType->getStr(ValueContainer::SkillKey_Audio, false));
}

void MobSkill_SectorAtk::onStart() {
  SkillShowBase::onStart();
  // Looked up once here; the result may be empty, so the light's helpers test it before use.
  m_daoGuangObj = gameObject().findInDescendants(c_bladeLightName);
  showBladeLight(false);
}

SkillShowBase::CastRes MobSkill_SectorAtk::castSkill() {
  if (m_skillState != SkillState::NONE) return CastRes::CD_NOT_REVICE;
  // Refused before the timers are refreshed, so a cast out of reach costs no cool-down.
  if (!distanceCanDoSkill()) return CastRes::NOT_IN_CAST_DISTANCE;
  refreshStiffWaitTime();
  refreshCdWaitTime();
  m_skillState = SkillState::SKILL_CAST;
  const RoleBev* owner = selfRoleBev();
  const platform::SceneObject* target = owner ? owner->getTargetGameObj() : nullptr;
  const glm::vec2 own(transform().position());
  // The difference is not normalised: a target 3 right and 4 up gives (3, 4). Without a target the
  // attack direction stands in.
  m_sweepDir = target ? glm::vec2(target->transform().position()) - own : glm::vec2(getAtkDir());
  auto* sector = gameObject().addComponent<SectorCollisionBehaviour>();
  sector->setSectorInfo(this, transform().position(), m_sweepDir, m_angle, m_length, c_sweepLayer);
  showBladeLight(true);
  // Has to follow the timer refresh and the new m_sweepDir, or the first frame would show the
  // previous cast's direction and fade.
  placeBladeLight();
  playSkillClip(m_atkAudio, transform().position() - glm::vec3(0.0f, 0.0f, 7.0f));
  return CastRes::SUCCESS;
}

void MobSkill_SectorAtk::onFrameTick(float deltaTime) {
  updateTimers(deltaTime);
  if (m_skillState == SkillState::SKILL_CAST) {
    if (m_stiffWaitTime > 0.0f) {
      // Only the position is updated, so a moving mob drags the fan along without turning it.
      SectorCollisionBehaviour::moveAllTo(gameObject(), transform().position());
      placeBladeLight();
    } else {
      m_skillState = SkillState::SKILL_WAIT_CD;
      showBladeLight(false);
      SectorCollisionBehaviour::destroyAllOn(gameObject());
    }
  } else if (m_skillState == SkillState::SKILL_WAIT_CD && m_cdWaitTime <= 0.0f) {
    reset();
  }
}

void MobSkill_SectorAtk::reset() {
  SkillShowBase::reset();
  // A reset can come in the middle of a cast, when the sector is still attached and would
  // otherwise carry over.
  SectorCollisionBehaviour::destroyAllOn(gameObject());
  showBladeLight(false);
}

void MobSkill_SectorAtk::showBladeLight(bool show) {
  if (platform::SceneObject* light = m_daoGuangObj.get()) light->setActive(show);
}

void MobSkill_SectorAtk::placeBladeLight() {
  platform::SceneObject* light = m_daoGuangObj.get();
  if (!light) return;
  // The fan keeps its direction while the mob turns: lay the light along it in world
  // space, sized to the sweep, and let it fade out.
  light->transform().setPosition(transform().position());
  // atan2 copes with a zero x and keeps the quadrant: (0, 2) gives 90 degrees and (-1, 0) gives
  // 180.
  light->transform().setEulerAngles(glm::vec3(0.0f, 0.0f, std::atan2(m_sweepDir.y, m_sweepDir.x) * kRadToDeg));
  // A sweep of length 3.3 scales the sprite by 3.3 / 2.2 = 1.5.
  const float scale = m_length / c_bladeLightDrawnLength;
  light->transform().setLocalScale(glm::vec3(scale, scale, 1.0f));
  if (auto* sprite = light->getComponent<platform::SpriteRenderer>()) {
    // Falls back to 1 so that the division below never has a zero or negative divisor.
    const float stiff = m_skillType && m_skillType->m_stiff > 0.0f ? m_skillType->m_stiff : 1.0f;
    const float left = std::clamp(m_stiffWaitTime / stiff, 0.0f, 1.0f);
    // Opacity falls from 1.0 at full stiffness time to 0.35 at none; halfway it is 0.35 + 0.325 =
    // 0.675.
    sprite->setColor(glm::vec4(1.0f, 1.0f, 1.0f, 0.35f + 0.65f * left));
  }
}

}  // namespace cg
