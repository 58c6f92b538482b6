#pragma once
// The blessing banner: shown when a level's blessing begins, fully opaque for a fixed
// time, then fading out, after which it hides itself. Every showing starts opaque again.

#include "platform/scene/Ref.h"
#include "ui/BannerFade.h"
#include "ui/UIBevBase.h"

namespace cg::platform {
class TextLabel;
}

namespace cg {

class UIPlayerBlessing : public UIBevBase {
 public:
  void doShow() override;

  /// Template fields: the banner label (the first label below the screen when unset).
  platform::Ref<platform::TextLabel> m_text;
  /// Template fields: seconds opaque and seconds fading.
  float m_fixedTime = 1.0f;
  float m_fadeTime = 0.5f;

 protected:
  void onCreate() override;
  void onFrameTick(float deltaTime) override;

 private:
  void setAlpha(float alpha);

  BannerFade m_fade;
};

}  // namespace cg
