#pragma once
// The one-line message over every screen. A tip shows at full opacity and fades out over
// 1.5 seconds of real time, so it keeps its pace in slow motion; then the tip hides. A
// new tip replaces the one showing at once: the old fade is dropped without completing,
// so it can never hide the new tip.

#include "core/base/SingleInstance.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Tween.h"
#include "ui/UIBevBase.h"

#include <string_view>

namespace cg::platform {
class TextLabel;
}

namespace cg {

class UITextTip : public UIBevBase, public SingleInstance<UITextTip> {
 public:
  static constexpr float c_fadeSeconds = 1.5f;

  /// Shows `strTip` (already localised) and fades it out. `showTime` is accepted for the
  /// callers' sake; every tip fades over c_fadeSeconds from the moment it is shown.
  void showTextTip(std::string_view strTip, float showTime);

  /// The tip's label (template field "text"; the first label below the tip when unset).
  platform::Ref<platform::TextLabel> m_text;

 protected:
  void onCreate() override;
  void onDestroy() override { withdrawInstance(); }

 private:
  glm::vec4 fadeColor() const;
  void setFadeColor(const glm::vec4& color);

  platform::Tween m_disappearSequence;
};

}  // namespace cg
