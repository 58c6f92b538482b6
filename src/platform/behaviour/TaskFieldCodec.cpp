/*
 * Parses attribute text into numbers and comma-separated entries for the field codecs. Both number
 * parsers trim, drop one leading '+', demand that the whole text is consumed, and write `out` only
 * on success, so a failed decode leaves the caller's value alone.
 */
#include "platform/behaviour/TaskFieldCodec.h"

#include "platform/host/FloatFromChars.h"

#include <cctype>

namespace cg::platform::codec {

std::string_view trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

std::vector<std::string_view> splitList(std::string_view text) {
  std::vector<std::string_view> out;
  // Without this test the loop below would return one empty entry for "", not an empty list.
  if (trim(text).empty()) return out;
  for (;;) {
    const auto comma = text.find(',');
    // With no comma left, find gives npos and substr takes the rest. "1,,2" yields "1", "", "2":
    // empty entries are kept, so a number list fails on them.
    out.push_back(trim(text.substr(0, comma)));
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return out;
}

bool parseFloat(std::string_view text, double& out, std::string& error) {
  text = trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double v = 0.0;
  const auto [end, ec] = host::floatFromChars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec == std::errc::invalid_argument || end != text.data() + text.size()) {
    error = "expected a number";
    return false;
  }
  if (ec == std::errc::result_out_of_range || !std::isfinite(v)) {
    error = "expected a finite number";
    return false;
  }
  out = v;
  return true;
}

bool parseInteger(std::string_view text, std::int64_t min, std::uint64_t max, std::int64_t& out, std::string& error) {
  text = trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::int64_t v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec == std::errc::invalid_argument || end != text.data() + text.size()) {
    error = "expected a whole number";
    return false;
  }
  // The cast is made only for positive v, since a negative one would wrap to a huge value and fail
  // against max.
  if (ec == std::errc::result_out_of_range || v < min || (v > 0 && static_cast<std::uint64_t>(v) > max)) {
    error = "number out of range";
    return false;
  }
  out = v;
  return true;
}

}  // namespace cg::platform::codec
