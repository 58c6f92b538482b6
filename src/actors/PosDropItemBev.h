#pragma once
// The fixed drop of a map breakable: an item that appears where the breakable stood and
// is collected like a mob's drop (gold by the crystal, other items fly to the player).

#include "platform/scene/Component.h"

namespace cg {

class PosDropItemBev : public platform::Component {
 public:
  /// Makes the item's drop at this object's position through the battle map and makes it
  /// collectable; nothing when the id is not positive, has no record or its drop
  /// template cannot be made.
  void doDrop();

  /// Template field: the item id (1 gold, 2 mana).
  int m_dropId = 0;
};

}  // namespace cg
