#include "combat/MobSkill_Catapult.h"

#include "actors/HandlerPlayer.h"
#include "actors/MobMoveBev.h"
#include "actors/RoleBev.h"
#include "combat/SkillControlEffectCtrl.h"
#include "combat/SkillControlEffects.h"
#include "config/SkillConfig.h"
#include "config/ValueContainer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

#include <cmath>
#include <numbers>

namespace cg {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float c_squashEnd = 0.6f;
constexpr float c_stretch = 1.2f;
}  // namespace

void MobSkill_Catapult::loadSkillData() {
  if (!m_skillType) return;
  m_radius = m_skillType->getFloatByPercent(ValueContainer::SkillKey_CollideRange, true);
  m_collisionlayer = MobSkillTargets::maskOfLayer(m_skillType->getInt(ValueContainer::SkillKey_BulletLayer, true));
  m_catapultSpeed = m_skillType->getInt(ValueContainer::SkillKey_SprintSpeed, true);
}

void MobSkill_Catapult::onStart() {
  SkillShowBase::onStart();
  m_mobMoveBev = getComponent<MobMoveBev>();
  if (RoleBev* owner = selfRoleBev()) {
    owner->setRoleAttrValue(RoleBev::AttrLevelType::CURR, RoleBev::AttrType::MOVE_CUT_SPEED, c_dashCutSpeed);
  }
}

SkillShowBase::CastRes MobSkill_Catapult::castSkill() {
  if (m_skillState != SkillState::NONE) return CastRes::CD_NOT_REVICE;
  refreshStiffWaitTime();
  refreshCdWaitTime();
  m_skillState = SkillState::SKILL_READY;
  return CastRes::SUCCESS;
}

void MobSkill_Catapult::onFrameTick(float deltaTime) {
  updateTimers(deltaTime);
  if (isDashing()) {
    growBack(deltaTime);
    dashContactCheck();
    return;
  }
  if (m_skillState == SkillState::SKILL_WAIT_CD) {
    if (m_cdWaitTime <= 0.0f) m_skillState = SkillState::NONE;
  } else if (m_skillState == SkillState::SKILL_READY) {
    squash(deltaTime);
  }
}

void MobSkill_Catapult::setScaleX(float x) {
  glm::vec3 s = transform().localScale();
  s.x = x;
  transform().setLocalScale(s);
}

void MobSkill_Catapult::squash(float deltaTime) {
  m_scale -= deltaTime;
  setScaleX(m_scale);
  if (m_scale > c_squashEnd) return;
  m_scale = c_stretch;
  m_bRevice = false;
  launch();
}

void MobSkill_Catapult::launch() {
  m_skillState = SkillState::SKILL_WAIT_CD;
  const float z = transform().eulerAngles().z * kDegToRad;
  glm::vec2 dir(std::cos(z), std::sin(z));
  const HandlerPlayer* players = HandlerPlayer::Instance();
  MobMoveBev* move = m_mobMoveBev.get();
  if (move && players && players->getNearPlayerGameObj(glm::vec2(transform().position()))) {
    move->moveToPlayer(1.0f);
    dir = move->getMoveToTargetDir();
    if (!move->canDirectMoveToTarget() && move->testHasMovetoTargetRelayPos()) dir = move->getMoveToTargetRelayPosDir();
  }
  setHitValue(reusableHitDic(m_dicHitValue), HitValueKey_AtkDir, dir);
  auto* ctrl = getComponent<SkillControlEffectCtrl>();
  if (!ctrl) return;
  const glm::vec3 dashDir(dir, 0.0f);
  const auto speed = static_cast<float>(m_catapultSpeed);
  // The last dash is re-armed unless something still holds it (a controller that has not
  // let go of it yet): then this dash is a new effect and becomes the one kept.
  if (m_dash && m_dash.use_count() == 1) {
    m_dash->aim(dashDir, speed);
  } else {
    m_dash = std::make_shared<SkillControlEffect_Repel>(&gameObject(), &gameObject(), dashDir, speed);
    const platform::Ref<MobSkill_Catapult> self(this);
    m_dash->m_stopAction = [self] {
      if (MobSkill_Catapult* skill = self.get()) {
        skill->m_skillControlEffectAction = nullptr;
        skill->m_skillState = SkillState::SKILL_WAIT_CD;
      }
    };
  }
  // Kept only once accepted: a refused dash never runs its stop action.
  if (ctrl->addSkillControlEffect(m_dash)) m_skillControlEffectAction = m_dash.get();
}

void MobSkill_Catapult::growBack(float deltaTime) {
  if (m_bRevice) return;
  m_scale -= deltaTime;
  if (m_scale < 1.0f) {
    m_scale = 1.0f;
    m_bRevice = true;
  }
  setScaleX(m_scale);
}

void MobSkill_Catapult::dashContactCheck() {
  const glm::vec2 own(transform().position());
  const auto& found = m_targets.find(own, m_radius, m_collisionlayer);
  if (found.empty()) return;
  setHitValue(reusableHitDic(m_dicHitValue), HitValueKey_HitPos, own);
  SkillControlEffect_Repel* dash = m_skillControlEffectAction;
  const platform::Ref<MobSkill_Catapult> self(this);
  for (const platform::Ref<platform::SceneObject>& ref : found) {
    if (isLiveTarget(ref.get())) doHitEffect(ref.get(), m_dicHitValue);
    if (!self) return;
  }
  // The hits may have ended the dash already (the mob died of a thorn, say).
  if (dash && m_skillControlEffectAction == dash) dash->forceStop();
}

void MobSkill_Catapult::reset() {
  SkillShowBase::reset();
  // A mob stopped mid-squash must not keep the squash into its next life.
  m_scale = 1.0f;
  m_bRevice = false;
  // A dash still running belongs to the controller, which ends it (a death stops every
  // control effect before the skills).
  m_skillControlEffectAction = nullptr;
  setScaleX(1.0f);
}

}  // namespace cg
