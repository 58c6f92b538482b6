/*
 * Keeps a number within a range and mirrors it into the right anchor of a fill rectangle and the
 * amount of a fill image. A press or drag becomes a fraction of the slider's own width, then a
 * value. Pointer input and changes of either bound all end in `setValue`, the one place that
 * limits the value, refreshes the fill and tells listeners.
 */
#include "platform/ui/Slider.h"

#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"

#include <algorithm>
#include <cmath>

namespace cg::platform {

void Slider::setValue(float value) {
  // `std::clamp` needs its bounds in order, so a minimum above the maximum is swapped here for the
  // limits alone.
  const float lo = std::min(m_minValue, m_maxValue), hi = std::max(m_minValue, m_maxValue);
  value = std::clamp(value, lo, hi);
  if (m_bWholeNumbers) value = std::round(value);
  if (value == m_value) {
    // A moved bound changes the fraction even when the value stays: 5 fills half of 0..10 but a
    // quarter of 0..20.
    refreshFill();
    return;
  }
  // Stored before the listeners run, so one that reads `value()` sees the new number.
  m_value = value;
  refreshFill();
  m_onValueChanged.run(m_value);
}

void Slider::setMinValue(float value) {
  m_minValue = value;
  setValue(m_value);
}

void Slider::setMaxValue(float value) {
  m_maxValue = value;
  setValue(m_value);
}

float Slider::normalizedValue() const {
  const float span = m_maxValue - m_minValue;
  if (std::abs(span) < 1e-9f) return 0.0f;
  return std::clamp((m_value - m_minValue) / span, 0.0f, 1.0f);
}

void Slider::setFillRect(Ref<RectLayout> fill) {
  m_fillRect = std::move(fill);
  refreshFill();
}

void Slider::setFillImage(Ref<Image> fill) {
  m_fillImage = std::move(fill);
  refreshFill();
}

HookList<float>::Token Slider::addValueListener(std::function<void(float)> listener) {
  return m_onValueChanged.add(std::move(listener));
}

void Slider::refreshFill() {
  const float t = normalizedValue();
  if (RectLayout* fill = m_fillRect.get()) {
    // Only the x anchors move; the y anchors keep what the layout gave them.
    fill->setAnchorMin({0.0f, fill->anchorMin().y});
    fill->setAnchorMax({t, fill->anchorMax().y});
  }
  if (Image* image = m_fillImage.get()) image->setFillAmount(t);
}

void Slider::followPointer(const PointerEvent& event) {
  const RectLayout* layout = getComponent<RectLayout>();
  glm::vec2 local;
  if (!layout || !layout->screenToLocal(event.position, local)) return;
  const UIRect rect = layout->rect();
  const float width = rect.size().x;
  if (width <= 0.0f) return;
  // `rect.min.x` is negative when the pivot is inside: with a width of 200 and a centred pivot,
  // local x 50 gives (50 + 100) / 200 = 0.75.
  const float t = std::clamp((local.x - rect.min.x) / width, 0.0f, 1.0f);
  setValue(m_minValue + (m_maxValue - m_minValue) * t);
}

void Slider::onPointerDown(const PointerEvent& event) {
  if (m_bInteractable) followPointer(event);
}

void Slider::onPointerDrag(const PointerEvent& event) {
  if (m_bInteractable) followPointer(event);
}

}  // namespace cg::platform
