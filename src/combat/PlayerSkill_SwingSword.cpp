/*
 * Swings a blade through an arc centred on the aim, reversing the sweep with each cast. castSkill
 * fixes the aim and adds a sector component; while the stiffness time lasts, onFrameTick turns the
 * object across the arc and keeps the sector at its position. Then the sector is removed and,
 * during the cooldown, the blade rebounds and goes on to follow the aim. When the cooldown ends,
 * reset restores the look. Swing and rebound share the start angle and direction stored at the
 * cast.
 */
#include "combat/PlayerSkill_SwingSword.h"

#include "actors/HandlerMob.h"
#include "actors/RoleBev.h"
#include "combat/CombatSeams.h"
#include "combat/SectorCollisionBehaviour.h"
#include "combat/SkillAudio.h"
#include "config/SkillConfig.h"
#include "config/ValueContainer.h"
#include "platform/scene/Transform.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace cg {

namespace {
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
constexpr int kPlayerAttackLayer = 13;
}  // namespace

void PlayerSkill_SwingSword::onCreate() {
  m_lightSmearObj = gameObject().childCount() > 1 ? gameObject().child(1) : nullptr;
}

void PlayerSkill_SwingSword::loadSkillData() {
  if (!m_skillType) return;
  m_angle = static_cast<float>(m_skillType->getInt(ValueContainer::SkillKey_AngleRange, true));
  m_length = static_cast<float>(m_skillType->getInt(ValueContainer::SkillKey_Length, true)) * 0.01f;
  m_fightAudio = loadSkillClip(m_skillType->getStr(ValueContainer::SkillKey_Audio, true));
}

// The nearest mob comes first, then the movement direction, then plain right when there is no
// actor.
glm::vec2 PlayerSkill_SwingSword::aimDir() const {
  const glm::vec2 pos(transform().position());
  glm::vec2 mobPos;
  if (HandlerMob* mobs = HandlerMob::Instance(); mobs && mobs->getNearMobPos(pos, mobPos)) return mobPos - pos;
  const RoleBev* player = m_playerBev.get() ? m_playerBev.get() : getComponent<RoleBev>();
  return player ? CombatSeams::shared().getMoveDir(*player) : glm::vec2(1.0f, 0.0f);
}

float PlayerSkill_SwingSword::rotation() const { return transform().localEulerAngles().z; }

void PlayerSkill_SwingSword::setRotation(float degrees) {
  const glm::vec3 e = transform().localEulerAngles();
  transform().setLocalEulerAngles(glm::vec3(e.x, e.y, degrees));
}

SkillShowBase::CastRes PlayerSkill_SwingSword::castSkill() {
  if (m_skillState != SkillState::NONE) return CastRes::CD_NOT_REVICE;
  m_playerGameObj = &gameObject();
  m_playerBev = getComponent<RoleBev>();
  playSkillClip(m_fightAudio, mainCameraPos());
  refreshStiffWaitTime();
  refreshCdWaitTime();
  m_skillState = SkillState::SKILL_CAST;
  const glm::vec2 dir = aimDir();
  m_startAngle = std::atan2(dir.y, dir.x) * kRadToDeg;
  auto* sector = gameObject().addComponent<SectorCollisionBehaviour>();
  sector->setSectorInfo(this, transform().position(), dir, m_angle, m_length, kPlayerAttackLayer);
  if (platform::SceneObject* smear = m_lightSmearObj.get()) smear->setActive(true);
  m_lastDir = -m_lastDir;
  m_bSwingScale = true;
  if (m_lastDir < 0) {
    transform().setLocalScale(glm::vec3(1.0f, 1.0f, 1.0f));
    // Aiming at 90 degrees with a 120 degree arc, this sweep starts at 150 and falls to 30; the
    // other branch mirrors the blade and goes from 30 to 150.
    m_startAngle += m_angle * 0.5f;
  } else {
    transform().setLocalScale(glm::vec3(1.0f, -1.0f, 1.0f));
    m_startAngle -= m_angle * 0.5f;
  }
  setRotation(m_startAngle);
  return CastRes::SUCCESS;
}

void PlayerSkill_SwingSword::onFrameTick(float deltaTime) {
  updateTimers(deltaTime);
  const float lastDir = static_cast<float>(m_lastDir);
  if (m_skillState == SkillState::SKILL_CAST) {
    if (m_stiffWaitTime > 0.0f) {
      m_listSectors.clear();
      gameObject().getComponents(m_listSectors);
      for (SectorCollisionBehaviour* s : m_listSectors) s->setStartPos(transform().position());
      // A missing or zero stiffness becomes 1 to keep the division below valid.
      const float stiff = m_skillType && m_skillType->m_stiff > 0.0f ? m_skillType->m_stiff : 1.0f;
      // With a stiffness of 0.4 and 0.1 left, three quarters of the arc are done: 150 - 90 = 60
      // degrees in the falling sweep.
      setRotation(m_startAngle + m_angle * (stiff - m_stiffWaitTime) * lastDir / stiff);
    } else {
      m_skillState = SkillState::SKILL_WAIT_CD;
      destroySectors();
      if (platform::SceneObject* smear = m_lightSmearObj.get()) smear->setActive(false);
    }
    return;
  }
  if (m_skillState != SkillState::SKILL_WAIT_CD) return;
  // Checked before the rebound, so a short cooldown cuts the rebound off.
  if (m_cdWaitTime <= 0.0f) {
    m_skillState = SkillState::NONE;
    reset();
    return;
  }
  // Time since the swing ended; this needs the timer to keep running below zero.
  const float e = -m_stiffWaitTime;
  if (e <= m_reboundTime) {
    // Goes from the end of the swing back over half the arc plus 10 degrees: from 30 to 100 in the
    // falling sweep, 10 past the aim.
    setRotation(m_angle * lastDir + m_startAngle - (m_angle * 0.5f + 10.0f) * e * lastDir / m_reboundTime);
    return;
  }
  const glm::vec2 dir = aimDir();
  float d = std::atan2(dir.y, dir.x) * kRadToDeg - rotation();
  // Wraps the difference to between -180 and 180 so the blade turns the short way: an aim of 170
  // and a rotation of -170 give 340, which becomes -20. fmod keeps the sign, hence the correction
  // for negatives.
  d = std::fmod(d + 180.0f, 360.0f);
  if (d < 0.0f) d += 360.0f;
  d -= 180.0f;
  setRotation(rotation() + d * 10.0f * deltaTime);
}

void PlayerSkill_SwingSword::destroySectors() {
  m_listSectors.clear();
  gameObject().getComponents(m_listSectors);
  for (SectorCollisionBehaviour* s : m_listSectors) s->destroy();
  m_listSectors.clear();
}

void PlayerSkill_SwingSword::reset() {
  SkillShowBase::reset();
  destroySectors();
  if (platform::SceneObject* smear = m_lightSmearObj.get()) smear->setActive(false);
  restoreLook();
}

void PlayerSkill_SwingSword::restoreLook() {
  // With no swing since the last restore, the scale and aim are left alone.
  if (!m_bSwingScale) return;
  m_bSwingScale = false;
  const glm::vec3 s = transform().localScale();
  transform().setLocalScale(glm::vec3(std::abs(s.x), std::abs(s.y), std::abs(s.z)));
  // The actor mirrors and turns itself for its aim (the player's gun never hangs upside down).
  if (RoleBev* owner = m_playerBev.get() ? m_playerBev.get() : getComponent<RoleBev>()) {
    owner->refreshAtkDir(owner->getAtkDir());
  }
}

}  // namespace cg
