/*
 * Turns a resource path into a compiled tree by normalizing the path, looking it up in the cache,
 * and on a miss reading the XML and compiling it. Spellings that normalize alike share one entry.
 * Running instances hold their own reference to the asset, so clearing the cache does not take it
 * from them.
 */
#include "platform/behaviour/TreeLibrary.h"

#include "platform/log/Log.h"
#include "platform/resources/ResourcePath.h"
#include "platform/resources/Resources.h"

namespace cg::platform {

TreeLibrary::TreeLibrary(Resources& resources, TaskRegistry& registry) : m_resources(resources), m_registry(registry) {}

std::shared_ptr<const TreeAsset> TreeLibrary::load(std::string_view path) {
  const auto canonical = normalizeResourcePath(path);
  const std::string key = canonical ? *canonical : "\n" + std::string(path);  // bad paths cached apart
  if (const auto it = m_cache.find(key); it != m_cache.end()) return it->second;

  std::shared_ptr<const TreeAsset> asset;
  if (!canonical) {
    log::error("behaviour tree \"{0}\" is not a valid resource path", path);
  } else if (const auto text = m_resources.readText("trees", *canonical, ".xml"); !text) {
    log::error("behaviour tree \"{0}\" not found (no file trees/{0}.xml)", *canonical);
  } else {
    std::string error;
    asset = TreeAsset::compile(*text, "trees/" + *canonical + ".xml", m_registry, error);
    if (!asset) log::error("behaviour tree rejected: {0}", error);
  }
  // Failures are stored as null as well, so a file added later is not noticed until clearCache().
  m_cache.emplace(key, asset);
  return asset;
}

std::shared_ptr<const TreeAsset> TreeLibrary::loadFromText(std::string_view xml, std::string_view sourceName,
                                                           std::string* error) {
  std::string why;
  auto asset = TreeAsset::compile(xml, sourceName, m_registry, why);
  if (error) *error = why;
  return asset;
}

TreeLibrary& TreeLibrary::shared() {
  // Built on the first call; it keeps references to both shared objects, which must outlive it.
  static TreeLibrary library(Resources::shared(), TaskRegistry::shared());
  return library;
}

}  // namespace cg::platform
