/*
 * Binds component names and field names to the drop and map classes and their members, so that
 * templates can set those members by name. Plain members go in as member pointers. The weighted
 * list of MapRandomProp takes two steps instead: its JSON is checked and split into paths and
 * weights first, and the component is filled later, once the paths have been turned into scene
 * objects. Registration ends by giving MobBev the DropSpawner function that handles death drops.
 */
#include "actors/RegisterDrops.h"

#include "actors/CameraFollow.h"
#include "actors/ShakeOnAppear.h"
#include "actors/DropActionBev.h"
#include "actors/DropPickUpBev.h"
#include "actors/DropSpawner.h"
#include "actors/MapFixedDirSprintBev.h"
#include "actors/MapLayerOrderInit.h"
#include "actors/MapRandomProp.h"
#include "actors/MapRoomBaseCtrl.h"
#include "actors/MapSelfRotationBev.h"
#include "actors/MapTeleporterBev.h"
#include "actors/MapWoodenBoxBev.h"
#include "actors/MobBev.h"
#include "actors/PosDropItemBev.h"
#include "platform/scene/ComponentRegistry.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace cg {

namespace {

/// [{ "m_gameObj": path, "m_probability": weight }, ...]
bool compileRandomList(const nlohmann::json& j, platform::CompiledField& out, std::string& error) {
  // An empty array passes and leaves the prop with an empty list.
  if (!j.is_array()) {
    error = "expected an array of { \"m_gameObj\": path, \"m_probability\": int }";
    return false;
  }
  std::vector<std::string> paths;
  std::vector<int> weights;
  for (std::size_t i = 0; i < j.size(); ++i) {
    const auto& e = j[i];
    // The order of the tests matters: the type checks come before get<int>(), which would throw on
    // a string. Size 2 with both keys present rules out extra or misspelled keys, and a weight of
    // 0 is accepted.
    if (!e.is_object() || e.size() != 2 || !e.contains("m_gameObj") || !e.contains("m_probability") ||
        !e["m_gameObj"].is_string() || !e["m_probability"].is_number_integer() || e["m_probability"].get<int>() < 0) {
      error =
          "[" + std::to_string(i) + "]: expected exactly a string \"m_gameObj\" and a weight \"m_probability\" >= 0";
      return false;
    }
    paths.push_back(e["m_gameObj"].get<std::string>());
    weights.push_back(e["m_probability"].get<int>());
  }
  // Paths and weights share an index: targets[i] later belongs to weights[i], so neither list may
  // be reordered or filtered alone.
  out.refPaths = std::move(paths);
  // The weights are captured by value because the lambda runs after this function and its locals
  // are gone.
  out.applyRefs = [weights](platform::Component& c, const std::vector<platform::SceneObject*>& targets, std::string&) {
    auto& prop = static_cast<MapRandomProp&>(c);
    // Clearing first makes a repeated apply replace the entries instead of doubling them.
    prop.m_listRandomGameObj.clear();
    for (std::size_t i = 0; i < targets.size() && i < weights.size(); ++i) {
      prop.m_listRandomGameObj.push_back({targets[i], weights[i]});
    }
    return true;
  };
  return true;
}

}  // namespace

void registerDropComponents(platform::ComponentRegistry& registry) {
  registry.add<CameraFollow>("CameraFollow").field("m_childTrans", &CameraFollow::m_childTrans);
  registry.add<ShakeOnAppear>("ShakeOnAppear").field("m_amount", &ShakeOnAppear::m_amount);
  registry.add<DropPickUpBev>("DropPickUpBev").field("m_itemId", &DropPickUpBev::m_itemId);
  registry.add<ItemDropActionBev>("ItemDropActionBev");
  registry.add<MapSelfRotationBev>("MapSelfRotationBev").field("m_rotationSpeed", &MapSelfRotationBev::m_rotationSpeed);
  registry.add<MapLayerOrderInit>("MapLayerOrderInit");
  registry.add<MapRandomProp>("MapRandomProp").customField("m_listRandomGameObj", compileRandomList);
  registry.add<MapWoodenBoxBev>("MapWoodenBoxBev").field("m_hp", &MapWoodenBoxBev::m_hp);
  registry.add<MapFixedDirSprintBev>("MapFixedDirSprintBev").field("m_startSpeed", &MapFixedDirSprintBev::m_startSpeed);
  registry.add<MapSpinDirSprintBev>("MapSpinDirSprintBev");
  registry.add<MapTeleporterBev>("MapTeleporterBev").field("m_targetGameObj", &MapTeleporterBev::m_targetGameObj);
  registry.add<MapRoomBaseCtrl>("MapRoomBaseCtrl")
      .field("bClear", &MapRoomBaseCtrl::bClear)
      .field("m_gbScenery", &MapRoomBaseCtrl::m_gbScenery);
  registry.add<PosDropItemBev>("PosDropItemBev").field("m_dropId", &PosDropItemBev::m_dropId);
  MobBev::setDieDropHandler(&DropSpawner::doDieDrop);
}

}  // namespace cg
