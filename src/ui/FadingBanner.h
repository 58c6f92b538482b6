#pragma once
// A label that shows a message for a moment and fades out, then deactivates its object:
// the battle HUD's level-start banner.

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "ui/BannerFade.h"

#include <glm/vec4.hpp>

#include <string>

namespace cg::platform {
class TextLabel;
}

namespace cg {

class FadingBanner : public platform::Component {
 public:
  /// Shows `text` in `color` at full opacity now and starts the timing again.
  void show(std::string text, const glm::vec4& color);

  /// Template fields: the label (the first one on or below the object when unset), the
  /// seconds it stays opaque and the seconds it fades.
  platform::Ref<platform::TextLabel> m_text;
  float m_fixedTime = 1.5f;
  float m_fadeTime = 0.6f;

 protected:
  void onFrameTick(float deltaTime) override;

 private:
  BannerFade m_fade;
  glm::vec4 m_color{1.0f};
};

}  // namespace cg
