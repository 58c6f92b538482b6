#pragma once
// A teleporter pad on the map: the player stepping on its trigger is moved to the target
// object's position. Anything else that enters is ignored.

#include "platform/physics/ContactListener.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace cg {

class MapTeleporterBev : public platform::Component, public platform::ContactListener {
 public:
  void onTriggerEnter(const platform::Contact& contact) override;

  /// Template field: where the player comes out; a pad without a target does nothing.
  platform::Ref<platform::SceneObject> m_targetGameObj;
};

}  // namespace cg
