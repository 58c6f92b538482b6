#pragma once
// Loads sprite atlases by resource path ("SpriteAtlas/NAME" -> atlases/NAME.json), once,
// and resolves sprite references. Each atlas draws from its own texture pages.
//
// Sprite references, in templates and code, take one of these forms:
//   "SpriteAtlas/Mobs:slime"   atlas resource path, a colon, the sprite name
//   "Mobs:slime"               the same without the "SpriteAtlas/" prefix
//   "Mobs/slime"               atlas name "/" sprite name (the icon strings of the configuration)
// In a template a sprite field holds such a string, or null for no sprite.

#include "platform/render/SpriteAtlas.h"
#include "platform/scene/FieldCodec.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cg::platform {

class SpriteLibrary {
 public:
  /// The atlas "NAME" or "SpriteAtlas/NAME"; loaded on first use. None (logged once, naming
  /// the file) when it is missing or malformed.
  std::shared_ptr<const SpriteAtlas> atlas(std::string_view name);
  /// The sprite a reference names, or none (logged) when the atlas or the sprite is missing
  /// or the reference is malformed.
  SpriteRef sprite(std::string_view reference);

  /// Splits a reference into atlas name and sprite name; false when it has none of the forms.
  static bool parseReference(std::string_view reference, std::string& atlas, std::string& sprite);

  /// The texture pages of every atlas loaded so far.
  std::vector<std::shared_ptr<TextureHandle>> textures() const;

  /// Forgets every atlas (a new set of asset roots).
  void clearCache();

  static SpriteLibrary& shared();

 private:
  std::map<std::string, std::shared_ptr<const SpriteAtlas>, std::less<>> m_atlases;  // none = failed
};

/// Sprite fields of templates: a reference string or null. A reference that does not
/// resolve is logged and leaves a sprite that draws nothing; a malformed one is an error.
template <>
struct FieldCodec<SpriteRef> {
  static bool decode(const nlohmann::json& j, SpriteRef& out, std::string& error);
};

}  // namespace cg::platform
