#pragma once
// Makes the hint sprite of a portal pulse: brightness and opacity together swing
// between 0 and 1 at one unit per second of game time, each hint from its own random
// starting point so that neighbouring portals do not pulse in step.

#include "platform/scene/Component.h"

namespace cg::platform {
class SpriteRenderer;
}

namespace cg {

class ProtalHintFlickerBev : public platform::Component {
 public:
  platform::Ref<platform::SpriteRenderer> m_renderer;
  float m_colorScale = 0.0f;
  int m_dir = 1;

 protected:
  void onStart() override;
  void onFrameTick(float deltaTime) override;

 private:
  void applyColor();
};

}  // namespace cg
