/*
 * Ties the names used in template data to the UI component types and their members, and decodes
 * the two text alignments from words. Fields are given as member pointers, so loaded values go
 * straight into the members and the components' setters do not run. Anything a setter would do,
 * such as limiting a value or marking a layout dirty, must therefore be covered by the component
 * itself.
 */
#include "platform/ui/UIComponents.h"

#include "platform/render/SpriteLibrary.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"

namespace cg::platform {

bool FieldCodec<TextAlign>::decode(const nlohmann::json& j, TextAlign& out, std::string& error) {
  // A value that is not a string becomes an empty one, which matches no word and takes the same
  // error path instead of throwing.
  const std::string value = j.is_string() ? j.get<std::string>() : std::string();
  if (value == "left")
    out = TextAlign::LEFT;
  else if (value == "center")
    out = TextAlign::CENTER;
  else if (value == "right")
    out = TextAlign::RIGHT;
  else {
    // `out` is left as it was on failure, so a default already in it survives.
    error = "expected \"left\", \"center\" or \"right\"";
    return false;
  }
  return true;
}

// Works like the horizontal decoder; the match is exact, so "Top" with a capital is refused.
bool FieldCodec<TextVerticalAlign>::decode(const nlohmann::json& j, TextVerticalAlign& out, std::string& error) {
  const std::string value = j.is_string() ? j.get<std::string>() : std::string();
  if (value == "top")
    out = TextVerticalAlign::TOP;
  else if (value == "middle")
    out = TextVerticalAlign::MIDDLE;
  else if (value == "bottom")
    out = TextVerticalAlign::BOTTOM;
  else {
    error = "expected \"top\", \"middle\" or \"bottom\"";
    return false;
  }
  return true;
}

void registerUiComponents() {
  // The strings below are the names that data refers to: renaming a member is harmless, renaming a
  // string breaks data that uses it.
  auto& registry = ComponentRegistry::shared();
  registry.add<Canvas>("Canvas")
      .field("referenceSize", &Canvas::m_referenceSize)
      .field("sortOrder", &Canvas::m_sortOrder);
  registry.add<RectLayout>("RectLayout")
      .field("anchorMin", &RectLayout::m_anchorMin)
      .field("anchorMax", &RectLayout::m_anchorMax)
      .field("pivot", &RectLayout::m_pivot)
      .field("size", &RectLayout::m_sizeDelta)
      .field("anchoredPosition", &RectLayout::m_anchoredPosition);
  registry.add<Image>("Image")
      .field("sprite", &Image::m_sprite)
      .field("color", static_cast<glm::vec4 Image::*>(&Image::m_color))
      .field("raycastTarget", static_cast<bool Image::*>(&Image::m_bRaycastTarget))
      .field("fillAmount", &Image::m_fillAmount)
      .field("cornerRadius", &Image::m_cornerRadius)
      .field("preserveAspect", &Image::m_bPreserveAspect);
  // A new label starts out dirty, so fields filled in before its first draw reach the first
  // layout. The casts are needed because the colour and the raycast flag are inherited: a pointer
  // to such a member has the base class's type and must be converted to match the component being
  // registered.
  registry.add<TextLabel>("TextLabel")
      .field("text", &TextLabel::m_text)
      .field("fontSize", &TextLabel::m_fontSize)
      .field("color", static_cast<glm::vec4 TextLabel::*>(&TextLabel::m_color))
      .field("raycastTarget", static_cast<bool TextLabel::*>(&TextLabel::m_bRaycastTarget))
      .field("align", &TextLabel::m_align)
      .field("verticalAlign", &TextLabel::m_verticalAlign)
      .field("wrap", &TextLabel::m_bWrap)
      .field("shrinkToFit", &TextLabel::m_bShrinkToFit)
      .field("minFontSize", &TextLabel::m_minFontSize);
  registry.add<Button>("Button")
      .field("interactable", &Button::m_bInteractable)
      .field("normalColor", &Button::m_normalColor)
      .field("pressedColor", &Button::m_pressedColor)
      .field("disabledColor", &Button::m_disabledColor)
      .field("targetGraphic", &Button::m_targetGraphic);
  // The value and its bounds are stored without `setValue`, so no listener is called. `onEnable`
  // refreshes the fill from them, and the fraction is limited there: 15 in a range of 0..10 shows
  // a full bar.
  registry.add<Slider>("Slider")
      .field("value", &Slider::m_value)
      .field("minValue", &Slider::m_minValue)
      .field("maxValue", &Slider::m_maxValue)
      .field("interactable", &Slider::m_bInteractable)
      .field("wholeNumbers", &Slider::m_bWholeNumbers)
      .field("fillRect", &Slider::m_fillRect)
      .field("fillImage", &Slider::m_fillImage);
}

}  // namespace cg::platform
