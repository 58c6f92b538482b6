#pragma once
// A knock-back pad: whatever can be controlled that steps on its trigger is shoved along
// the pad's facing (its rotation about the screen axis), subject to control immunity.

#include "platform/physics/ContactListener.h"
#include "platform/scene/Component.h"

namespace cg {

class MapFixedDirSprintBev : public platform::Component, public platform::ContactListener {
 public:
  void onTriggerEnter(const platform::Contact& contact) override;

  /// Template field: start speed of the shove, world units per second.
  float m_startSpeed = 30.0f;
};

/// A pad kind that has no behaviour of its own (kept so map templates can name it).
class MapSpinDirSprintBev : public platform::Component {};

}  // namespace cg
