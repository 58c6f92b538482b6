/*
 * Spawns drops as children of the map object and moves the scenery out from under it.
 */
#include "actors/MapRoomBaseCtrl.h"

#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TemplateLibrary.h"

namespace cg {

using platform::SceneObject;

SceneObject* MapRoomBaseCtrl::addDrop(std::string_view itemObj, const glm::vec3& position) {
  // Refuses from the moment destruction is pending, without waiting for onDestroy to set the flag.
  if (m_bOnDestroy || gameObject().destroyPending()) return nullptr;
  SceneObject* drop = platform::TemplateLibrary::shared().instantiate(itemObj, &gameObject(), *gameObject().scene());
  if (!drop) {
    platform::log::error("MapRoomBaseCtrl addDrop: \"{0}\" cannot be made", itemObj);
    return nullptr;
  }
  drop->transform().setPosition(position);
  if (!bClear) m_drops.emplace_back(drop);
  return drop;
}

void MapRoomBaseCtrl::keepSceneryBeside() {
  SceneObject* scenery = m_gbScenery.get();
  // Scenery that has already moved fails the parent test, so a second call changes nothing.
  if (!scenery || scenery->parent() != &gameObject()) return;
  scenery->setParent(gameObject().parent(), true);
}

}  // namespace cg
