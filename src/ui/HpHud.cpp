#include "ui/HpHud.h"

#include "platform/scene/SceneObject.h"

namespace cg {

void HpHud::onCreate() { applyScale(); }

void HpHud::applyScale() {
  if (platform::SceneObject* fill = m_transChild.get()) fill->transform().setLocalScale(m_tempScale);
}

void HpHud::follow() {
  if (platform::SceneObject* target = m_transTarget.get()) {
    transform().setPosition(target->transform().position() + m_offset);
  }
}

void HpHud::initData(platform::SceneObject& transTarget, const glm::vec2& offset) {
  m_transTarget = &transTarget;
  m_offset = glm::vec3(offset, 0.0f);
  follow();
  m_tempScale.x = 1.0f;
  applyScale();
}

void HpHud::refreshHP(int currHP, int maxHP) {
  // A role without hit points (a faulty record) shows an empty bar rather than NaN.
  m_tempScale.x = maxHP == 0 ? 0.0f : static_cast<float>(static_cast<double>(currHP) / static_cast<double>(maxHP));
  applyScale();
}

void HpHud::onFrameTick(float) { follow(); }

}  // namespace cg
