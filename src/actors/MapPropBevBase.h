#pragma once
// The base of the map's breakables. A hit does nothing here; a breakable that dies lets
// a fixed drop on the same object (PosDropItemBev) fall.

#include "platform/scene/Component.h"

namespace cg {

struct HitValues;

class MapPropBevBase : public platform::Component {
 public:
  virtual void onHit(const HitValues& hitValues);
  /// Drops the object's fixed drop, if it carries one.
  virtual void onDie();
};

}  // namespace cg
