#pragma once
// A named set of sprites, loaded from "atlases/NAME.json":
//
//   { "sprites": {
//       "gem":   { "file": "demo/gem.svg", "size": [128, 128], "pivot": [0.5, 0.5] },
//       "arrow": { "file": "demo/arrow.png" } } }
//
// "file" is relative to "sprites/" in the asset roots. "size" is the pixel size the
// sprite is drawn at (SVGs are rasterised at exactly that size); without it the image's
// own size is read from the file. "pivot" is a fraction of the size from the bottom-left
// corner, (0.5, 0.5) when left out.
//
// The images are packed into texture pages when the atlas loads (AtlasPacker); a page
// is rasterised by the window back end the first time it is drawn. Two sprites naming
// the same file at the same size share their rectangle.

#include "platform/render/Sprite.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cg::platform {

class Resources;

class SpriteAtlas {
 public:
  /// Builds an atlas from its JSON text. Structural faults fail the whole atlas (none,
  /// `error` set); a sprite whose file is missing or unsafe is kept as a sprite that
  /// draws nothing, with an error logged that names the file.
  static std::shared_ptr<SpriteAtlas> fromJson(std::string name, std::string_view json, Resources& resources,
                                               std::string& error);

  const std::string& name() const { return m_name; }
  /// The sprite of that name, or none.
  SpriteRef sprite(std::string_view spriteName) const;
  std::size_t size() const { return m_sprites.size(); }
  /// The texture pages the sprites are drawn from.
  const std::vector<std::shared_ptr<TextureHandle>>& pages() const { return m_pages; }

 private:
  std::string m_name;
  std::map<std::string, SpriteRef, std::less<>> m_sprites;
  std::vector<std::shared_ptr<TextureHandle>> m_pages;
};

}  // namespace cg::platform
