/*
 * Keeps parameters as text, split once by pushValue, and converts them to numbers at each read. A
 * missing key gives an empty string or zero, and bLog decides only whether that is logged.
 */
#include "config/ValueContainer.h"

#include "platform/log/Log.h"

#include <charconv>
#include <vector>

namespace cg {
namespace log = platform::log;

namespace {

// getStr returns a reference, so its fallback must outlive the call.
const std::string& emptyString() {
  static const std::string s_empty;
  return s_empty;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

}  // namespace

void ValueContainer::pushValue(std::string_view keyValue) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t colon = keyValue.find(':', start);
    if (colon == std::string_view::npos) {
      parts.push_back(keyValue.substr(start));
      break;
    }
    parts.push_back(keyValue.substr(start, colon - start));
    start = colon + 1;
  }
  if (parts.size() != 2) {
    log::error("ConfigValueContainer pushValue keyValue:{0} Split(':') length != 2", keyValue);
  }
  // "a:b:c" is logged but still stores "b" under "a"; "a" alone is logged and dropped.
  if (parts.size() < 2) return;
  if (m_container.find(parts[0]) != m_container.end()) {
    log::error("ConfigValueContainer pushValue m_container.ContainsKey(key) is true, key:{0}", parts[0]);
    return;
  }
  m_container.emplace(std::string(parts[0]), std::string(parts[1]));
}

const std::string& ValueContainer::getStr(std::string_view key, bool bLog) const {
  const auto it = m_container.find(key);
  if (it == m_container.end()) {
    if (bLog) log::error("ConfigValueContainer getStr key:{0} ContainsKey is false", key);
    return emptyString();
  }
  return it->second;
}

int ValueContainer::getInt(std::string_view key, bool bLog) const {
  const auto it = m_container.find(key);
  if (it == m_container.end()) {
    if (bLog) log::error("ConfigValueContainer getInt key:{0} ContainsKey is false", key);
    return 0;
  }
  int value = 0;
  // Text that is not a whole number reads as 0 without a log entry, whatever bLog says.
  return parseInt(it->second, value) ? value : 0;
}

float ValueContainer::getFloatByPercent(std::string_view key, bool bLog) const {
  const auto it = m_container.find(key);
  if (it == m_container.end()) {
    if (bLog) log::error("ConfigValueContainer getFloatByPercent key:{0} ContainsKey is false", key);
    return 0.0f;
  }
  int value = 0;
  // Percentages are whole numbers in the file: 150 gives 1.5.
  return parseInt(it->second, value) ? static_cast<float>(value) * 0.01f : 0.0f;
}

// Accepts one whole decimal number with optional surrounding spaces and sign; `value` is written
// only on success.
bool ValueContainer::parseInt(std::string_view text, int& value) {
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  // from_chars takes a leading '-' but not '+'.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    // Without this test "+-5" would lose its plus and be read as -5.
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) return false;
  }
  if (text.empty()) return false;
  int parsed = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // Rejects numbers outside the int range and leftover characters, so "12px" fails instead of
  // giving 12.
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  value = parsed;
  return true;
}

}  // namespace cg
