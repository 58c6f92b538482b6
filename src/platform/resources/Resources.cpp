/*
 * Finds asset files by trying each root in the order added, and reads them whole. Paths are
 * normalised before they are joined to a root, so a malformed one never reaches the disk.
 * loadBytes caches what it reads and logs failures, while readText and locate leave both to the
 * caller. Adding a root does not empty the cache, so bytes already loaded keep being returned.
 */
#include "platform/resources/Resources.h"

#include "platform/log/Log.h"
#include "platform/resources/ResourcePath.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace cg::platform {
namespace {

// An empty file gives an empty vector, which callers must not confuse with none.
std::optional<Bytes> readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

}  // namespace

void Resources::addRoot(const std::filesystem::path& root) {
  for (const auto& r : m_roots) {
    if (r == root) return;
  }
  m_roots.push_back(root);
}

std::optional<std::filesystem::path> Resources::locate(std::string_view path, std::string_view extension) const {
  const auto canonical = normalizeResourcePath(path);
  if (!canonical) return std::nullopt;
  const std::string relative = *canonical + std::string(extension);
  for (const auto& root : m_roots) {
    std::error_code ec;
    const auto candidate = root / relative;
    // With the error code overload, a file system error counts as not found and the search moves
    // on to the next root instead of throwing.
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

std::shared_ptr<const Bytes> Resources::loadBytes(std::string_view path) {
  const auto canonical = normalizeResourcePath(path);
  if (!canonical) {
    log::error("resource path \"{0}\" is not a valid resource path", path);
    return nullptr;
  }
  if (auto it = m_bytes.find(*canonical); it != m_bytes.end()) return it->second;
  // Every root is tried for the ".bytes" file before any is tried for the bare name, so "x.bytes"
  // in the second root beats "x" in the first. Failures are not cached: each later call searches
  // and logs again.
  auto file = locate(*canonical, ".bytes");
  if (!file) file = locate(*canonical);
  if (!file) {
    log::error("resource \"{0}\" not found", path);
    return nullptr;
  }
  auto bytes = readFile(*file);
  if (!bytes) {
    log::error("resource \"{0}\" could not be read from {1}", path, file->string());
    return nullptr;
  }
  auto shared = std::make_shared<const Bytes>(std::move(*bytes));
  m_bytes.emplace(*canonical, shared);
  return shared;
}

std::optional<std::string> Resources::readText(std::string_view subfolder, std::string_view path,
                                               std::string_view extension) const {
  const auto canonical = normalizeResourcePath(path);
  if (!canonical) return std::nullopt;
  const auto file = locate(std::string(subfolder) + "/" + *canonical, extension);
  if (!file) return std::nullopt;
  auto bytes = readFile(*file);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

Resources& Resources::shared() {
  static Resources resources;
  return resources;
}

}  // namespace cg::platform
