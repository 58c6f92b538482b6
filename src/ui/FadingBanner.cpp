/*
 * Restarts the fade timing on every show, then each tick scales the remembered colour's own alpha,
 * so a colour with alpha 0.5 stands at 0.25 halfway through the fade.
 */
#include "ui/FadingBanner.h"

#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/TextLabel.h"

namespace cg {

void FadingBanner::show(std::string text, const glm::vec4& color) {
  // A finished fade leaves the object inactive, so a repeated show must wake it.
  gameObject().setActive(true);
  if (!m_text) m_text = gameObject().getComponentInChildren<platform::TextLabel>(true);
  m_color = color;
  if (platform::TextLabel* label = m_text.get()) {
    label->setText(std::move(text));
    label->setColor(color);
  }
  m_fade.restart(engine().clock().gameTime());
}

void FadingBanner::onFrameTick(float) {
  bool finished = false;
  const float alpha = m_fade.advance(engine().clock().gameTime(), m_fixedTime, m_fadeTime, finished);
  if (platform::TextLabel* label = m_text.get()) label->setColor(glm::vec4(glm::vec3(m_color), m_color.a * alpha));
  if (finished) gameObject().setActive(false);
}

}  // namespace cg
