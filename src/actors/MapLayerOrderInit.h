#pragma once
// Depth sorting of a map object by its height: lower objects are drawn in front. The
// order is set once, before the object's first frame, on its own sprite and on every
// descendant's (inactive ones included, so they are right when they appear).

#include "platform/scene/Component.h"

namespace cg {

class MapLayerOrderInit : public platform::Component {
 public:
  /// The sorting order for world height `y`: −100 × y, truncated toward zero.
  static int orderForHeight(float y);

 protected:
  void onStart() override;
};

}  // namespace cg
