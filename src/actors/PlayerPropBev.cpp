/*
 * Runs a placed prop from the binding of its record to its removal. initPlayerPropsType needs
 * existing role data and sets up hit points and the skill; on start the health bar is made and the
 * behaviour tree is given the prop's object. Aiming and casting then come in through the public
 * methods. Death switches off the prop's working parts at once and leaves the destruction of the
 * object to a delayed routine.
 */
#include "actors/PlayerPropBev.h"

#include "actors/Crasher.h"
#include "actors/HitValues.h"
#include "actors/IBuffEffectCtrl.h"
#include "actors/ISkillControlEffectCtrl.h"
#include "actors/RoleRender.h"
#include "actors/SkillBevSeam.h"
#include "config/PlayerPropsConfig.h"
#include "platform/behaviour/BehaviorTree.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/SceneObject.h"
#include "ui/HpHud.h"
#include "ui/HpHudMgr.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <numbers>

namespace cg {

using platform::SceneObject;
using Level = RoleData::AttrLevelType;
using Attr = RoleData::AttrType;

void PlayerPropBev::onStart() {
  if (HpHudMgr* mgr = HpHudMgr::Instance()) {
    if (HpHud* hud = mgr->createHpHud(HpHudMgr::HudType::PlayerProps)) {
      // Only the length of the way to the HUD point is kept and applied straight up: a point 0.3
      // to the side and 0.4 above gives the offset (0, 0.5). Without a render part the bar sits at
      // the prop's position.
      const float d = m_roleRender ? glm::distance(transform().position(), m_roleRender->getHudPOs()) : 0.0f;
      hud->initData(gameObject(), glm::vec2(0.0f, d));
      const int maxHp = getRoleAttrValue(Level::MAX, Attr::HP);
      hud->refreshHP(getRoleAttrValue(Level::CURR, Attr::HP), maxHp);
      m_hpHud = hud;
    }
  }
  if (SceneObject* ai = m_aiGameObj.get()) {
    if (auto* tree = ai->getComponent<platform::BehaviorTree>()) tree->setVariable("PlayerPropsGameObj", &gameObject());
  }
}

void PlayerPropBev::initPlayerPropsType(const PlayerPropsType& playerPropsType) {
  m_playerPropsType = &playerPropsType;
  m_roleData->initAttrValue(Attr::HP, playerPropsType.m_hp);
  // A skill id of 0 means the prop has no skill; skill() then returns nullptr and the cast and
  // cooldown methods cope with that.
  if (playerPropsType.m_skillID != 0) setSkill(addSkillBev(gameObject(), playerPropsType.m_skillID));
  if (auto* ctrl = getComponent<ISkillControlEffectCtrl>()) ctrl->setImmunityControl();
}

void PlayerPropBev::recoverHP() {
  const int maxHp = getRoleAttrValue(Level::MAX, Attr::HP);
  setRoleAttrValue(Level::CURR, Attr::HP, maxHp);
  if (HpHud* bar = m_hpHud.get()) bar->refreshHP(maxHp, maxHp);
}

void PlayerPropBev::onDie(const HitValues* hitValues, bool forceCrash) {
  // The caller's forceCrash is not passed on: whether the prop breaks apart depends on its record
  // and on the render object having a Crasher.
  RoleBev::onDie(hitValues, false);
  (void)forceCrash;
  // The break starts from the prop's centre unless the hit carries a position of its own.
  glm::vec2 crashPos(transform().position());
  if (hitValues) {
    if (const auto hitPos = hitValues->hitPos()) crashPos = *hitPos;
  }
  if (m_roleRender) {
    if (m_playerPropsType && m_playerPropsType->m_canBorken) {
      if (auto* crasher = m_roleRender->getComponent<Crasher>()) crasher->Crash(crashPos, false);
    }
    m_roleRender->gameObject().setActive(false);
  }
  if (auto* collider = getComponent<platform::Collider2D>()) collider->setEnabled(false);
  if (SceneObject* ai = m_aiGameObj.get()) ai->setActive(false);
  if (m_buffEffectCtrl) m_buffEffectCtrl->setEnabled(false);
  if (m_skillControlEffectCtrl) m_skillControlEffectCtrl->setEnabled(false);
  if (IActiveSkill* s = skill()) s->stop();
  // The prop's own object is not deactivated here, only its parts, and it exists until this
  // routine's wait is over.
  startRoutine(removeLater());
  setEnabled(false);
}

platform::Routine PlayerPropBev::removeLater() {
  co_await platform::waitSeconds(c_removeDeadSeconds);
  gameObject().destroy();
}

void PlayerPropBev::refreshAtkDir(const glm::vec2& dir) {
  m_atkDir = dir;
  // A direction to the right has angle 0 and turns the prop to -90 degrees; straight up gives 90 -
  // 90 = 0. The length of `dir` does not matter, and a target on the very same spot gives atan2(0,
  // 0) = 0, so -90 too.
  const float degrees = std::atan2(dir.y, dir.x) * 180.0f / std::numbers::pi_v<float> - 90.0f;
  transform().setEulerAngles(glm::vec3(0.0f, 0.0f, degrees));
}

void PlayerPropBev::refreshAtkDirByTargetMob(SceneObject& targetMob) {
  m_targetGameMob = &targetMob;
  refreshAtkDir(glm::vec2(targetMob.transform().position()) - glm::vec2(transform().position()));
}

void PlayerPropBev::setSkill(IActiveSkill* skill) {
  m_skillShow = skill;
  // The plain interface pointer cannot tell when its component is destroyed, but this Ref can.
  // Both must be set together, since skill() hands out the pointer only while the Ref is alive.
  m_skillShowComponent = skill ? &skill->skillComponent() : nullptr;
}

bool PlayerPropBev::skillIsCoolingComplete() const {
  const IActiveSkill* s = skill();
  return s && s->getSkillState() == IActiveSkill::SkillState::NONE;
}

IActiveSkill* PlayerPropBev::doSkillShow() {
  IActiveSkill* s = skill();
  // The outcome of the cast is not checked here; the caller gets the skill back and can follow its
  // state.
  if (s) s->castSkill();
  return s;
}

}  // namespace cg
