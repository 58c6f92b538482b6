#pragma once
// A slider: a value between a minimum and a maximum, shown by its fill rectangle (whose
// right anchor follows the value) and/or a fill image (whose fill amount does). An
// interactable slider follows the pointer while pressed; a display bar (health, mana)
// sets interactable to false and lets pointer events pass to what lies behind it.

#include "platform/scene/Component.h"
#include "platform/scene/HookList.h"
#include "platform/ui/PointerEvent.h"

#include <functional>

namespace cg::platform {

class Image;
class RectLayout;

class Slider : public Component, public PointerHandler {
 public:
  float value() const { return m_value; }
  /// Clamped to [minValue, maxValue]; listeners hear only real changes.
  void setValue(float value);
  float minValue() const { return m_minValue; }
  float maxValue() const { return m_maxValue; }
  void setMinValue(float value);
  void setMaxValue(float value);
  /// Where the value lies between minimum and maximum, 0..1 (0 when they are equal).
  float normalizedValue() const;
  bool interactable() const { return m_bInteractable; }
  void setInteractable(bool interactable) { m_bInteractable = interactable; }

  void setFillRect(Ref<RectLayout> fill);
  void setFillImage(Ref<Image> fill);

  [[nodiscard]] HookList<float>::Token addValueListener(std::function<void(float)> listener);

  unsigned pointerEventMask() const override { return m_bInteractable ? (POINTER_DOWN | POINTER_DRAG) : 0u; }
  void onPointerDown(const PointerEvent& event) override;
  void onPointerDrag(const PointerEvent& event) override;

 protected:
  void onEnable() override { refreshFill(); }

 private:
  friend void registerUiComponents();
  void refreshFill();
  void followPointer(const PointerEvent& event);

  float m_value = 0.0f;
  float m_minValue = 0.0f;
  float m_maxValue = 1.0f;
  bool m_bInteractable = true;
  bool m_bWholeNumbers = false;
  Ref<RectLayout> m_fillRect;
  Ref<Image> m_fillImage;
  HookList<float> m_onValueChanged;
};

}  // namespace cg::platform
