/*
 * Turns a skill type id into a live skill component in three steps: find the configuration record,
 * check that its cast type is known, then add the matching class and bind the id to it. Both
 * checks come before anything is added, so a refused id leaves the object as it was. The cast
 * types are listed in two switches, one that creates and one that only answers whether a type is
 * known, and the two must list the same numbers.
 */
#include "combat/SkillCastTypeToBev.h"

#include "combat/CommonSkill_AddBuffToSelf.h"
#include "combat/CommonSkill_GunShoot.h"
#include "combat/CommonSkill_ManyMuzzleShoot.h"
#include "combat/MobSkill_BossManyMuzzleRotationShoot.h"
#include "combat/MobSkill_BossManyMuzzleSwingShoot.h"
#include "combat/MobSkill_Bugs.h"
#include "combat/MobSkill_Catapult.h"
#include "combat/MobSkill_ContinuousShoot.h"
#include "combat/MobSkill_DaoPian.h"
#include "combat/MobSkill_SectorAtk.h"
#include "combat/MobSkill_SelfBoom.h"
#include "combat/MobSkill_SelfFission.h"
#include "combat/MobSkill_SelfRoundCollision.h"
#include "combat/PlayerPropsSkill_BoomProps.h"
#include "combat/PlayerPropsSkill_LightningProps.h"
#include "combat/PlayerPropsSkill_SpeedProps.h"
#include "combat/PlayerSkill_Lightning.h"
#include "combat/PlayerSkill_Sprint.h"
#include "combat/PlayerSkill_SwingSword.h"
#include "config/SkillConfig.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"

namespace cg {

namespace {

/// The kinds of this build; every cast type of the configuration has one.
SkillShowBase* addKind(platform::SceneObject& obj, int castType) {
  // A new cast type needs a case here and in hasKind. Listed only here, it is refused before this
  // switch is reached; listed only there, it passes the check and ends in the default as a nullptr
  // with no log line.
  switch (castType) {
    case 1001:
      return obj.addComponent<PlayerSkill_Sprint>();
    case 1002:
      return obj.addComponent<PlayerSkill_Lightning>();
    case 1003:
      return obj.addComponent<PlayerSkill_Ice>();
    case 1102:
      return obj.addComponent<PlayerSkill_SwingSword>();
    case 2001:
      return obj.addComponent<MobSkill_SelfBoom>();
    case 2002:
      return obj.addComponent<MobSkill_SelfRoundCollision>();
    case 2003:
      return obj.addComponent<MobSkill_SelfFission>();
    case 2102:
      return obj.addComponent<MobSkill_SectorAtk>();
    case 2103:
      return obj.addComponent<MobSkill_DaoPian>();
    case 2104:
      return obj.addComponent<MobSkill_Catapult>();
    case 2105:
      return obj.addComponent<MobSkill_BossManyMuzzleRotationShoot>();
    case 2106:
      return obj.addComponent<MobSkill_ContinuousShoot>();
    case 2107:
      return obj.addComponent<MobSkill_BossManyMuzzleSwingShoot>();
    case 2108:
      return obj.addComponent<MobSkill_Bugs>();
    case 3001:
      return obj.addComponent<CommonSkill_AddBuffToSelf>();
    case 3101:
      return obj.addComponent<CommonSkill_GunShoot>();
    case 3102:
      return obj.addComponent<CommonSkill_ManyMuzzleShoot>();
    case 4001:
      return obj.addComponent<PlayerPropsSkill_BoomProps>();
    case 4002:
      return obj.addComponent<PlayerPropsSkill_SpeedProps>();
    case 4003:
      return obj.addComponent<PlayerPropsSkill_LightningProps>();
    default:
      return nullptr;
  }
}

}  // namespace

// Answers without creating anything, which lets addSkillBev log an unknown type before it touches
// the object.
bool SkillCastTypeToBev::hasKind(int castType) {
  switch (castType) {
    case 1001:
    case 1002:
    case 1003:
    case 1102:
    case 2001:
    case 2002:
    case 2003:
    case 2102:
    case 2103:
    case 2104:
    case 2105:
    case 2106:
    case 2107:
    case 2108:
    case 3001:
    case 3101:
    case 3102:
    case 4001:
    case 4002:
    case 4003:
      return true;
    default:
      return false;
  }
}

// The argument is the id of a skill record, not a cast type; several ids may share one cast type.
// A record with cast type 1102 yields a PlayerSkill_SwingSword, while 1103 has no case and gives a
// logged nullptr.
SkillShowBase* SkillCastTypeToBev::addSkillBev(platform::SceneObject& addGameObj, int skillTypeId) {
  const SkillType* skillType = SkillConfig::Instance().findSkillType(skillTypeId);
  if (!skillType) {
    platform::log::error("SkillCastTypeToBev addSkillBev skillTypeId {0} is null", skillTypeId);
    return nullptr;
  }
  if (!hasKind(skillType->m_castType)) {
    platform::log::error("SkillCastTypeToBev addSkillBev skillId {0} castType {1} not find bev", skillTypeId,
                         skillType->m_castType);
    return nullptr;
  }
  SkillShowBase* skill = addKind(addGameObj, skillType->m_castType);
  // The id is bound only after addComponent returns, so code that runs during the adding cannot
  // rely on it yet.
  if (skill) skill->setSkillTypeId(skillTypeId);
  return skill;
}

}  // namespace cg
