/*
 * Spawns a configured list of mobs from an action hung on the owner's death. loadSkillData parses
 * the ids, onStart installs the action, and split() later plays the effect and hands each known
 * type to HandlerMob. castSkill spawns nothing; it just moves the skill into its cool-down state.
 */
#include "combat/MobSkill_SelfFission.h"

#include "actors/HandlerMob.h"
#include "actors/RoleBev.h"
#include "combat/CombatVisuals.h"
#include "config/MobConfig.h"
#include "config/SkillConfig.h"
#include "config/ValueContainer.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/scene/Transform.h"

#include <charconv>
#include <string_view>

namespace cg {

void MobSkill_SelfFission::loadSkillData() {
  // Cleared before the early return, so loading again never appends to an older list.
  m_arrayMobId.clear();
  if (!m_skillType) return;
  const std::string& list = m_skillType->getStr(ValueContainer::SkillKey_FissionMobAry, true);
  std::string_view rest(list);
  while (!rest.empty()) {
    const std::size_t at = rest.find('@');
    // With no '@' left, the position is npos and substr takes the whole remainder. "101@102" gives
    // "101" and then "102".
    const std::string_view part = rest.substr(0, at);
    int id = 0;
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), id);
    // The end test rejects half-numbers such as "12x", which from_chars alone would accept as 12.
    // An empty part, as in "1@@2", fails as well and is logged.
    if (ec == std::errc() && end == part.data() + part.size()) {
      m_arrayMobId.push_back(id);
    } else {
      platform::log::error("skill {0}: \"{1}\" in fission_mobary is not a mob id", m_skillType->m_id,
                           std::string(part));
    }
    if (at == std::string_view::npos) break;
    // After a trailing '@' nothing is left, so the loop ends without an error.
    rest.remove_prefix(at + 1);
  }
  m_strFissionEffect = m_skillType->getStr(ValueContainer::SkillKey_FissionEffectRes, true);
}

void MobSkill_SelfFission::onStart() {
  SkillShowBase::onStart();
  if (RoleBev* owner = selfRoleBev()) {
    // Guarded by a reference: should the action outlive this skill, it does nothing.
    const platform::Ref<MobSkill_SelfFission> self(this);
    owner->m_onDieAction = [self] {
      if (MobSkill_SelfFission* skill = self.get()) skill->split();
    };
  }
}

SkillShowBase::CastRes MobSkill_SelfFission::castSkill() {
  if (m_skillState != SkillState::NONE) return CastRes::CD_NOT_REVICE;
  if (!distanceCanDoSkill()) return CastRes::NOT_IN_CAST_DISTANCE;
  m_skillState = SkillState::SKILL_WAIT_CD;
  return CastRes::SUCCESS;
}

void MobSkill_SelfFission::onFrameTick(float deltaTime) {
  // Armed until the next life's reset: no timer brings it back.
  updateTimers(deltaTime);
}

void MobSkill_SelfFission::split() {
  HandlerMob* mobs = HandlerMob::Instance();
  if (!mobs) return;
  const glm::vec2 own(transform().position());
  playEffectAt(m_strFissionEffect, own);
  platform::Random& random = platform::Random::engine();
  for (const int id : m_arrayMobId) {
    const MobType* type = MobConfig::Instance().findMobType(id);
    if (!type) {
      platform::log::error("selfFission mob id{0}, mobType is null", id);
      // An unknown id costs just its own mob; the rest of the list still spawns.
      continue;
    }
    // Drawn in separate statements because C++ leaves the evaluation order of function arguments
    // open, which could swap x and y between builds.
    const float r1 = random.range(0.0f, 1.0f);
    const float r2 = random.range(0.0f, 1.0f);
    // Offsets run from 0 towards 1 on both axes, so mobs appear up and to the right: a body at (5,
    // 5) with draws 0.2 and 0.7 gives (5.2, 5.7). An id listed twice spawns two mobs.
    mobs->spawnMob(*type, own + glm::vec2(r1, r2));
  }
}

}  // namespace cg
