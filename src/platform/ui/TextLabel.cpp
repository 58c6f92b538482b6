/*
 * Draws a text block from the cache inside the label's rectangle, choosing the pixel size from the
 * font size and the window scale. Setters that affect the layout only mark it dirty; `draw` calls
 * `layout` when that mark, the scale or the rectangle requires it, then places the block by its
 * alignment. Layout works in pixels and stores its results in canvas units.
 */
#include "platform/ui/TextLabel.h"

#include <algorithm>
#include <cmath>

namespace cg::platform {

void TextLabel::setText(std::string text) {
  // Setting the same text again costs no new layout, so callers may do it in every frame.
  if (text == m_text) return;
  m_text = std::move(text);
  m_bDirty = true;
}

void TextLabel::setFontSize(float size) {
  size = std::max(size, 1.0f);
  if (size == m_fontSize) return;
  m_fontSize = size;
  m_bDirty = true;
}

void TextLabel::setAlignment(TextAlign align) {
  if (align == m_align) return;
  m_align = align;
  m_bDirty = true;
}

void TextLabel::setWrap(bool wrap) {
  if (wrap == m_bWrap) return;
  m_bWrap = wrap;
  m_bDirty = true;
}

void TextLabel::setShrinkToFit(bool shrink, float minFontSize) {
  m_bShrinkToFit = shrink;
  m_minFontSize = std::max(minFontSize, 1.0f);
  m_bDirty = true;
}

void TextLabel::layout(TextCache& cache, RenderDevice& device, float scale, glm::vec2 rectSize, std::uint64_t frame) {
  const glm::vec2 rectPixels = rectSize * scale;
  // At least 1, because 0 tells the text layout not to wrap at all.
  const int wrapWidth = m_bWrap ? std::max(1, static_cast<int>(std::floor(rectPixels.x + 0.5f))) : 0;
  int pixelSize = std::max(1, static_cast<int>(std::lround(m_fontSize * scale)));
  if (m_bShrinkToFit) {
    const int minSize = std::max(1, static_cast<int>(std::lround(std::min(m_minFontSize, m_fontSize) * scale)));
    // The minimum size is taken without being measured, so the text may still overflow there.
    while (pixelSize > minSize) {
      const glm::ivec2 size = cache.measure(m_text, pixelSize, wrapWidth);
      if (size.y <= rectPixels.y + 0.5f && size.x <= rectPixels.x + 0.5f) break;
      // Steps are a twelfth of the size but at least one pixel, so the loop always ends: 48, 44,
      // 41, 38 and so on down to the minimum.
      pixelSize = std::max(minSize, pixelSize - std::max(1, pixelSize / 12));
    }
  }
  m_block = cache.get(m_text, pixelSize, wrapWidth, m_align, device, frame);
  m_textSize = glm::vec2(m_block->size) / scale;
  m_usedFontSize = static_cast<float>(pixelSize) / scale;
  m_layoutScale = scale;
  m_layoutRect = rectSize;
  m_bDirty = false;
}

void TextLabel::draw(UIDrawContext& context, const glm::mat3& toScreen, const UIRect& rect) {
  const glm::vec2 rectSize = rect.size();
  // The scale must match exactly, but a rectangle change of up to 0.01 units is ignored so that
  // rounding noise does not force a new layout.
  if (m_bDirty || !m_block || m_layoutScale != context.scale ||
      glm::any(glm::greaterThan(glm::abs(rectSize - m_layoutRect), glm::vec2(0.01f)))) {
    layout(context.text, context.device, context.scale, rectSize, context.frame);
  }
  const glm::vec4 color = drawColor();
  if (!m_block->texture || color.a <= 0.0f) return;
  const glm::vec2 size = m_textSize;
  // Starts at the left and bottom edges, which serve LEFT and BOTTOM; the other alignments replace
  // one coordinate each.
  glm::vec2 lo(rect.min.x, rect.min.y);
  if (m_align == TextAlign::CENTER) lo.x = rect.center().x - size.x * 0.5f;
  if (m_align == TextAlign::RIGHT) lo.x = rect.max.x - size.x;
  if (m_verticalAlign == TextVerticalAlign::TOP) lo.y = rect.max.y - size.y;
  if (m_verticalAlign == TextVerticalAlign::MIDDLE) lo.y = rect.center().y - size.y * 0.5f;
  const glm::vec2 hi = lo + size;
  glm::vec2 corners[4];
  const bool axisAligned = toScreen[0][1] == 0.0f && toScreen[1][0] == 0.0f;
  if (axisAligned) {
    // Snap to whole pixels so glyphs map one to one onto the window.
    const glm::vec2 topLeft = glm::round(glm::vec2(toScreen * glm::vec3(lo.x, hi.y, 1.0f)));
    // With no scaling on the object the matrix entries equal the window scale, so the quad is
    // exactly as large as the texture; a local scale of 2 doubles it. The minus undoes the y flip
    // of `toScreen`.
    const glm::vec2 pixels = glm::vec2(m_block->size) * glm::vec2(toScreen[0][0], -toScreen[1][1]) / context.scale;
    corners[0] = {topLeft.x, topLeft.y + pixels.y};
    corners[1] = {topLeft.x + pixels.x, topLeft.y + pixels.y};
    corners[2] = {topLeft.x + pixels.x, topLeft.y};
    corners[3] = topLeft;
  } else {
    const glm::vec2 local[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
    for (int i = 0; i < 4; ++i) corners[i] = glm::vec2(toScreen * glm::vec3(local[i], 1.0f));
  }
  // Corners run bottom-left, bottom-right, top-right, top-left; v is 1 at the bottom because the
  // texture's first row is the top of the text.
  const glm::vec2 uvs[4] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
  context.batcher.addQuad(m_block->texture.get(), corners, uvs, GeometryBatcher::toColor(color));
}

}  // namespace cg::platform
