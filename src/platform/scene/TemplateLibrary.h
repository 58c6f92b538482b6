#pragma once
// Templates: stored scene-object trees, kept as JSON under "templates/<path>.json" and
// cloned at run time. A template is compiled once (every component type and field
// checked and decoded) and cached by its resource path. A template that fails to
// compile or instantiate is rejected whole with an error naming the path and the field;
// nothing half-built reaches the scene.
//
// Format of a node:
//   { "name": "Crystal", "active": true, "layer": 3 | "BallCollider",
//     "position": [x, y, z?], "rotation": [x, y, z], "scale": [x, y, z?],
//     "components": [ { "type": "SpriteRenderer", "enabled": true, "fields": { ... } } ],
//     "children": [ node, ... ],
//     "template": "Effect/Glow" }   // a node made from another template, keys above override
// Object references in fields are paths relative to the root of the template they are
// written in ("Render/HUD_POS", "." for the root).

#include "platform/resources/Resources.h"
#include "platform/scene/SceneObject.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace cg::platform {

class ComponentRegistry;
class Scene;

class TemplateLibrary {
 public:
  TemplateLibrary(Resources& resources, ComponentRegistry& registry);
  ~TemplateLibrary();
  TemplateLibrary(const TemplateLibrary&) = delete;
  TemplateLibrary& operator=(const TemplateLibrary&) = delete;

  /// Clones the template at `path` under `parent` (nullptr: top level of `scene`) and
  /// returns the new object, or nullptr after logging why.
  SceneObject* instantiate(std::string_view path, SceneObject* parent, Scene& scene);
  /// Builds the template's tree without adding it to a scene (no hooks run).
  std::unique_ptr<SceneObject> build(std::string_view path, std::string* error = nullptr);
  /// Builds a tree from JSON text; `sourceName` names it in errors.
  std::unique_ptr<SceneObject> buildFromText(std::string_view json, std::string_view sourceName,
                                             std::string* error = nullptr);
  /// True when a template file exists for `path` (it may still fail to compile).
  bool exists(std::string_view path) const;

  void clearCache();

  /// The library of the running game (shared resources and registry).
  static TemplateLibrary& shared();

 private:
  struct Node;
  struct Compiled;
  struct RefRequest;
  std::shared_ptr<const Compiled> load(std::string_view path, std::string& error, int depth);
  std::shared_ptr<const Compiled> compile(const std::string& text, const std::string& source, std::string& error,
                                          int depth);
  bool compileNode(const nlohmann::json& j, Node& node, const std::string& where, std::string& error, int depth);
  std::unique_ptr<SceneObject> buildTree(const Compiled& compiled, std::string& error);
  bool buildNode(const Node& node, SceneObject& object, SceneObject& scopeRoot, std::vector<RefRequest>& refs,
                 std::string& error);

  Resources& m_resources;
  ComponentRegistry& m_registry;
  std::unordered_map<std::string, std::shared_ptr<const Compiled>> m_cache;
};

}  // namespace cg::platform
