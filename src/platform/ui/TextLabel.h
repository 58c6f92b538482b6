#pragma once
// A text label: UTF-8 text in the UI font, at a size in canvas units, coloured, aligned
// inside its rectangle, wrapped to the rectangle's width (optional) and, when asked,
// shrunk step by step down to a minimum size until it fits the rectangle (so a label
// fits its box in both languages). Rendered at the window's pixel size for sharp text.
// Labels are not raycast targets unless set so: text over a button lets the press
// through to it anyway, and text over other widgets should not block them.

#include "platform/ui/Graphic.h"
#include "platform/ui/TextCache.h"

#include <memory>
#include <string>

namespace cg::platform {

class TextLabel : public Graphic {
 public:
  TextLabel() { m_bRaycastTarget = false; }

  const std::string& text() const { return m_text; }
  void setText(std::string text);
  float fontSize() const { return m_fontSize; }
  void setFontSize(float size);
  TextAlign alignment() const { return m_align; }
  void setAlignment(TextAlign align);
  TextVerticalAlign verticalAlignment() const { return m_verticalAlign; }
  void setVerticalAlignment(TextVerticalAlign align) { m_verticalAlign = align; }
  bool wrap() const { return m_bWrap; }
  void setWrap(bool wrap);
  bool shrinkToFit() const { return m_bShrinkToFit; }
  void setShrinkToFit(bool shrink, float minFontSize = 28.0f);
  float minFontSize() const { return m_minFontSize; }

  /// Lays the text out for a window scale and rectangle size (canvas units); drawing
  /// does this on its own whenever something changed.
  void layout(TextCache& cache, RenderDevice& device, float scale, glm::vec2 rectSize, std::uint64_t frame);
  /// The laid-out text in canvas units, and the font size it ended up with.
  glm::vec2 textSize() const { return m_textSize; }
  float usedFontSize() const { return m_usedFontSize; }

  void draw(UIDrawContext& context, const glm::mat3& toScreen, const UIRect& rect) override;

 private:
  friend void registerUiComponents();

  std::string m_text;
  float m_fontSize = 36.0f;
  TextAlign m_align = TextAlign::CENTER;
  TextVerticalAlign m_verticalAlign = TextVerticalAlign::MIDDLE;
  bool m_bWrap = true;
  bool m_bShrinkToFit = false;
  float m_minFontSize = 28.0f;

  std::shared_ptr<const TextBlock> m_block;
  bool m_bDirty = true;
  float m_layoutScale = 0.0f;
  glm::vec2 m_layoutRect{0.0f};
  glm::vec2 m_textSize{0.0f};
  float m_usedFontSize = 0.0f;
};

}  // namespace cg::platform
