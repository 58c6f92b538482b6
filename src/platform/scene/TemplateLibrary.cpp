/*
 * Turns template JSON into scene-object trees in two passes. The first, load, compile and
 * compileNode, checks the JSON and decodes it into Node trees held by shared pointers, with load
 * recursing through compileNode for templates nested in others. The second, buildTree and
 * buildNode, creates the objects and components from those nodes and queues their object
 * references, which buildTree resolves once the whole tree stands. Failures travel up as an error
 * string that gains a location on the way, and the public entry points hand it to the caller or
 * log it.
 */
#include "platform/scene/TemplateLibrary.h"

#include "platform/log/Log.h"
#include "platform/resources/ResourcePath.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/LayerNames.h"
#include "platform/scene/Scene.h"

#include <optional>

namespace cg::platform {
namespace {

// Nested templates deeper than this are a cycle or a mistake.
constexpr int kMaxDepth = 16;

}  // namespace

// One decoded JSON object of a template. An empty optional means the key was absent, so building
// leaves that property alone: if a nested template sets layer 3 and the outer node gives only a
// position, the object keeps layer 3.
struct TemplateLibrary::Node {
  struct ComponentSpec {
    // Not owned; a cached template keeps using this pointer, so the type must outlive it.
    const ComponentType* type = nullptr;
    bool enabled = true;
    std::vector<std::pair<std::string, CompiledField>> fields;  // name → compiled value
    std::string where;
  };
  std::optional<std::string> name;
  std::optional<bool> active;
  std::optional<int> layer;
  std::optional<glm::vec3> position;
  std::optional<glm::vec3> rotation;
  std::optional<glm::vec3> scale;
  std::vector<ComponentSpec> components;
  std::vector<Node> children;
  // Shared with the cache, so a nested template stays alive for its users even after clearCache.
  std::shared_ptr<const Compiled> nested;
  std::string where;
};

struct TemplateLibrary::Compiled {
  std::string source;
  std::string defaultName;
  Node root;
};

// A reference waiting for the tree to be complete. It holds bare pointers: field and where point
// into the compiled template, component and scopeRoot into the tree being built, so neither may go
// away or be rearranged before buildTree has worked through the list.
struct TemplateLibrary::RefRequest {
  SceneObject* scopeRoot;
  Component* component;
  const CompiledField* field;
  const std::string* where;
};

TemplateLibrary::TemplateLibrary(Resources& resources, ComponentRegistry& registry)
    : m_resources(resources), m_registry(registry) {}

TemplateLibrary::~TemplateLibrary() = default;

TemplateLibrary& TemplateLibrary::shared() {
  static TemplateLibrary library(Resources::shared(), ComponentRegistry::shared());
  return library;
}

// Trees already built are unaffected, and so is a compiled template that someone still holds; the
// next load reads the file again.
void TemplateLibrary::clearCache() { m_cache.clear(); }

bool TemplateLibrary::exists(std::string_view path) const {
  const auto canonical = normalizeResourcePath(path);
  return canonical && m_resources.locate("templates/" + *canonical, ".json").has_value();
}

// The cache key is the normalized path, so spellings that normalize alike share one entry.
// Failures are not cached: a later call tries the file again.
std::shared_ptr<const TemplateLibrary::Compiled> TemplateLibrary::load(std::string_view path, std::string& error,
                                                                       int depth) {
  const auto canonical = normalizeResourcePath(path);
  if (!canonical) {
    error = "\"" + std::string(path) + "\" is not a valid resource path";
    return nullptr;
  }
  if (auto it = m_cache.find(*canonical); it != m_cache.end()) return it->second;
  // A template enters the cache only after it has compiled, so one that contains itself never
  // finds itself there and recurses until this check. Depths 0 to 16 compile; the load at depth 17
  // fails and the error unwinds through every level.
  if (depth > kMaxDepth) {
    error = "template \"" + *canonical + "\": nested templates deeper than " + std::to_string(kMaxDepth) +
            " (a template that contains itself?)";
    return nullptr;
  }
  const auto text = m_resources.readText("templates", *canonical, ".json");
  if (!text) {
    error = "template \"" + *canonical + "\" not found";
    return nullptr;
  }
  auto compiled = compile(*text, *canonical, error, depth);
  if (!compiled) return nullptr;
  m_cache.emplace(*canonical, compiled);
  return compiled;
}

std::shared_ptr<const TemplateLibrary::Compiled> TemplateLibrary::compile(const std::string& text,
                                                                          const std::string& source, std::string& error,
                                                                          int depth) {
  // The library can throw even in its no-exceptions mode (a number too large for a
  // double), so parse with exceptions and turn every one into the error text.
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    error = "template \"" + source + "\": malformed JSON (" + e.what() + ")";
    return nullptr;
  }
  auto compiled = std::make_shared<Compiled>();
  compiled->source = source;
  // The last path segment names the root object unless the template gives a name: "Effect/Glow"
  // yields "Glow", and a source without a slash is used whole.
  const auto slash = source.rfind('/');
  compiled->defaultName = slash == std::string::npos ? source : source.substr(slash + 1);
  std::string nodeError;
  if (!compileNode(j, compiled->root, "", nodeError, depth)) {
    error = "template \"" + source + "\": " + nodeError;
    return nullptr;
  }
  return compiled;
}

