#include "platform/render/Sprite.h"

#include "platform/render/RenderDevice.h"

#include <SDL.h>

namespace cg::platform {

TextureHandle::~TextureHandle() {
  // The back end clears `native` and `owner` before its renderer goes away, so this
  // never frees a texture of a dead renderer.
  if (owner) owner->forget(*this);
  if (native) SDL_DestroyTexture(native);
}

Sprite::Sprite(std::string name, std::shared_ptr<TextureHandle> texture, glm::ivec2 pixelSize, glm::vec2 pivot,
               glm::vec2 uvMin, glm::vec2 uvMax)
    : m_name(std::move(name)),
      m_texture(std::move(texture)),
      m_pixelSize(pixelSize),
      m_pivot(pivot),
      m_uvMin(uvMin),
      m_uvMax(uvMax),
      m_quadUVs{uv({0.0f, 1.0f}), uv({1.0f, 1.0f}), uv({1.0f, 0.0f}), uv({0.0f, 0.0f})},
      m_worldSize(glm::vec2(m_pixelSize) / kPixelsPerUnit),
      m_cornerOffset(-m_pivot * m_worldSize) {}

std::shared_ptr<const Sprite> Sprite::placeholder(std::string name) {
  return std::make_shared<const Sprite>(std::move(name), nullptr, glm::ivec2(0, 0), glm::vec2(0.5f, 0.5f));
}

}  // namespace cg::platform
