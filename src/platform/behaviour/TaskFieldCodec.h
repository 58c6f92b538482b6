#pragma once
// Decoding of task fields from the text of XML attributes. Each field type has a
// TaskFieldCodec with `static bool decode(std::string_view text, T& out, std::string& error)`.
// Game code may specialise it for its own types (an enum written by name, for example).
//   bool            "true" or "false"
//   whole numbers   "12", "-3" (range-checked for the field's type)
//   float, double   "1.5", "-2", "1e3" (finite)
//   enums           their underlying whole number
//   std::string     the text as it stands
//   glm::vec2/vec3  "x,y" / "x,y" or "x,y,z" (a missing z stays 0)
//   std::vector<T>  entries separated by commas ("101, 102"); "" is an empty list

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace cg::platform {

template <typename T, typename Enable = void>
struct TaskFieldCodec;

namespace codec {
/// `text` without leading and trailing blanks.
std::string_view trim(std::string_view text);
/// Splits at commas; each entry trimmed. "" gives no entries.
std::vector<std::string_view> splitList(std::string_view text);
bool parseFloat(std::string_view text, double& out, std::string& error);
bool parseInteger(std::string_view text, std::int64_t min, std::uint64_t max, std::int64_t& out, std::string& error);
}  // namespace codec

template <>
struct TaskFieldCodec<bool> {
  static bool decode(std::string_view text, bool& out, std::string& error) {
    text = codec::trim(text);
    if (text == "true" || text == "false") {
      out = text == "true";
      return true;
    }
    error = "expected true or false";
    return false;
  }
};

template <typename T>
struct TaskFieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static bool decode(std::string_view text, T& out, std::string& error) {
    std::int64_t v = 0;
    const auto min = std::is_signed_v<T> ? static_cast<std::int64_t>(std::numeric_limits<T>::min()) : 0;
    const auto max = static_cast<std::uint64_t>(std::numeric_limits<T>::max());
    if (!codec::parseInteger(text, min, max, v, error)) return false;
    out = static_cast<T>(v);
    return true;
  }
};

template <typename T>
struct TaskFieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static bool decode(std::string_view text, T& out, std::string& error) {
    double v = 0.0;
    if (!codec::parseFloat(text, v, error)) return false;
    out = static_cast<T>(v);
    return true;
  }
};

template <typename T>
struct TaskFieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static bool decode(std::string_view text, T& out, std::string& error) {
    std::underlying_type_t<T> v{};
    if (!TaskFieldCodec<std::underlying_type_t<T>>::decode(text, v, error)) return false;
    out = static_cast<T>(v);
    return true;
  }
};

template <>
struct TaskFieldCodec<std::string> {
  static bool decode(std::string_view text, std::string& out, std::string&) {
    out = std::string(text);
    return true;
  }
};

template <typename V, int MinCount, int MaxCount>
bool decodeFloatTuple(std::string_view text, V& out, std::string& error) {
  const auto parts = codec::splitList(text);
  if (parts.size() < static_cast<std::size_t>(MinCount) || parts.size() > static_cast<std::size_t>(MaxCount)) {
    error = "expected " + std::to_string(MinCount) + (MinCount == MaxCount ? "" : " or " + std::to_string(MaxCount)) +
            " numbers separated by commas";
    return false;
  }
  V value{};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    double v = 0.0;
    if (!codec::parseFloat(parts[i], v, error)) return false;
    value[static_cast<int>(i)] = static_cast<float>(v);
  }
  out = value;
  return true;
}

template <>
struct TaskFieldCodec<glm::vec2> {
  static bool decode(std::string_view text, glm::vec2& out, std::string& error) {
    return decodeFloatTuple<glm::vec2, 2, 2>(text, out, error);
  }
};

template <>
struct TaskFieldCodec<glm::vec3> {
  static bool decode(std::string_view text, glm::vec3& out, std::string& error) {
    return decodeFloatTuple<glm::vec3, 2, 3>(text, out, error);
  }
};

template <typename T>
struct TaskFieldCodec<std::vector<T>> {
  static bool decode(std::string_view text, std::vector<T>& out, std::string& error) {
    const auto parts = codec::splitList(text);
    std::vector<T> values(parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
      if (!TaskFieldCodec<T>::decode(parts[i], values[i], error)) {
        error = "entry " + std::to_string(i + 1) + ": " + error;
        return false;
      }
    }
    out = std::move(values);
    return true;
  }
};

}  // namespace cg::platform
