#pragma once
// Takes the stand-in player's place in a replay of a run it played: it ticks where the
// stand-in ticked, so the stand-in's recorded commands are issued from the same place in
// the frame. It decides nothing.

#include "platform/scene/Component.h"

namespace cg::platform {
class Scene;
}

namespace cg::app {

class ReplayStandIn : public platform::Component {
 public:
  /// Adds it to the scene where the stand-in player would be added.
  static ReplayStandIn* install(platform::Scene& scene);

 protected:
  void onFrameTick(float deltaTime) override;
};

}  // namespace cg::app
