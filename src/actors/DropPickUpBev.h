#pragma once
// A pick-up lying in the battle: once its fling is over it flies to the local player at
// a constant speed and, within half a unit, gives the player its item and goes back to
// the object pool. It needs no input and works at any distance.

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace cg {

class DropPickUpBev : public platform::Component {
 public:
  enum class PickUpState {
    DropActioning = 0,  ///< still being flung outward
    PickUping = 2,      ///< flying to the player
  };

  /// Starts the flight to the local player (remembered now; none when there is no player).
  void doMoveToPlayer();
  PickUpState pickUpState() const { return m_pickUpState; }
  void setPickUpState(PickUpState state) { m_pickUpState = state; }

  PickUpState m_pickUpState = PickUpState::DropActioning;
  int m_itemId = 0;
  /// World units per second.
  static constexpr float m_speed = 10.0f;
  platform::Ref<platform::SceneObject> m_playerGameObj;

 protected:
  void onFrameTick(float deltaTime) override;
};

}  // namespace cg
