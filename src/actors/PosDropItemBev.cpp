#include "actors/PosDropItemBev.h"

#include "actors/DropPickUpBev.h"
#include "actors/DropSpawner.h"
#include "actors/MapRoomBaseCtrl.h"
#include "config/ItemConfig.h"
#include "core/base/BattleState.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace cg {

void PosDropItemBev::doDrop() {
  if (m_dropId <= 0) return;
  const std::optional<ItemType> item = ItemConfig::Instance().findItemType(m_dropId);
  if (!item || item->m_dropObj.empty()) return;
  BattleState* battle = BattleState::Instance();
  platform::SceneObject* map = battle != nullptr ? battle->getMapGameObj() : nullptr;
  MapRoomBaseCtrl* room = map != nullptr ? map->getComponent<MapRoomBaseCtrl>() : nullptr;
  if (room == nullptr) return;
  // addDrop logs a template that cannot be made.
  platform::SceneObject* drop = room->addDrop(item->m_dropObj, transform().position());
  if (drop == nullptr) return;
  // It is collected like a mob's drop, only without the fling: gold waits for the
  // crystal, anything else flies to the player at once.
  if (DropPickUpBev* pickUp = DropSpawner::makeCollectable(*drop, m_dropId)) pickUp->doMoveToPlayer();
}

}  // namespace cg
