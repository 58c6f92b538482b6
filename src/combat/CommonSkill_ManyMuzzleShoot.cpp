/*
 * Fires a volley whose positions and directions come from the ManyMuzzleInfo on the render object,
 * not from the actor's aim. castSkill calls shoot() only after beginStandardCast succeeds, and one
 * speed factor, rebound count and target are worked out once and shared by the whole volley.
 */
#include "combat/CommonSkill_ManyMuzzleShoot.h"

#include "actors/RoleBev.h"
#include "actors/RoleRender.h"
#include "combat/CombatVisuals.h"
#include "combat/SkillAudio.h"
#include "config/SkillConfig.h"
#include "config/ValueContainer.h"

namespace cg {

namespace {
using Level = RoleBev::AttrLevelType;
using Attr = RoleBev::AttrType;
}  // namespace

void CommonSkill_ManyMuzzleShoot::loadSkillData() {
  if (!m_skillType) return;
  m_bulletID = m_skillType->getInt(ValueContainer::SkillKey_BulletID, true);
  const std::string& audio = m_skillType->getStr(ValueContainer::SkillKey_ShootAudio, false);
  // Without an audio key the clip stays null, and shoot() then fires silently.
  if (!audio.empty()) m_shootAudio = loadSkillClip(audio);
}

void CommonSkill_ManyMuzzleShoot::onFrameTick(float deltaTime) {
  // A cast has to move the state out of NONE before the base tick runs again.
  if (m_skillState == SkillState::NONE) return;
  SkillShowBase::onFrameTick(deltaTime);
}

SkillShowBase::CastRes CommonSkill_ManyMuzzleShoot::castSkill() {
  const CastRes r = beginStandardCast();
  if (r == CastRes::SUCCESS) shoot();
  return r;
}

void CommonSkill_ManyMuzzleShoot::shoot() {
  if (m_shootAudio) playSkillClip(m_shootAudio, mainCameraPos());
  RoleBev* owner = selfRoleBev();
  RoleRender* render = owner ? owner->m_roleRender.get() : nullptr;
  if (render) render->playAniByKey("gun_flash_ani");
  const float speedAddition =
      1.0f +
      (owner ? static_cast<float>(owner->getRoleAttrValue(Level::CURR, Attr::BULLET_SPEED_ADDITION)) : 0.0f) * 0.01f;
  const int reboundAddition = owner ? owner->getRoleAttrValue(Level::CURR, Attr::BULLET_REBOUND_NUM) : 0;
  const auto* muzzles = render ? render->getComponent<ManyMuzzleInfo>() : nullptr;
  // The sound and the flash animation have already played by now, so an actor without a muzzle
  // list still shows and sounds a shot but creates no bullets.
  if (!muzzles) return;
  platform::SceneObject* target = owner ? owner->getTargetGameObj() : nullptr;
  for (const ManyMuzzleInfo::MuzzleInfo& m : muzzles->m_listMuzzleInfo) {
    createBullet(m_bulletID, m.getMuzzlePos(), m.getDir(), speedAddition, reboundAddition, target);
  }
}

}  // namespace cg
