/*
 * Builds the canonical path in one pass, checking a segment when its closing separator arrives and
 * the last one after the loop.
 */
#include "platform/resources/ResourcePath.h"

namespace cg::platform {

std::optional<std::string> normalizeResourcePath(std::string_view path) {
  if (path.empty()) return std::nullopt;
  if (path.front() == '/' || path.front() == '\\') return std::nullopt;
  if (path.size() >= 2 && path[1] == ':') return std::nullopt;
  std::string out;
  out.reserve(path.size());
  std::size_t segmentStart = 0;
  auto closeSegment = [&]() -> bool {
    const std::string_view segment = std::string_view(out).substr(segmentStart);
    return segment != ".." && segment != ".";
  };
  for (char c : path) {
    if (c == '\0') return std::nullopt;
    if (c == '\\' || c == '/') {
      if (out.empty() || out.back() == '/') continue;
      if (!closeSegment()) return std::nullopt;
      out.push_back('/');
      segmentStart = out.size();
    } else {
      out.push_back(c);
    }
  }
  if (!out.empty() && out.back() == '/') out.pop_back();
  // Popping a trailing slash leaves segmentStart past the end, where substr would throw, so it is
  // found again: "a/b/" becomes "a/b" with the start at 2.
  segmentStart = out.rfind('/') == std::string::npos ? 0 : out.rfind('/') + 1;
  if (out.empty() || !closeSegment()) return std::nullopt;
  return out;
}

}  // namespace cg::platform
