#pragma once
// `--resume` on its own: once the main menu is up, the suspended run is started as its
// last-battle button starts it, and this component goes away. Whether there is a run to
// resume is checked before (the game refuses to start without one). The press is the
// stand-in player's command, so a recording of the run replays it.

#include "platform/scene/Component.h"

namespace cg::platform {
class Scene;
}

namespace cg::app {

class ResumeAtStart : public platform::Component {
 public:
  /// Adds the component on a new top-level object "ResumeAtStart".
  static ResumeAtStart* install(platform::Scene& scene);

 protected:
  void onFrameTick(float deltaTime) override;
};

}  // namespace cg::app
