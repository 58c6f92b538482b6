/*
 * Each showing restarts one fade timer on game time; the frame tick copies the timer's opacity to
 * the label until the timer reports its end, and the screen then hides itself.
 */
#include "ui/UIPlayerBlessing.h"

#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/TextLabel.h"

namespace cg {

void UIPlayerBlessing::onCreate() {
  UIBevBase::onCreate();
  if (!m_text) m_text = gameObject().getComponentInChildren<platform::TextLabel>(true);
}

void UIPlayerBlessing::doShow() {
  UIBevBase::doShow();
  setAlpha(1.0f);
  m_fade.restart(engine().clock().gameTime());
}

void UIPlayerBlessing::onFrameTick(float) {
  bool finished = false;
  setAlpha(m_fade.advance(engine().clock().gameTime(), m_fixedTime, m_fadeTime, finished));
  if (finished) doHide();
}

void UIPlayerBlessing::setAlpha(float alpha) {
  // Only the alpha is replaced, so the label keeps its own colour.
  if (platform::TextLabel* label = m_text.get()) {
    glm::vec4 c = label->color();
    c.a = alpha;
    label->setColor(c);
  }
}

}  // namespace cg
