/*
 * Turns a text and its settings into a shared block with a size, a line count and, where there is
 * a device to draw with, a white texture. `get` looks the settings up and on a miss lays the text
 * out and renders it, while `measure` stops after the layout. Both overwrite `m_lines` and
 * `m_scratch`, so `render` has to run straight after the layout whose lines it draws.
 */
#include "platform/ui/TextCache.h"

#include "platform/log/Log.h"
#include "platform/ui/FontLibrary.h"

#include <SDL_ttf.h>

namespace cg::platform {

std::shared_ptr<const TextBlock> TextCache::get(std::string_view text, int pixelSize, int wrapWidth, TextAlign align,
                                                RenderDevice& device, std::uint64_t frame) {
  // The key is built in a member string so its buffer is reused between calls. "Hi" at 24 pixels,
  // wrap width 300, centred, becomes Hi, the separator, then 24,300,1.
  m_key.assign(text);
  m_key += '\x1f';
  m_key += std::to_string(pixelSize);
  m_key += ',';
  m_key += std::to_string(wrapWidth);
  m_key += ',';
  m_key += static_cast<char>('0' + static_cast<int>(align));
  if (const auto it = m_blocks.find(m_key); it != m_blocks.end()) {
    // `collect` measures age from this stamp, so a hit has to renew it.
    it->second->lastUsed = frame;
    return it->second;
  }
  auto block = std::make_shared<TextBlock>();
  block->lastUsed = frame;
  // Without a font or text the block keeps size 0 x 0 and no texture, and is cached like any
  // other.
  if (TTF_Font* font = FontLibrary::shared().font(pixelSize); font && !text.empty()) {
    block->size = layoutText(font, text, wrapWidth, m_lines, m_scratch);
    block->lineCount = static_cast<int>(m_lines.size());
    if (!device.headless() && block->size.x > 0 && block->size.y > 0) render(*block, text, font, align, device);
  }
  m_blocks.emplace(m_key, block);
  return block;
}

void TextCache::render(TextBlock& block, std::string_view text, _TTF_Font* font, TextAlign align,
                       RenderDevice& device) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, block.size.x, block.size.y, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!target) {
    log::error("cannot make a text surface: {0}", SDL_GetError());
    return;
  }
  // White with no coverage: blending white glyphs onto it keeps the colour white and
  // the alpha equal to the glyph coverage, so edges are not darkened.
  SDL_FillRect(target, nullptr, SDL_MapRGBA(target->format, 255, 255, 255, 0));
  // The same line skip gave the block its height in `layoutText`, so the rows fall where the
  // layout counted them.
  const int skip = TTF_FontLineSkip(font);
  const SDL_Color white{255, 255, 255, 255};
  for (std::size_t i = 0; i < m_lines.size(); ++i) {
    const TextLine& line = m_lines[i];
    // A blank line draws nothing but keeps its row, because the y position comes from the index.
    if (line.length == 0) continue;
    m_scratch.assign(text.substr(line.offset, line.length));
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, m_scratch.c_str(), white);
    if (!glyphs) continue;
    int x = 0;
    if (align == TextAlign::CENTER) x = (block.size.x - glyphs->w) / 2;
    if (align == TextAlign::RIGHT) x = block.size.x - glyphs->w;
    SDL_Rect at{x, static_cast<int>(i) * skip, glyphs->w, glyphs->h};
    SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(glyphs, nullptr, target, &at);
    SDL_FreeSurface(glyphs);
  }
  block.texture = std::make_shared<TextureHandle>();
  device.upload(*block.texture, target);
  SDL_FreeSurface(target);
}

glm::ivec2 TextCache::measure(std::string_view text, int pixelSize, int wrapWidth) {
  TTF_Font* font = FontLibrary::shared().font(pixelSize);
  if (!font || text.empty()) return {0, 0};
  return layoutText(font, text, wrapWidth, m_lines, m_scratch);
}

void TextCache::collect(std::uint64_t frame, std::uint64_t maxAge) {
  std::erase_if(m_blocks, [&](const auto& entry) {
    // A count of one means that only the map holds the block. Adding the age to `lastUsed` avoids
    // an unsigned subtraction that could wrap; with an age of 600, a block last used in frame 100
    // can go from frame 701.
    return entry.second.use_count() == 1 && frame > entry.second->lastUsed + maxAge;
  });
}

}  // namespace cg::platform
