/*
 * Turns pointer events into a pressed flag, listener runs and a tint on the target graphic. Down,
 * up and leave only affect the look, while a click goes through click(), which code may also call
 * directly. Each handler that changes a flag ends in refreshLook(), which derives the tint from
 * the two flags.
 */
#include "platform/ui/Button.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/Graphic.h"

namespace cg::platform {

Button::ClickToken Button::addClickListener(std::function<void()> listener) {
  return m_onClick.add(std::move(listener));
}

void Button::setInteractable(bool interactable) {
  m_bInteractable = interactable;
  if (!interactable) m_bPressed = false;
  refreshLook();
}

void Button::click() {
  if (!m_bInteractable || !isActiveAndEnabled()) return;
  // The gate is held in a local, so clickBegins and clickEnds reach the same one even if a
  // listener calls setClickGate. A refused click gets no clickEnds.
  ClickGate* gate = s_clickGate;
  if (gate && !gate->clickBegins(*this)) return;
  m_onClick.run();
  if (gate) gate->clickEnds();
}

Graphic* Button::targetGraphic() const {
  if (Graphic* graphic = m_targetGraphic.get()) return graphic;
  return getComponent<Graphic>();
}

void Button::onPointerDown(const PointerEvent&) {
  if (!m_bInteractable) return;
  m_bPressed = true;
  refreshLook();
}

void Button::onPointerUp(const PointerEvent&) {
  m_bPressed = false;
  refreshLook();
}

void Button::onPointerLeave(const PointerEvent&) {
  m_bPressed = false;
  refreshLook();
}

void Button::onPointerClick(const PointerEvent&) { click(); }

void Button::onEnable() { refreshLook(); }

void Button::onDisable() {
  m_bPressed = false;
  refreshLook();
}

void Button::refreshLook() {
  Graphic* graphic = targetGraphic();
  if (!graphic) return;
  graphic->setTint(!m_bInteractable ? m_disabledColor : m_bPressed ? m_pressedColor : m_normalColor);
}

}  // namespace cg::platform
