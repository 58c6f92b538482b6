#pragma once
// A small scene that shows the render and UI toolkit working (crystal-guard --demo):
// world sprites turning, mirrored and animated under the camera, and over them a canvas
// with a title in both languages, a button with a click counter, a slider and an image
// filling in a loop. Its art is in the "Demo" and "DemoShapes" atlases.

#include "platform/scene/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"

#include <functional>
#include <string>

namespace cg::platform {
class Image;
class Scene;
class SceneObject;
class TextLabel;
}  // namespace cg::platform

namespace cg::app {

/// Turns its object about the screen axis.
class DemoSpinner : public platform::Component {
 public:
  float m_degreesPerSecond = 45.0f;

 protected:
  void onFrameTick(float deltaTime) override;
};

class ToolkitDemo : public platform::Component {
 public:
  /// Builds the demo into `scene`; `status` (optional) gives a line shown at the bottom
  /// (the app passes the input mode and held keys). Returns the UI root.
  static platform::SceneObject* build(platform::Scene& scene, std::function<std::string()> status = {});

  int clicks() const { return m_clicks; }

 protected:
  void onFrameTick(float deltaTime) override;

 private:
  platform::Ref<platform::TextLabel> m_clickLabel;
  platform::Ref<platform::TextLabel> m_sliderLabel;
  platform::Ref<platform::TextLabel> m_statusLabel;
  platform::Ref<platform::Image> m_fillImage;
  platform::Ref<platform::Slider> m_slider;
  platform::Button::ClickToken m_clickToken;
  platform::HookList<float>::Token m_sliderToken;
  std::function<std::string()> m_status;
  float m_fillTime = 0.0f;
  int m_clicks = 0;
};

}  // namespace cg::app
