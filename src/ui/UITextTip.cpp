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
  // The same tip again (the crystal hit every two seconds) keeps the label's text as it is.
  if (label->text() != strTip) label->setText(std::string(strTip));
  // The fade belongs to this component and reaches the label through its reference: the
  // callbacks hold one pointer each, small enough that a tip allocates nothing.
  m_disappearSequence = platform::Tween::to(
      *this, [this] { return fadeColor(); }, [this](const glm::vec4& c) { setFadeColor(c); },
      glm::vec4(1.0f, 1.0f, 1.0f, 0.0f), c_fadeSeconds);
  m_disappearSequence.setUnscaled().onComplete([this] { gameObject().setActive(false); });
}

glm::vec4 UITextTip::fadeColor() const {
  const TextLabel* label = m_text.get();
  return label ? label->color() : glm::vec4(0.0f);
}

void UITextTip::setFadeColor(const glm::vec4& color) {
  if (TextLabel* label = m_text.get()) label->setColor(color);
}

}  // namespace cg
