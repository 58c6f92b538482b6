#pragma once
// A sprite: an image drawn at a known pixel size around a pivot. Sprites come from
// atlases (SpriteLibrary); every sprite of an atlas is a rectangle of one texture page
// (usually the only page of its atlas), so sprites of one atlas batch together. The
// window back end makes the page the first time one of its sprites is drawn, rasterising
// every image of the page; the headless back end never does, but sizes are always known.

#include <glm/vec2.hpp>

#include <array>
#include <memory>
#include <string>
#include <vector>

struct SDL_Texture;

namespace cg::platform {
class RenderDevice;
}

namespace cg::platform {

/// World units per sprite pixel are fixed: 100 pixels make one world unit.
inline constexpr float kPixelsPerUnit = 100.0f;

/// An image drawn into an atlas page when the page is made.
struct TexturePiece {
  std::string file;           // SVG (rasterised at `size`) or a bitmap format
  glm::ivec2 size{0, 0};      // pixels
  glm::ivec2 position{0, 0};  // top-left corner in the page
  int gutter = 0;             // pixels around it that repeat its edge
};

/// One GPU texture slot. `native` is filled by the window back end on first use; a
/// texture that failed to load is marked once and then drawn as nothing.
struct TextureHandle {
  TextureHandle() = default;
  TextureHandle(const TextureHandle&) = delete;
  TextureHandle& operator=(const TextureHandle&) = delete;
  ~TextureHandle();

  std::string file;                  // file to load from; empty for pages and run-time textures (text)
  std::vector<TexturePiece> pieces;  // an atlas page: the images it is made of
  glm::ivec2 size{0, 0};             // pixels
  SDL_Texture* native = nullptr;
  RenderDevice* owner = nullptr;  // the back end that made `native`
  bool failed = false;
};

class Sprite {
 public:
  /// `uvMin`/`uvMax`: the sprite's rectangle in its texture (0..1, top-left origin).
  Sprite(std::string name, std::shared_ptr<TextureHandle> texture, glm::ivec2 pixelSize, glm::vec2 pivot,
         glm::vec2 uvMin = {0.0f, 0.0f}, glm::vec2 uvMax = {1.0f, 1.0f});

  /// "Atlas:name".
  const std::string& name() const { return m_name; }
  glm::ivec2 pixelSize() const { return m_pixelSize; }
  /// Pivot as a fraction of the size, measured from the bottom-left corner.
  glm::vec2 pivot() const { return m_pivot; }
  /// Size in world units (pixel size / 100).
  glm::vec2 worldSize() const { return m_worldSize; }
  /// The bottom-left corner in world units from the pivot (-pivot * world size), worked
  /// out once for the renderer.
  glm::vec2 cornerOffset() const { return m_cornerOffset; }
  TextureHandle* texture() const { return m_texture.get(); }
  /// The texture coordinate of a point of the sprite given as a fraction of its size
  /// (0..1 from its top-left corner).
  glm::vec2 uv(glm::vec2 unit) const { return m_uvMin + (m_uvMax - m_uvMin) * unit; }
  /// The texture coordinates of the corners bottom-left, bottom-right, top-right, top-left,
  /// worked out once: every frame draws every sprite with them.
  const std::array<glm::vec2, 4>& quadUVs() const { return m_quadUVs; }
  /// The image could not be found or loaded: the sprite is drawn as nothing.
  bool missing() const { return !m_texture || m_texture->failed; }

  /// A sprite that draws nothing, standing in for a reference that could not be resolved.
  static std::shared_ptr<const Sprite> placeholder(std::string name);

 private:
  std::string m_name;
  std::shared_ptr<TextureHandle> m_texture;
  glm::ivec2 m_pixelSize;
  glm::vec2 m_pivot;
  glm::vec2 m_uvMin;
  glm::vec2 m_uvMax;
  std::array<glm::vec2, 4> m_quadUVs;
  glm::vec2 m_worldSize;
  glm::vec2 m_cornerOffset;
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
