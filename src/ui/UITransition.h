#pragma once
// The transition screen: "Teleporting" followed by a row of zero to three dots that
// grows by one every 0.3 seconds of game time while the screen is shown.

#include "platform/scene/Ref.h"
#include "ui/UIBevBase.h"

namespace cg::platform {
class TextLabel;
}

namespace cg {

class UITransition : public UIBevBase {
 public:
  static constexpr double c_refreshSeconds = 0.3;

  /// The label (template field "textTip"; the first label below the screen when unset).
  platform::Ref<platform::TextLabel> m_textTip;

  int periodIndex() const { return m_periodIndex; }

 protected:
  void onCreate() override;
  void onFrameTick(float deltaTime) override;

 private:
  double m_lastRefreshTextTime = 0.0;
  int m_periodIndex = 0;
};

}  // namespace cg
