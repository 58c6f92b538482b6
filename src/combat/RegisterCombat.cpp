/*
 * Makes the combat components creatable by name and ties their field names to members. Plain
 * fields bind directly to a member. The muzzle list takes a custom step instead: it checks the
 * JSON, hands out a list of object paths, and leaves a callback that fills the component once
 * those paths have been turned into objects. The same call installs two creation callbacks, so
 * code on the actor side can add a blessing action or a skill without naming a combat class.
 */
#include "combat/RegisterCombat.h"

#include "actors/SkillBevSeam.h"
#include "combat/BuffEffectCtrl.h"
#include "combat/CombatVisuals.h"
#include "combat/NormalBulletBehaviour.h"
#include "combat/PlayerBlessingAction.h"
#include "combat/PlayerBlessingEffect.h"
#include "combat/SkillCastTypeToBev.h"
#include "combat/SkillControlEffectCtrl.h"
#include "combat/SkillShowBase.h"
#include "combat/TrackBulletBehaviour.h"
#include "platform/scene/ComponentRegistry.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace cg {

namespace {

// "m_listMuzzleInfo": [ { "m_muzzleGameObj": "Render/M0", "m_rootGameObj": "Render" }, ... ]
bool compileMuzzleList(const nlohmann::json& j, platform::CompiledField& out, std::string& error) {
  if (!j.is_array()) {
    error = "expected an array of { \"m_muzzleGameObj\": path, \"m_rootGameObj\": path }";
    return false;
  }
  std::vector<std::string> paths;
  for (std::size_t i = 0; i < j.size(); ++i) {
    const auto& e = j[i];
    // The size test together with the two key tests refuses an entry with an extra or misspelt
    // key. The key tests must come before e[...]: on a const json object, operator[] with a
    // missing key is undefined behaviour.
    if (!e.is_object() || e.size() != 2 || !e.contains("m_muzzleGameObj") || !e.contains("m_rootGameObj") ||
        !e["m_muzzleGameObj"].is_string() || !e["m_rootGameObj"].is_string()) {
      error =
          "[" + std::to_string(i) + "]: expected exactly the string paths \"m_muzzleGameObj\" and \"m_rootGameObj\"";
      return false;
    }
    paths.push_back(e["m_muzzleGameObj"].get<std::string>());
    paths.push_back(e["m_rootGameObj"].get<std::string>());
  }
  // Reached only when every entry passed, so a failed compile leaves out untouched. The paths lie
  // flat in pairs: two entries give muzzle 0, root 0, muzzle 1, root 1.
  out.refPaths = std::move(paths);
  out.applyRefs = [](platform::Component& c, const std::vector<platform::SceneObject*>& targets, std::string&) {
    auto& info = static_cast<ManyMuzzleInfo&>(c);
    // Cleared first, so that applying the targets again replaces the list instead of growing it.
    info.m_listMuzzleInfo.clear();
    // Undoes the pairing made above, so targets must keep the order of refPaths. Four targets give
    // i = 0 and i = 2, hence two entries; no targets give an empty list.
    for (std::size_t i = 0; i + 1 < targets.size(); i += 2) {
      ManyMuzzleInfo::MuzzleInfo m;
      m.m_muzzleGameObj = targets[i];
      m.m_rootGameObj = targets[i + 1];
      info.m_listMuzzleInfo.push_back(m);
    }
    return true;
  };
  return true;
}

}  // namespace

void registerCombatComponents(platform::ComponentRegistry& registry) {
  registry.add<NormalBulletBehaviour>("NormalBulletBehaviour");
  registry.add<TrackBulletBehaviour>("TrackBulletBehaviour");
  registry.add<SkillControlEffectCtrl>("SkillControlEffectCtrl");
  registry.add<BuffEffectCtrl>("BuffEffectCtrl");
  registry.add<EffectAutoRelease>("EffectAutoRelease").field("m_lifeTime", &EffectAutoRelease::m_lifeTime);
  registry.add<Thunder>("Thunder").field("m_lifeTime", &Thunder::m_lifeTime);
  registry.add<LightningEffectBev>("LightningEffectBev");
  registry.add<GunMuzzleEffectHideAction>("GunMuzzleEffectHideAction")
      .field("m_waitHideTime", &GunMuzzleEffectHideAction::m_waitHideTime)
      .field("m_destorySelf", &GunMuzzleEffectHideAction::m_destorySelf);
  registry.add<ManyMuzzleInfo>("ManyMuzzleInfo").customField("m_listMuzzleInfo", compileMuzzleList);
  registry.add<PlayerBlessingAction>("PlayerBlessingAction");
  registry.add<PlayerBlessingEffect>("PlayerBlessingEffect")
      .field("m_effectObj", &PlayerBlessingEffect::m_effectObj)
      .field("m_batchCount", &PlayerBlessingEffect::m_batchCount)
      .field("m_oneCount", &PlayerBlessingEffect::m_oneCount)
      .field("m_intervalTime", &PlayerBlessingEffect::m_intervalTime)
      .field("m_speed", &PlayerBlessingEffect::m_speed)
      .field("m_upTime", &PlayerBlessingEffect::m_upTime)
      .field("m_minX", &PlayerBlessingEffect::m_minX)
      .field("m_maxX", &PlayerBlessingEffect::m_maxX)
      .field("m_minY", &PlayerBlessingEffect::m_minY)
      .field("m_maxY", &PlayerBlessingEffect::m_maxY);
  IPlayerBlessing::setFactory(
      [](platform::SceneObject& player) -> IPlayerBlessing* { return player.addComponent<PlayerBlessingAction>(); });
  // The stated return type converts the SkillShowBase pointer to the interface; a nullptr for an
  // unknown skill passes through unchanged.
  setAddSkillBev([](platform::SceneObject& obj, int skillTypeId) -> IActiveSkill* {
    return SkillCastTypeToBev::addSkillBev(obj, skillTypeId);
  });
}

}  // namespace cg
