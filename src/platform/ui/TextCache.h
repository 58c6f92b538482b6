#pragma once
// Laid-out and rendered text, cached by text, pixel size, wrap width and alignment.
// Texts are rendered white and coloured when drawn, so a colour change (a fading tip)
// costs nothing. With the headless back end only the layout is done (sizes are still
// right) and no texture is made. Blocks no label holds any more are dropped after a while.

#include "platform/render/RenderDevice.h"
#include "platform/ui/TextLayout.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace cg::platform {

enum class TextAlign { LEFT, CENTER, RIGHT };
enum class TextVerticalAlign { TOP, MIDDLE, BOTTOM };

struct TextBlock {
  std::shared_ptr<TextureHandle> texture;  // none for empty text and with the headless back end
  glm::ivec2 size{0, 0};                   // pixels
  int lineCount = 0;
  std::uint64_t lastUsed = 0;
};

class TextCache {
 public:
  /// The block for these settings; `wrapWidth` <= 0 means one line per paragraph.
  std::shared_ptr<const TextBlock> get(std::string_view text, int pixelSize, int wrapWidth, TextAlign align,
                                       RenderDevice& device, std::uint64_t frame);
  /// The pixel size the text would take, without rendering or caching it.
  glm::ivec2 measure(std::string_view text, int pixelSize, int wrapWidth);
  /// Drops blocks that no label holds and that were not asked for in `maxAge` frames.
  void collect(std::uint64_t frame, std::uint64_t maxAge = 600);
  std::size_t size() const { return m_blocks.size(); }
  void clear() { m_blocks.clear(); }

 private:
  void render(TextBlock& block, std::string_view text, _TTF_Font* font, TextAlign align, RenderDevice& device);

  std::unordered_map<std::string, std::shared_ptr<TextBlock>> m_blocks;
  std::vector<TextLine> m_lines;
  std::string m_scratch;
  std::string m_key;
};

}  // namespace cg::platform
