#pragma once
// A sprite: an image file drawn at a known pixel size around a pivot. Sprites come from
// atlases (SpriteLibrary). The texture behind a sprite is created by the window back end
// the first time the sprite is drawn and shared by every sprite that names the same file
// at the same size; the headless back end never creates one, but sizes are always known.

#include <glm/vec2.hpp>

#include <memory>
#include <string>

struct SDL_Texture;

namespace cg::platform {
class RenderDevice;
}

namespace cg::platform {

/// World units per sprite pixel are fixed: 100 pixels make one world unit.
inline constexpr float kPixelsPerUnit = 100.0f;

/// One GPU texture slot. `native` is filled by the window back end on first use; a
/// texture that failed to load is marked once and then drawn as nothing.
struct TextureHandle {
  TextureHandle() = default;
  TextureHandle(const TextureHandle&) = delete;
  TextureHandle& operator=(const TextureHandle&) = delete;
  ~TextureHandle();

  std::string file;       // file to load from; empty for textures made at run time (text)
  glm::ivec2 size{0, 0};  // pixels
  SDL_Texture* native = nullptr;
  RenderDevice* owner = nullptr;  // the back end that made `native`
  bool failed = false;
};

class Sprite {
 public:
  Sprite(std::string name, std::shared_ptr<TextureHandle> texture, glm::ivec2 pixelSize, glm::vec2 pivot);

  /// "Atlas:name".
  const std::string& name() const { return m_name; }
  glm::ivec2 pixelSize() const { return m_pixelSize; }
  /// Pivot as a fraction of the size, measured from the bottom-left corner.
  glm::vec2 pivot() const { return m_pivot; }
  /// Size in world units (pixel size / 100).
  glm::vec2 worldSize() const { return glm::vec2(m_pixelSize) / kPixelsPerUnit; }
  TextureHandle* texture() const { return m_texture.get(); }
  /// The image could not be found or loaded: the sprite is drawn as nothing.
  bool missing() const { return !m_texture || m_texture->failed; }

  /// A sprite that draws nothing, standing in for a reference that could not be resolved.
  static std::shared_ptr<const Sprite> placeholder(std::string name);

 private:
  std::string m_name;
  std::shared_ptr<TextureHandle> m_texture;
  glm::ivec2 m_pixelSize;
  glm::vec2 m_pivot;
};

using SpriteRef = std::shared_ptr<const Sprite>;

/// Implemented by components that show a sprite (world sprite renderers, UI images), so
/// that an animation player can drive either.
class SpriteHolder {
 public:
  virtual void setSprite(SpriteRef sprite) = 0;

 protected:
  ~SpriteHolder() = default;
};

}  // namespace cg::platform