// Fills node from j and recurses into children. An unknown key is an error rather than ignored, so
// a misspelling can't pass silently. On failure node may be half filled, and compile then drops
// the whole template.
bool TemplateLibrary::compileNode(const nlohmann::json& j, Node& node, const std::string& where, std::string& error,
                                  int depth) {
  // The root's where is empty so that child paths start at "children[0]" and not at
  // "root.children[0]"; only messages need the word "root".
  const std::string at = where.empty() ? std::string("root") : where;
  auto fail = [&](const std::string& what) {
    error = at + ": " + what;
    return false;
  };
  if (!j.is_object()) return fail("expected an object");
  node.where = at;
  for (const auto& [key, value] : j.items()) {
    std::string e;
    if (key == "name") {
      if (!value.is_string()) return fail("\"name\": expected a string");
      node.name = value.get<std::string>();
    } else if (key == "active") {
      bool b = true;
      if (!FieldCodec<bool>::decode(value, b, e)) return fail("\"active\": " + e);
      node.active = b;
    } else if (key == "layer") {
      if (value.is_string()) {
        // Names are resolved here, so the compiled node holds just the number and building needs
        // no lookup.
        const auto layer = LayerNames::shared().find(value.get<std::string>());
        if (!layer) return fail("\"layer\": no layer is named \"" + value.get<std::string>() + "\"");
        node.layer = *layer;
      } else {
        int layer = 0;
        if (!FieldCodec<int>::decode(value, layer, e)) return fail("\"layer\": " + e);
        if (layer < 0 || layer > 15) return fail("\"layer\": must be 0 to 15");
        node.layer = layer;
      }
    } else if (key == "position" || key == "rotation" || key == "scale") {
      // The neutral value for each key, 1 for scale and 0 for the others, stands in for any part
      // the decoder leaves unset.
      glm::vec3 v = key == "scale" ? glm::vec3(1.0f) : glm::vec3(0.0f);
      if (!FieldCodec<glm::vec3>::decode(value, v, e)) return fail("\"" + key + "\": " + e);
      (key == "position" ? node.position : key == "rotation" ? node.rotation : node.scale) = v;
    } else if (key == "template") {
      if (!value.is_string()) return fail("\"template\": expected a resource path");
      std::string nestedError;
      // Depth grows only here, so it counts templates inside templates, not levels of children.
      node.nested = load(value.get<std::string>(), nestedError, depth + 1);
      if (!node.nested) return fail("\"template\": " + nestedError);
    } else if (key == "components") {
      if (!value.is_array()) return fail("\"components\": expected an array");
      for (std::size_t i = 0; i < value.size(); ++i) {
        const auto& cj = value[i];
        Node::ComponentSpec entry;
        entry.where = at + ".components[" + std::to_string(i) + "]";
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
          error = entry.where + ": expected an object with a \"type\"";
          return false;
        }
        const std::string typeName = cj["type"].get<std::string>();
        entry.where += " (" + typeName + ")";
        // The type is resolved before the loop below because the JSON object yields its keys in
        // sorted order, "fields" ahead of "type", and the fields can't be decoded without it.
        entry.type = m_registry.find(typeName);
        if (!entry.type) {
          error = entry.where + ": unknown component type \"" + typeName + "\"";
          return false;
        }
        for (const auto& [ckey, cvalue] : cj.items()) {
          if (ckey == "type") continue;
          if (ckey == "enabled") {
            if (!FieldCodec<bool>::decode(cvalue, entry.enabled, e)) {
              error = entry.where + ": \"enabled\": " + e;
              return false;
            }
          } else if (ckey == "fields") {
            if (!cvalue.is_object()) {
              error = entry.where + ": \"fields\": expected an object";
              return false;
            }
            for (const auto& [fname, fvalue] : cvalue.items()) {
              const auto fit = entry.type->fields.find(fname);
              if (fit == entry.type->fields.end()) {
                error = entry.where + ": unknown field \"" + fname + "\"";
                return false;
              }
              CompiledField field;
              // The field's own decoder runs now, so a bad value is reported at compile time and
              // building only applies the result.
              if (!fit->second(fvalue, field, e)) {
                error = entry.where + ": field \"" + fname + "\": " + e;
                return false;
              }
              entry.fields.emplace_back(fname, std::move(field));
            }
          } else {
            error = entry.where + ": unknown key \"" + ckey + "\" (expected type, enabled, fields)";
            return false;
          }
        }
        node.components.push_back(std::move(entry));
      }
    } else if (key == "children") {
      if (!value.is_array()) return fail("\"children\": expected an array");
      // Sized once up front, so each child is compiled in place.
      node.children.resize(value.size());
      for (std::size_t i = 0; i < value.size(); ++i) {
        // Gives paths such as: children[0] "Body".children[1]. The name is added only if it is a
        // string, since the child has not been checked yet.
        std::string childWhere = (where.empty() ? std::string() : where + ".") + "children[" + std::to_string(i) + "]";
        if (value[i].is_object() && value[i].contains("name") && value[i]["name"].is_string()) {
          childWhere += " \"" + value[i]["name"].get<std::string>() + "\"";
        }
        // The child has already put its own location in error, so it is passed up without another
        // prefix.
        if (!compileNode(value[i], node.children[i], childWhere, error, depth)) return false;
      }
    } else {
      return fail("unknown key \"" + key + "\"");
    }
  }
  return true;
}

