#pragma once
// A button: runs its click listeners when pressed and released on it while interactable.
// Its target graphic (the graphic on its own object unless set) is tinted for the
// pressed and the disabled look. A listener is removed when its token is destroyed, so
// keep the token as a member of the listening component.

#include "platform/scene/Component.h"
#include "platform/scene/HookList.h"
#include "platform/ui/PointerEvent.h"

#include <glm/vec4.hpp>

#include <functional>

namespace cg::platform {

class Button;
class Graphic;

/// Sees every click before its listeners run (the recorder of the player's commands) and
/// may refuse it; `clickEnds` follows every accepted click once its listeners have run.
class ClickGate {
 public:
  virtual ~ClickGate() = default;
  virtual bool clickBegins(Button& button) = 0;
  virtual void clickEnds() = 0;
};

class Button : public Component, public PointerHandler {
 public:
  using ClickToken = HookList<>::Token;

  [[nodiscard]] ClickToken addClickListener(std::function<void()> listener);
  std::size_t listenerCount() const { return m_onClick.size(); }

  bool interactable() const { return m_bInteractable; }
  /// A button that is not interactable ignores presses and clicks (and still blocks
  /// the pointer from what lies under it).
  void setInteractable(bool interactable);
  bool pressed() const { return m_bPressed; }
  /// Runs the listeners as a click would, if interactable (and the click gate agrees).
  void click();
  /// The gate every button's clicks pass, or none (kept by the caller).
  static void setClickGate(ClickGate* gate) { s_clickGate = gate; }
  static ClickGate* clickGate() { return s_clickGate; }

  Graphic* targetGraphic() const;

  unsigned pointerEventMask() const override { return POINTER_DOWN | POINTER_UP | POINTER_CLICK | POINTER_LEAVE; }
  void onPointerDown(const PointerEvent& event) override;
  void onPointerUp(const PointerEvent& event) override;
  void onPointerClick(const PointerEvent& event) override;
  void onPointerLeave(const PointerEvent& event) override;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend void registerUiComponents();
  void refreshLook();

  HookList<> m_onClick;
  bool m_bInteractable = true;
  bool m_bPressed = false;
  glm::vec4 m_normalColor{1.0f};
  glm::vec4 m_pressedColor{0.75f, 0.75f, 0.75f, 1.0f};
  glm::vec4 m_disabledColor{0.55f, 0.55f, 0.55f, 0.6f};
  Ref<Graphic> m_targetGraphic;
  static inline ClickGate* s_clickGate = nullptr;
};

}  // namespace cg::platform
