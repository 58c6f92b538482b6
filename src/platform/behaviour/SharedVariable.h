#pragma once
// Shared variables: named, typed values that belong to one running tree and that its
// tasks and the game read and write ("MobGameObj" holds the mob a tree steers). A tree
// declares its variables in its asset; a task field of type SharedVariable<T> is bound to
// one of them by writing "$Name" as the attribute, or holds a literal of its own.

#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace cg::platform {

/// The kinds a variable can hold; the order matches VariableValue's alternatives.
enum class VariableType { OBJECT, FLOAT, INT, BOOL, STRING, VEC2, VEC3 };

using VariableValue = std::variant<Ref<SceneObject>, float, int, bool, std::string, glm::vec2, glm::vec3>;

/// Name of a type as written in tree assets ("Object", "Float", ...).
const char* variableTypeName(VariableType type);

template <typename T>
struct VariableTraits {
  static constexpr bool supported = false;
};
template <>
struct VariableTraits<Ref<SceneObject>> {
  static constexpr bool supported = true;
  static constexpr VariableType type = VariableType::OBJECT;
};
template <>
struct VariableTraits<float> {
  static constexpr bool supported = true;
  static constexpr VariableType type = VariableType::FLOAT;
};
template <>
struct VariableTraits<int> {
  static constexpr bool supported = true;
  static constexpr VariableType type = VariableType::INT;
};
template <>
struct VariableTraits<bool> {
  static constexpr bool supported = true;
  static constexpr VariableType type = VariableType::BOOL;
};
template <>
struct VariableTraits<std::string> {
  static constexpr bool supported = true;
  static constexpr VariableType type = VariableType::STRING;
};
template <>
struct VariableTraits<glm::vec2> {
  static constexpr bool supported = true;
  static constexpr VariableType type = VariableType::VEC2;
};
template <>
struct VariableTraits<glm::vec3> {
  static constexpr bool supported = true;
  static constexpr VariableType type = VariableType::VEC3;
};

/// A task field that reads a tree variable (when bound) or a value of its own.
template <typename T>
class SharedVariable {
  static_assert(VariableTraits<T>::supported,
                "shared variables hold Ref<SceneObject>, float, int, bool, "
                "std::string, glm::vec2 or glm::vec3");

 public:
  SharedVariable() = default;
  explicit SharedVariable(T value) : m_local(std::move(value)) {}

  const T& value() const { return m_bound ? *m_bound : m_local; }
  /// Writes the tree variable when bound (the game and every other task see it), else the own value.
  void setValue(T value) { (m_bound ? *m_bound : m_local) = std::move(value); }
  /// True when the field reads a tree variable.
  bool isBound() const { return m_bound != nullptr; }

  /// The object, or nullptr when none is set or it was destroyed.
  SceneObject* object() const requires std::is_same_v<T, Ref<SceneObject>> { return value().get(); }

  /// Points the field at a variable slot of the running tree (the loader does this).
  void bind(T* slot) { m_bound = slot; }

 private:
  T m_local{};
  T* m_bound = nullptr;
};

using SharedObject = SharedVariable<Ref<SceneObject>>;
using SharedFloat = SharedVariable<float>;
using SharedInt = SharedVariable<int>;
using SharedBool = SharedVariable<bool>;
using SharedString = SharedVariable<std::string>;
using SharedVec2 = SharedVariable<glm::vec2>;
using SharedVec3 = SharedVariable<glm::vec3>;

template <typename T>
struct IsSharedVariable : std::false_type {};
template <typename T>
struct IsSharedVariable<SharedVariable<T>> : std::true_type {
  using Value = T;
};

}  // namespace cg::platform
