#include "ui/UITextTip.h"

#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/TextLabel.h"

namespace cg {

using platform::TextLabel;

void UITextTip::onCreate() {
  UIBevBase::onCreate();
  if (!m_text) m_text = gameObject().getComponentInChildren<TextLabel>(true);
  if (!m_text) platform::log::error("the text tip screen \"{0}\" has no text label", gameObject().name());
  publishInstance();
}

void UITextTip::showTextTip(std::string_view strTip, float showTime) {
  (void)showTime;
  if (m_disappearSequence.isActive()) m_disappearSequence.kill();
  gameObject().setActive(true);
  TextLabel* label = m_text.get();
  if (!label) return;
  label->setColor(glm::vec4(1.0f));
  label->setText(std::string(strTip));
  const platform::Ref<TextLabel> text = m_text;
  m_disappearSequence = platform::Tween::to(
      *label, [text] { return text ? text->color() : glm::vec4(0.0f); },
      [text](const glm::vec4& c) {
        if (text) text->setColor(c);
      },
      glm::vec4(1.0f, 1.0f, 1.0f, 0.0f), c_fadeSeconds);
  const platform::Ref<platform::SceneObject> self = gameObject().ref();
  m_disappearSequence.setUnscaled().onComplete([self] {
    if (self) self->setActive(false);
  });
}

}  // namespace cg
