#pragma once
// Loads assets by resource path, once, and caches them. Assets live under one or more
// roots (the source asset folder and the build's generated-asset folder); the first
// root that holds a file wins. A missing resource is a logged error naming the path,
// never a crash: the loaders return none.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace cg::platform {

using Bytes = std::vector<unsigned char>;

class Resources {
 public:
  Resources() = default;
  Resources(const Resources&) = delete;
  Resources& operator=(const Resources&) = delete;

  /// Adds a folder to search; earlier roots win.
  void addRoot(const std::filesystem::path& root);
  /// Forgets every root and cached resource (a new boot in the same process).
  void resetRoots() {
    m_roots.clear();
    m_bytes.clear();
  }
  const std::vector<std::filesystem::path>& roots() const { return m_roots; }

  /// The file behind `path` + `extension` (".json", ".bytes", ...) in the first root that
  /// has it, or none. `path` may use either slash direction. Logs nothing.
  std::optional<std::filesystem::path> locate(std::string_view path, std::string_view extension = {}) const;

  /// Raw bytes of the resource: the file "<root>/<path>.bytes", or "<root>/<path>" as it
  /// stands. Cached; logs an error naming the path when it does not exist.
  std::shared_ptr<const Bytes> loadBytes(std::string_view path);

  /// Text of an asset file at `<root>/<subfolder>/<path><extension>`, uncached; none if missing
  /// (no log). Typed loaders (templates, trees, atlases) build their own caches on it.
  std::optional<std::string> readText(std::string_view subfolder, std::string_view path,
                                      std::string_view extension) const;

  /// Drops every cached resource (tests that rewrite assets).
  void clearCache() { m_bytes.clear(); }

  /// The resources of the running engine.
  static Resources& shared();

 private:
  std::vector<std::filesystem::path> m_roots;
  std::unordered_map<std::string, std::shared_ptr<const Bytes>> m_bytes;
};

}  // namespace cg::platform
