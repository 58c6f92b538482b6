/*
 * Sets up the arc and the bite point on top of MobSkill_DaoPian. onStart finds the three muzzles
 * and takes the arc from the pool, onCollisionCheck keeps the arc aimed at the right jaw, and
 * onDestroy hands the arc back. Each step tests its references, because a failed setup leaves them
 * empty.
 */
#include "combat/MobSkill_Bugs.h"

#include "actors/RoleBev.h"
#include "actors/RoleRender.h"
#include "combat/CombatVisuals.h"
#include "config/SkillConfig.h"
#include "config/ValueContainer.h"
#include "fx/ResPool.h"
#include "platform/log/Log.h"
#include "platform/scene/Transform.h"

namespace cg {

void MobSkill_Bugs::loadSkillData() {
  MobSkill_DaoPian::loadSkillData();
  if (m_skillType) m_arcRes = m_skillType->getStr(ValueContainer::SkillKey_BulletRes, true);
}

void MobSkill_Bugs::onStart() {
  MobSkill_DaoPian::onStart();
  RoleBev* owner = selfRoleBev();
  RoleRender* render = owner ? owner->m_roleRender.get() : nullptr;
  const auto* muzzles = render ? render->getComponent<ManyMuzzleInfo>() : nullptr;
  if (!muzzles || muzzles->m_listMuzzleInfo.size() < 3) {
    platform::log::error("mandible skill {0} on \"{1}\": the template needs three muzzles (left, right, centre)",
                         m_skillType ? m_skillType->m_id : 0, gameObject().name());
    return;
  }
  // The order of the muzzle list is a rule for the template: entry 0 is left, 1 is right and 2 is
  // centre.
  m_gbMuzzleLeft = muzzles->m_listMuzzleInfo[0].getMuzzleGameObj();
  m_gbMuzzleRight = muzzles->m_listMuzzleInfo[1].getMuzzleGameObj();
  m_gbMuzzleCenter = muzzles->m_listMuzzleInfo[2].getMuzzleGameObj();
  ResPool* pool = ResPool::Instance();
  if (!pool || m_arcRes.empty() || !m_gbMuzzleLeft) return;
  platform::SceneObject* arc = pool->createObj(m_arcRes, m_gbMuzzleLeft.get());
  if (!arc) return;
  arc->transform().setLocalPosition(glm::vec3(0.0f));
  m_arcObj = arc;
  m_lightningEffectBev = arc->getComponent<LightningEffectBev>();
  // Shown only while the jaws bite.
  arc->setActive(false);
}

void MobSkill_Bugs::onDestroy() {
  MobSkill_DaoPian::onDestroy();
  if (platform::SceneObject* arc = m_arcObj.get()) {
    if (ResPool* pool = ResPool::Instance()) {
      // The arc returns to the pool while one exists; with no pool left it is destroyed instead.
      pool->delObj(arc);
    } else {
      arc->destroy();
    }
  }
  // Both references are cleared so that nothing here touches an arc the pool may hand out again.
  m_arcObj.reset();
  m_lightningEffectBev.reset();
}

glm::vec2 MobSkill_Bugs::collisionCentre() const {
  const platform::SceneObject* centre = m_gbMuzzleCenter.get();
  // Without a centre muzzle the bite is centred on the mob itself.
  return centre ? glm::vec2(centre->transform().position()) : glm::vec2(transform().position());
}

void MobSkill_Bugs::onCollisionCheck() {
  if (LightningEffectBev* arc = m_lightningEffectBev.get(); arc && m_gbMuzzleRight) {
    arc->setTargetGB(m_gbMuzzleRight.get());
  }
}

}  // namespace cg
