/*
 * Turns a JSON description into named sprites that share texture pages. The entries are read
 * first, giving each distinct image and size one slot; then the slots are packed, recorded as
 * pieces on their pages and turned into texture coordinates. No GPU texture is made here: a page
 * carries only the files, sizes and positions that a back end needs to rasterise it later. A
 * malformed entry rejects the whole atlas, while an image that is not found, unreadable or too
 * large only leaves its sprites without a texture.
 */
#include "platform/render/SpriteAtlas.h"

#include "platform/log/Log.h"
#include "platform/render/AtlasPacker.h"
#include "platform/resources/ResourcePath.h"
#include "platform/resources/Resources.h"

#include <SDL_image.h>
#include <nlohmann/json.hpp>

namespace cg::platform {
namespace {

// Writes `out` only on success, so a caller's default survives a rejected value.
bool readPair(const nlohmann::json& j, glm::vec2& out) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
  out = {j[0].get<float>(), j[1].get<float>()};
  return true;
}

/// The natural size of an image, read from the file (no renderer needed).
glm::ivec2 naturalSize(const std::string& file) {
  // Decodes the whole image just to learn its dimensions; {0, 0} tells the caller that it could
  // not be read.
  SDL_Surface* surface = IMG_Load(file.c_str());
  if (!surface) return {0, 0};
  const glm::ivec2 size(surface->w, surface->h);
  SDL_FreeSurface(surface);
  return size;
}

}  // namespace

std::shared_ptr<SpriteAtlas> SpriteAtlas::fromJson(std::string name, std::string_view json, Resources& resources,
                                                   std::string& error) {
  // With exceptions turned off, a syntax error comes back as a discarded value, tested below.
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
  // First every entry is read and its image found; then the images are packed.
  struct Entry {
    std::string name;
    glm::ivec2 pixelSize{0, 0};
    glm::vec2 pivot{0.5f};
    int slot = -1;  // none: the image is missing, the sprite draws nothing
  };
  std::vector<Entry> entries;
  std::vector<AtlasSlot> slots;
  std::vector<std::string> slotFiles;
  // Sprites that differ only in name or pivot share one slot; the same file at two sizes takes
  // two, since each is rasterised separately.
  std::map<std::string, int> slotOf;  // "file|WxH" -> slot
  for (const auto& [spriteName, entry] : it->items()) {
    const std::string where = name + ":" + spriteName;
    if (!entry.is_object() || !entry.contains("file") || !entry["file"].is_string()) {
      error = "sprite \"" + spriteName + "\" needs a \"file\" string";
      return nullptr;
    }
    // Zero means that "size" was left out. A given size is at least 1, so truncation to whole
    // pixels (32.9 becomes 32) never yields that zero.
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
    Entry out{spriteName, glm::ivec2(size), pivot, -1};
    if (!file) {
      log::error("sprite {0}: image \"sprites/{1}\" not found", where, fileName);
    } else {
      if (out.pixelSize.x == 0) out.pixelSize = naturalSize(file->string());
      if (out.pixelSize.x <= 0 || out.pixelSize.y <= 0) {
        log::error("sprite {0}: cannot read the size of \"{1}\"", where, file->string());
        out.pixelSize = {0, 0};
      } else {
        const std::string key =
            file->string() + "|" + std::to_string(out.pixelSize.x) + "x" + std::to_string(out.pixelSize.y);
        // The index is taken before the push, so a new key gets the position its slot is about to
        // fill. `slots` and `slotFiles` must grow together, as they are read by the same index
        // later.
        const auto [found, added] = slotOf.emplace(key, static_cast<int>(slots.size()));
        if (added) {
          slots.push_back(AtlasSlot{out.pixelSize});
          slotFiles.push_back(file->string());
        }
        out.slot = found->second;
      }
    }
    entries.push_back(std::move(out));
  }

  auto atlas = std::make_shared<SpriteAtlas>();
  atlas->m_name = std::move(name);
  // Packing also writes each slot's page and position, which the loops below rely on; a negative
  // page marks a slot that did not fit.
  for (const glm::ivec2 pageSize : AtlasPacker::pack(slots)) {
    auto page = std::make_shared<TextureHandle>();
    page->size = pageSize;
    atlas->m_pages.push_back(std::move(page));
  }
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (slots[i].page < 0) continue;
    TextureHandle& page = *atlas->m_pages[static_cast<std::size_t>(slots[i].page)];
    page.pieces.push_back(TexturePiece{slotFiles[i], slots[i].size, slots[i].position, AtlasPacker::kGutter});
  }
  for (Entry& entry : entries) {
    // `name` was moved into the atlas above, so the label has to use the stored copy.
    const std::string where = atlas->m_name + ":" + entry.name;
    std::shared_ptr<TextureHandle> texture;
    glm::vec2 uvMin(0.0f), uvMax(1.0f);
    if (entry.slot >= 0) {
      const AtlasSlot& slot = slots[static_cast<std::size_t>(entry.slot)];
      if (slot.page < 0) {
        log::error("sprite {0}: {1}x{2} pixels do not fit a texture page of {3}", where, slot.size.x, slot.size.y,
                   AtlasPacker::kMaxPageSide);
      } else {
        texture = atlas->m_pages[static_cast<std::size_t>(slot.page)];
        const glm::vec2 pageSize(texture->size);
        // The rectangle leaves out the gutter. A 128x64 slot at (64, 32) on a 256x128 page gives
        // (0.25, 0.25) to (0.75, 0.75).
        uvMin = glm::vec2(slot.position) / pageSize;
        uvMax = glm::vec2(slot.position + slot.size) / pageSize;
      }
    }
    // Sprites without a texture are stored too, so a lookup gives null only for a name the atlas
    // never listed.
    atlas->m_sprites.emplace(entry.name, std::make_shared<const Sprite>(where, std::move(texture), entry.pixelSize,
                                                                        entry.pivot, uvMin, uvMax));
  }
  return atlas;
}

SpriteRef SpriteAtlas::sprite(std::string_view spriteName) const {
  const auto it = m_sprites.find(spriteName);
  return it == m_sprites.end() ? nullptr : it->second;
}

}  // namespace cg::platform
