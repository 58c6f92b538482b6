/*
 * Checks at compile time that each VariableType enumerator equals the index of its type in
 * VariableValue, and turns an enumerator into its asset name. A new kind needs its enumerator and
 * alternative at the same position, plus a check and a case here.
 */
#include "platform/behaviour/SharedVariable.h"

namespace cg::platform {

// The type of a variable is read off the index of its value's alternative.
static_assert(std::is_same_v<std::variant_alternative_t<static_cast<std::size_t>(VariableType::OBJECT), VariableValue>,
                             Ref<SceneObject>>);
// FLOAT is 1 and alternative 1 is float; swapping float and int in only one of the two lists stops
// the build.
static_assert(
    std::is_same_v<std::variant_alternative_t<static_cast<std::size_t>(VariableType::FLOAT), VariableValue>, float>);
static_assert(
    std::is_same_v<std::variant_alternative_t<static_cast<std::size_t>(VariableType::INT), VariableValue>, int>);
static_assert(
    std::is_same_v<std::variant_alternative_t<static_cast<std::size_t>(VariableType::BOOL), VariableValue>, bool>);
static_assert(std::is_same_v<std::variant_alternative_t<static_cast<std::size_t>(VariableType::STRING), VariableValue>,
                             std::string>);
static_assert(
    std::is_same_v<std::variant_alternative_t<static_cast<std::size_t>(VariableType::VEC2), VariableValue>, glm::vec2>);
static_assert(
    std::is_same_v<std::variant_alternative_t<static_cast<std::size_t>(VariableType::VEC3), VariableValue>, glm::vec3>);

const char* variableTypeName(VariableType type) {
  switch (type) {
    case VariableType::OBJECT:
      return "Object";
    case VariableType::FLOAT:
      return "Float";
    case VariableType::INT:
      return "Int";
    case VariableType::BOOL:
      return "Bool";
    case VariableType::STRING:
      return "String";
    case VariableType::VEC2:
      return "Vec2";
    case VariableType::VEC3:
      return "Vec3";
  }
  // Reached only by a value outside the enumerators, such as a cast from 7.
  return "?";
}

}  // namespace cg::platform
