/*
 * Turns a reference string into a sprite in three stages: the string is split into an atlas name
 * and a sprite name, the atlas comes from the cache or is read and built on first use, and the
 * sprite is looked up in it. Failures on the way are logged and returned as null. The template
 * codec uses the process-wide library, so the asset roots must be added before templates with
 * sprite fields are decoded; otherwise the failed load stays cached until clearCache.
 */
#include "platform/render/SpriteLibrary.h"

#include "platform/log/Log.h"
#include "platform/resources/ResourcePath.h"
#include "platform/resources/Resources.h"

namespace cg::platform {
namespace {

constexpr std::string_view kAtlasPrefix = "SpriteAtlas/";

std::string_view stripPrefix(std::string_view name) {
  if (name.substr(0, kAtlasPrefix.size()) == kAtlasPrefix) name.remove_prefix(kAtlasPrefix.size());
  return name;
}

}  // namespace

// A colon decides the form, so "Mobs:big/slime" names the sprite "big/slime". Without one, exactly
// one slash must remain once the prefix is gone: "SpriteAtlas/Mobs/slime" splits, "a/b/c" does
// not. The outputs are written only on success.
bool SpriteLibrary::parseReference(std::string_view reference, std::string& atlas, std::string& sprite) {
  std::string_view a, s;
  if (const auto colon = reference.find(':'); colon != std::string_view::npos) {
    a = stripPrefix(reference.substr(0, colon));
    s = reference.substr(colon + 1);
  } else {
    const std::string_view rest = stripPrefix(reference);
    const auto slash = rest.find('/');
    if (slash == std::string_view::npos || rest.find('/', slash + 1) != std::string_view::npos) return false;
    a = rest.substr(0, slash);
    s = rest.substr(slash + 1);
  }
  if (a.empty() || s.empty() || s.find(':') != std::string_view::npos) return false;
  atlas.assign(a);
  sprite.assign(s);
  return true;
}

std::shared_ptr<const SpriteAtlas> SpriteLibrary::atlas(std::string_view name) {
  name = stripPrefix(name);
  if (const auto it = m_atlases.find(name); it != m_atlases.end()) return it->second;
  std::shared_ptr<const SpriteAtlas> loaded;
  const auto canonical = normalizeResourcePath(name);
  if (!canonical) {
    log::error("sprite atlas \"SpriteAtlas/{0}\": not a valid resource path", name);
  } else if (const auto text = Resources::shared().readText("atlases", *canonical, ".json"); !text) {
    log::error("sprite atlas \"SpriteAtlas/{0}\" not found (looked for atlases/{0}.json)", *canonical);
  } else {
    std::string error;
    loaded = SpriteAtlas::fromJson(*canonical, *text, Resources::shared(), error);
    if (!loaded) log::error("sprite atlas atlases/{0}.json: {1}", *canonical, error);
  }
  // A failed load is stored as null, which is what keeps its error from being logged again. The
  // key is the requested name without its prefix, not the canonical path, so it matches the lookup
  // above.
  m_atlases.emplace(std::string(name), loaded);
  return loaded;
}

SpriteRef SpriteLibrary::sprite(std::string_view reference) {
  std::string atlasName, spriteName;
  if (!parseReference(reference, atlasName, spriteName)) {
    log::error("sprite reference \"{0}\" is malformed (expected \"SpriteAtlas/Atlas:sprite\" or \"Atlas/sprite\")",
               reference);
    return nullptr;
  }
  const auto found = atlas(atlasName);
  if (!found) return nullptr;
  SpriteRef result = found->sprite(spriteName);
  if (!result) log::error("sprite atlas \"SpriteAtlas/{0}\" has no sprite \"{1}\"", atlasName, spriteName);
  return result;
}

std::vector<std::shared_ptr<TextureHandle>> SpriteLibrary::textures() const {
  std::vector<std::shared_ptr<TextureHandle>> out;
  for (const auto& [name, atlas] : m_atlases) {
    // Null entries are atlases that failed to load and have no pages.
    if (atlas) out.insert(out.end(), atlas->pages().begin(), atlas->pages().end());
  }
  return out;
}

// Failed entries go too, so their files are tried again. Atlases still held elsewhere stay alive.
void SpriteLibrary::clearCache() { m_atlases.clear(); }

SpriteLibrary& SpriteLibrary::shared() {
  static SpriteLibrary library;
  return library;
}

bool FieldCodec<SpriteRef>::decode(const nlohmann::json& j, SpriteRef& out, std::string& error) {
  if (j.is_null()) {
    out = nullptr;
    return true;
  }
  if (!j.is_string()) {
    error = "expected a sprite reference (\"SpriteAtlas/Atlas:sprite\") or null";
    return false;
  }
  const std::string reference = j.get<std::string>();
  std::string atlas, sprite;
  // Checked before the lookup because sprite() returns null for malformed and for unresolved
  // references alike, and only the malformed ones should fail the decode.
  if (!SpriteLibrary::parseReference(reference, atlas, sprite)) {
    error = "sprite reference \"" + reference + "\" is malformed (expected \"SpriteAtlas/Atlas:sprite\")";
    return false;
  }
  out = SpriteLibrary::shared().sprite(reference);
  if (!out) out = Sprite::placeholder(reference);
  return true;
}

}  // namespace cg::platform