// Applies node to an object that already exists, then creates its children. scopeRoot is the root
// of the template that node is written in, and references queued here are looked up from it.
bool TemplateLibrary::buildNode(const Node& node, SceneObject& object, SceneObject& scopeRoot,
                                std::vector<RefRequest>& refs, std::string& error) {
  // The nested template goes first so that the keys of this node override its values; components
  // and children are added to the nested ones, not swapped for them. The object is passed as its
  // own scope root, so the nested template's paths start at it and not at the outer root.
  if (node.nested && !buildNode(node.nested->root, object, object, refs, error)) return false;
  if (node.name) object.setName(*node.name);
  if (node.active) object.setActive(*node.active);
  if (node.layer) object.setLayer(*node.layer);
  Transform& t = object.transform();
  if (node.position) t.setLocalPosition(*node.position);
  if (node.rotation) t.setLocalEulerAngles(*node.rotation);
  if (node.scale) t.setLocalScale(*node.scale);
  for (const auto& entry : node.components) {
    std::unique_ptr<Component> component = entry.type->create();
    Component* raw = component.get();
    raw->setEnabled(entry.enabled);
    for (const auto& [name, field] : entry.fields) {
      // Plain values are set before the component is attached, while references must wait because
      // their target may not exist yet.
      if (field.apply) field.apply(*raw);
      if (field.applyRefs) refs.push_back({&scopeRoot, raw, &field, &entry.where});
    }
    // Ownership moves to the object, but the component stays at the same address, so the pointer
    // queued in refs remains valid.
    object.attachComponent(std::move(component));
  }
  for (const auto& childNode : node.children) {
    // Keeps the name "Object" if neither the child node nor a template nested in it sets one; a
    // nested template's default name is not used here.
    SceneObject* child = object.createChild("Object");
    if (!buildNode(childNode, *child, scopeRoot, refs, error)) return false;
  }
  return true;
}

// The caller must keep compiled alive during the call, since refs points into it. Any early return
// destroys root and with it the whole partial tree.
std::unique_ptr<SceneObject> TemplateLibrary::buildTree(const Compiled& compiled, std::string& error) {
  auto root = std::make_unique<SceneObject>(compiled.defaultName);
  std::vector<RefRequest> refs;
  std::string nodeError;
  if (!buildNode(compiled.root, *root, *root, refs, nodeError)) {
    error = "template \"" + compiled.source + "\": " + nodeError;
    return nullptr;
  }
  std::vector<SceneObject*> targets;
  // Every object now exists and has its final name, so a path may lead to a later sibling, and it
  // must use the name left after overrides.
  for (const RefRequest& request : refs) {
    targets.clear();
    for (const std::string& path : request.field->refPaths) {
      SceneObject* target = request.scopeRoot->find(path);
      if (!target) {
        error = "template \"" + compiled.source + "\": " + *request.where + ": reference \"" + path +
                "\" names no object of the template";
        return nullptr;
      }
      targets.push_back(target);
    }
    std::string refError;
    // Targets are in the order of refPaths, and a field with no paths gets an empty list.
    if (!request.field->applyRefs(*request.component, targets, refError)) {
      error = "template \"" + compiled.source + "\": " + *request.where + ": " + refError;
      return nullptr;
    }
  }
  return root;
}

// errorOut is written only on failure; on success it keeps what it held.
std::unique_ptr<SceneObject> TemplateLibrary::build(std::string_view path, std::string* errorOut) {
  std::string error;
  auto compiled = load(path, error, 0);
  std::unique_ptr<SceneObject> tree = compiled ? buildTree(*compiled, error) : nullptr;
  if (!tree && errorOut) *errorOut = error;
  return tree;
}

std::unique_ptr<SceneObject> TemplateLibrary::buildFromText(std::string_view json, std::string_view sourceName,
                                                            std::string* errorOut) {
  std::string error;
  // Bypasses the cache for this text, though templates it nests are still loaded through it.
  auto compiled = compile(std::string(json), std::string(sourceName), error, 0);
  std::unique_ptr<SceneObject> tree = compiled ? buildTree(*compiled, error) : nullptr;
  if (!tree && errorOut) *errorOut = error;
  return tree;
}

SceneObject* TemplateLibrary::instantiate(std::string_view path, SceneObject* parent, Scene& scene) {
  std::string error;
  auto tree = build(path, &error);
  if (!tree) {
    log::error("{0}", error);
    return nullptr;
  }
  // The scene takes over the tree; the returned pointer does not own it.
  return scene.adopt(std::move(tree), parent);
}

}  // namespace cg::platform
