#include "platform/render/SpriteAtlas.h"

#include "platform/log/Log.h"
#include "platform/resources/ResourcePath.h"
#include "platform/resources/Resources.h"

#include <SDL_image.h>
#include <nlohmann/json.hpp>

namespace cg::platform {
namespace {

bool readPair(const nlohmann::json& j, glm::vec2& out) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
  out = {j[0].get<float>(), j[1].get<float>()};
  return true;
}

/// The natural size of an image, read from the file (no renderer needed).
glm::ivec2 naturalSize(const std::string& file) {
  SDL_Surface* surface = IMG_Load(file.c_str());
  if (!surface) return {0, 0};
  const glm::ivec2 size(surface->w, surface->h);
  SDL_FreeSurface(surface);
  return size;
}

}  // namespace

std::shared_ptr<SpriteAtlas> SpriteAtlas::fromJson(std::string name, std::string_view json, Resources& resources,
                                                   const TextureSource& textures, std::string& error) {
  const auto doc = nlohmann::json::parse(json, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = "not a JSON object";
    return nullptr;
  }
  const auto it = doc.find("sprites");
  if (it == doc.end() || !it->is_object()) {
    error = "needs a \"sprites\" object (sprite name -> { \"file\", \"size\", \"pivot\" })";
    return nullptr;
  }
  auto atlas = std::make_shared<SpriteAtlas>();
  atlas->m_name = std::move(name);
  for (const auto& [spriteName, entry] : it->items()) {
    const std::string where = atlas->m_name + ":" + spriteName;
    if (!entry.is_object() || !entry.contains("file") || !entry["file"].is_string()) {
      error = "sprite \"" + spriteName + "\" needs a \"file\" string";
      return nullptr;
    }
    glm::vec2 size(0.0f), pivot(0.5f);
    if (entry.contains("size") && (!readPair(entry["size"], size) || size.x < 1.0f || size.y < 1.0f)) {
      error = "sprite \"" + spriteName + "\": \"size\" must be two numbers of at least 1";
      return nullptr;
    }
    if (entry.contains("pivot") && !readPair(entry["pivot"], pivot)) {
      error = "sprite \"" + spriteName + "\": \"pivot\" must be two numbers";
      return nullptr;
    }
    const std::string fileName = entry["file"].get<std::string>();
    // Atlas files are outside input: a name that leaves the asset roots is refused.
    const auto canonical = normalizeResourcePath(fileName);
    std::optional<std::filesystem::path> file;
    if (canonical) file = resources.locate("sprites/" + *canonical);
    std::shared_ptr<TextureHandle> texture;
    glm::ivec2 pixelSize(size);
    if (!file) {
      log::error("sprite {0}: image \"sprites/{1}\" not found", where, fileName);
    } else {
      if (pixelSize.x == 0) pixelSize = naturalSize(file->string());
      if (pixelSize.x <= 0 || pixelSize.y <= 0) {
        log::error("sprite {0}: cannot read the size of \"{1}\"", where, file->string());
        pixelSize = {0, 0};
      } else {
        texture = textures(file->string(), pixelSize);
      }
    }
    atlas->m_sprites.emplace(spriteName, std::make_shared<const Sprite>(where, std::move(texture), pixelSize, pivot));
  }
  return atlas;
}

SpriteRef SpriteAtlas::sprite(std::string_view spriteName) const {
  const auto it = m_sprites.find(spriteName);
  return it == m_sprites.end() ? nullptr : it->second;
}

}  // namespace cg::platform
