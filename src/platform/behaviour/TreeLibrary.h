#pragma once
// Loads behaviour trees by resource path ("Mobs/Bat" is the file "trees/Mobs/Bat.xml"),
// compiles each once and caches it. A tree that is missing or fails to compile is
// logged once, naming the file, the line and the element, and reads as none from then on.

#include "platform/behaviour/TreeAsset.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace cg::platform {

class Resources;
class TaskRegistry;

class TreeLibrary {
 public:
  TreeLibrary(Resources& resources, TaskRegistry& registry);
  TreeLibrary(const TreeLibrary&) = delete;
  TreeLibrary& operator=(const TreeLibrary&) = delete;

  /// The compiled tree at `path`, or none (the first failure for a path is logged).
  std::shared_ptr<const TreeAsset> load(std::string_view path);
  /// Compiles a tree from text, uncached and unlogged (tests, fuzzing, tools).
  std::shared_ptr<const TreeAsset> loadFromText(std::string_view xml, std::string_view sourceName,
                                                std::string* error = nullptr);

  void clearCache() { m_cache.clear(); }

  /// The library of the running game (shared resources and task registry).
  static TreeLibrary& shared();

 private:
  Resources& m_resources;
  TaskRegistry& m_registry;
  std::unordered_map<std::string, std::shared_ptr<const TreeAsset>> m_cache;  // none: rejected
};

}  // namespace cg::platform
