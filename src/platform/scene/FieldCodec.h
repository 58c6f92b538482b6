/*
 * Turns a JSON value into a C++ field, with the codec chosen at compile time from the field's
 * type. Constrained specialisations cover integers, floating point and enums, full ones cover
 * bool, strings and glm vectors, and the list codec calls its element's codec. A mismatch returns
 * false with a message in `error`. Most codecs leave the output alone on failure, but the glm
 * vectors may be partly written, so a caller should discard the value then.
 */
#pragma once
// Decoding of component fields from template JSON. Each field type has a FieldCodec
// with `static bool decode(const nlohmann::json&, T&, std::string& error)`. Other
// services add codecs for their asset types (sprites, clips) by specialising it.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include <limits>
#include <string>
#include <type_traits>
#include <vector>

namespace cg::platform {

// Has no general definition, so a field whose type lacks a codec fails to compile. Enable is there
// only for the enable_if conditions below.
template <typename T, typename Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
  static bool decode(const nlohmann::json& j, bool& out, std::string& error) {
    if (!j.is_boolean()) {
      error = "expected true or false";
      return false;
    }
    out = j.get<bool>();
    return true;
  }
};

// bool counts as integral in C++ and is excluded here, so 0 and 1 are not accepted for it. A
// number written as 3.0 is parsed as floating point and is rejected too.
template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static bool decode(const nlohmann::json& j, T& out, std::string& error) {
    if (!j.is_number_integer()) {
      error = "expected a whole number";
      return false;
    }
    // Unsigned values get their own branch because the largest do not fit in int64_t. For a
    // uint8_t field, 300 fails here against 255, while -1 is stored as signed and fails below
    // against 0.
    if (j.is_number_unsigned()) {
      const auto v = j.get<std::uint64_t>();
      if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
        error = "number out of range";
        return false;
      }
      out = static_cast<T>(v);
      return true;
    }
    const auto v = j.get<std::int64_t>();
    // The upper limit is compared as unsigned, since the maximum of uint64_t would turn into -1 as
    // int64_t. The v > 0 test keeps negative values from wrapping to huge ones in that comparison.
    if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
        (v > 0 && static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))) {
      error = "number out of range";
      return false;
    }
    out = static_cast<T>(v);
    return true;
  }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static bool decode(const nlohmann::json& j, T& out, std::string& error) {
    if (!j.is_number()) {
      error = "expected a number";
      return false;
    }
    out = j.get<T>();
    return true;
  }
};

/// Enums are written as their underlying integer.
template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static bool decode(const nlohmann::json& j, T& out, std::string& error) {
    std::underlying_type_t<T> v{};
    // Only the range of the underlying type is checked, so a number that matches no enumerator is
    // still accepted.
    if (!FieldCodec<std::underlying_type_t<T>>::decode(j, v, error)) return false;
    out = static_cast<T>(v);
    return true;
  }
};

template <>
struct FieldCodec<std::string> {
  static bool decode(const nlohmann::json& j, std::string& out, std::string& error) {
    if (!j.is_string()) {
      error = "expected a string";
      return false;
    }
    out = j.get<std::string>();
    return true;
  }
};

/// Vectors are arrays of 2, 3 or 4 numbers; missing trailing components stay as they were
/// (so a 2D position keeps z = 0, a colour without alpha keeps alpha = 1).
template <int N, typename V>
bool decodeVector(const nlohmann::json& j, V& out, std::string& error) {
  // The size limit also keeps the index into `out` below N.
  if (!j.is_array() || j.size() < 2 || j.size() > static_cast<std::size_t>(N)) {
    error = "expected an array of 2 to " + std::to_string(N) + " numbers";
    return false;
  }
  for (std::size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) {
      error = "expected numbers in the array";
      return false;
    }
    // Written straight into `out`, which is how omitted components keep their values: [1, 2] sets
    // x and y of a vec3 and leaves z. An array such as [1, 2, "a"] has already changed x and y
    // when it fails.
    out[static_cast<int>(i)] = j[i].get<float>();
  }
  return true;
}

template <>
struct FieldCodec<glm::vec2> {
  static bool decode(const nlohmann::json& j, glm::vec2& out, std::string& error) {
    return decodeVector<2>(j, out, error);
  }
};
template <>
struct FieldCodec<glm::vec3> {
  static bool decode(const nlohmann::json& j, glm::vec3& out, std::string& error) {
    return decodeVector<3>(j, out, error);
  }
};
template <>
struct FieldCodec<glm::vec4> {
  static bool decode(const nlohmann::json& j, glm::vec4& out, std::string& error) {
    return decodeVector<4>(j, out, error);
  }
};

template <typename T>
struct FieldCodec<std::vector<T>> {
  static bool decode(const nlohmann::json& j, std::vector<T>& out, std::string& error) {
    if (!j.is_array()) {
      error = "expected an array";
      return false;
    }
    // Elements are decoded into a separate list, so a bad one leaves `out` untouched and success
    // replaces its old contents.
    std::vector<T> values(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      if (!FieldCodec<T>::decode(j[i], values[i], error)) {
        // Nested lists each add their index in front, giving for example "[2]: [0]: expected a
        // number".
        error = "[" + std::to_string(i) + "]: " + error;
        return false;
      }
    }
    out = std::move(values);
    return true;
  }
};

}  // namespace cg::platform
