#pragma once
// On the root of the battle map. Map objects that break drop their pick-ups through it,
// and it keeps the map's own floor, walls and scenery apart from what a run spawns: the
// run reset releases every active child of the map, so the scenery stands beside the
// map, under the same root, from the moment the map is made.

#include "platform/scene/Component.h"

#include <glm/vec3.hpp>

#include <string_view>
#include <vector>

namespace cg {

class MapRoomBaseCtrl : public platform::Component {
 public:
  /// Makes the template `itemObj` a child of the map at world `position` and returns it;
  /// nullptr once the map is being destroyed or when the template cannot be made. While
  /// `bClear` is false the object is also remembered in `m_drops`.
  platform::SceneObject* addDrop(std::string_view itemObj, const glm::vec3& position);

  /// Moves the scenery object (template field "m_gbScenery") under the map's parent,
  /// keeping its world placement. Done once, right after the map is made.
  void keepSceneryBeside();

  /// Template field: drops are not remembered.
  bool bClear = true;
  /// Template field: the floor, walls and scenery of the map.
  platform::Ref<platform::SceneObject> m_gbScenery;
  std::vector<platform::Ref<platform::SceneObject>> m_drops;
  bool m_bOnDestroy = false;

 protected:
  void onDestroy() override { m_bOnDestroy = true; }
};

}  // namespace cg
