#pragma once
// Maps the type names used in templates to component classes and their fields.
//
//   registry.add<MobBev>("MobBev")
//       .field("moveSpeed", &MobBev::m_moveSpeed)     // any type with a FieldCodec
//       .field("hudPos", &MobBev::m_hudPos);          // Ref<SceneObject> or Ref<SomeComponent>:
//                                                     // a path relative to the template root
// Registration is explicit (each service and game folder has a register function) so
// that no static initialiser is lost when libraries are linked.

#include "platform/scene/Component.h"
#include "platform/scene/FieldCodec.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cg::platform {

/// A field value ready to apply, compiled once when a template is loaded.
struct CompiledField {
  /// Sets a plain value on a fresh component.
  std::function<void(Component&)> apply;
  /// For references: the relative paths to resolve, and how to set the found objects.
  std::vector<std::string> refPaths;
  std::function<bool(Component&, const std::vector<SceneObject*>& targets, std::string& error)> applyRefs;
};

struct ComponentType {
  using FieldCompiler = std::function<bool(const nlohmann::json&, CompiledField&, std::string& error)>;
  std::string name;
  std::function<std::unique_ptr<Component>()> create;
  std::map<std::string, FieldCompiler, std::less<>> fields;
};

template <typename T>
struct IsRef : std::false_type {};
template <typename T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};

template <typename C>
class ComponentTypeBuilder {
 public:
  explicit ComponentTypeBuilder(ComponentType& type) : m_type(type) {}

  template <typename F>
  ComponentTypeBuilder& field(const std::string& name, F C::*member) {
    if constexpr (IsRef<F>::value) {
      m_type.fields[name] = refCompiler<typename IsRef<F>::Target>(member, false);
    } else if constexpr (isRefVector<F>()) {
      m_type.fields[name] = refCompiler<typename IsRef<typename F::value_type>::Target>(member, true);
    } else {
      m_type.fields[name] = [member](const nlohmann::json& j, CompiledField& out, std::string& error) {
        F value{};
        if (!FieldCodec<F>::decode(j, value, error)) return false;
        out.apply = [member, value](Component& c) { static_cast<C&>(c).*member = value; };
        return true;
      };
    }
    return *this;
  }

  /// A field decoded by its own compiler, for values the codecs above cannot express
  /// (a list of records that mix plain values and object references).
  ComponentTypeBuilder& customField(const std::string& name, ComponentType::FieldCompiler compiler) {
    m_type.fields[name] = std::move(compiler);
    return *this;
  }

 private:
  template <typename F>
  static constexpr bool isRefVector() {
    if constexpr (requires { typename F::value_type; }) {
      return std::is_same_v<F, std::vector<typename F::value_type>> && IsRef<typename F::value_type>::value;
    } else {
      return false;
    }
  }

  template <typename Target, typename Member>
  static ComponentType::FieldCompiler refCompiler(Member member, bool many) {
    return [member, many](const nlohmann::json& j, CompiledField& out, std::string& error) {
      std::vector<std::string> paths;
      if (many) {
        if (!j.is_array()) {
          error = "expected an array of relative paths";
          return false;
        }
        for (const auto& e : j) {
          if (!e.is_string()) {
            error = "expected relative paths (strings)";
            return false;
          }
          paths.push_back(e.get<std::string>());
        }
      } else if (j.is_null()) {
        return true;  // an empty reference
      } else if (j.is_string()) {
        paths.push_back(j.get<std::string>());
      } else {
        error = "expected a relative path (string) or null";
        return false;
      }
      out.refPaths = std::move(paths);
      out.applyRefs = [member](Component& c, const std::vector<SceneObject*>& targets, std::string& err) {
        std::vector<Ref<Target>> refs;
        for (SceneObject* target : targets) {
          if constexpr (std::is_same_v<Target, SceneObject>) {
            refs.emplace_back(target);
          } else {
            Target* component = target->getComponent<Target>();
            if (!component) {
              err = "object \"" + target->name() + "\" has no component of the referenced type";
              return false;
            }
            refs.emplace_back(component);
          }
        }
        assign(static_cast<C&>(c).*member, refs);
        return true;
      };
      return true;
    };
  }

  template <typename T>
  static void assign(Ref<T>& field, std::vector<Ref<T>>& refs) {
    field = refs.empty() ? Ref<T>() : refs.front();
  }
  template <typename T>
  static void assign(std::vector<Ref<T>>& field, std::vector<Ref<T>>& refs) {
    field = std::move(refs);
  }

  ComponentType& m_type;
};

class ComponentRegistry {
 public:
  template <typename C>
  ComponentTypeBuilder<C> add(const std::string& name) {
    static_assert(std::is_base_of_v<Component, C>);
    auto& type = m_types[name];
    type.name = name;
    type.create = [] { return std::unique_ptr<Component>(std::make_unique<C>()); };
    type.fields.clear();
    return ComponentTypeBuilder<C>(type);
  }

  const ComponentType* find(std::string_view name) const;
  std::vector<std::string> names() const;

  /// The registry of the running game.
  static ComponentRegistry& shared();

 private:
  std::map<std::string, ComponentType, std::less<>> m_types;
};

}  // namespace cg::platform
