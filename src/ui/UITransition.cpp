#include "ui/UITransition.h"

#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/TextLabel.h"

#include <string>

namespace cg {

void UITransition::onCreate() {
  UIBevBase::onCreate();
  if (!m_textTip) m_textTip = gameObject().getComponentInChildren<platform::TextLabel>(true);
}

void UITransition::onFrameTick(float deltaTime) {
  (void)deltaTime;
  const double now = engine().clock().gameTime();
  if (now - m_lastRefreshTextTime < c_refreshSeconds) return;
  m_lastRefreshTextTime = now;
  m_periodIndex = (m_periodIndex + 1) % 4;
  if (platform::TextLabel* label = m_textTip.get()) {
    // Not localised: the dots are the point, and the text is the same in every language.
    label->setText(std::string("Teleporting") + std::string(static_cast<std::size_t>(m_periodIndex), '.'));
  }
}

}  // namespace cg
