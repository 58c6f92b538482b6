/*
 * Passes a request for a skill component to whichever factory is installed, or to a built-in one
 * that makes nothing while that std::function is empty.
 */
#include "actors/SkillBevSeam.h"

#include "config/SkillConfig.h"
#include "platform/log/Log.h"

#include <set>
#include <utility>

namespace cg {

namespace {

// The local static is built on first use, so setting it during another file's static
// initialisation works too.
AddSkillBevFn& installedFactory() {
  static AddSkillBevFn s_factory;
  return s_factory;
}

IActiveSkill* addNoSkill(int skillTypeId) {
  const SkillType* skillType = SkillConfig::Instance().findSkillType(skillTypeId);
  if (!skillType) {
    platform::log::error("SkillCastTypeToBev addSkillBev skillTypeId {0} is null", skillTypeId);
    return nullptr;
  }
  // insert is true just for a new cast type, so two skills of one type log once.
  static std::set<int> s_loggedCastTypes;
  if (s_loggedCastTypes.insert(skillType->m_castType).second) {
    platform::log::info(
        "skill kind of cast type {0} is not in the game yet: actors with skill {1} (and any other "
        "skill of that type) go without it",
        skillType->m_castType, skillTypeId);
  }
  return nullptr;
}

}  // namespace

void setAddSkillBev(AddSkillBevFn factory) { installedFactory() = std::move(factory); }

IActiveSkill* addSkillBev(platform::SceneObject& addGameObj, int skillTypeId) {
  if (const AddSkillBevFn& factory = installedFactory()) return factory(addGameObj, skillTypeId);
  return addNoSkill(skillTypeId);
}

}  // namespace cg
