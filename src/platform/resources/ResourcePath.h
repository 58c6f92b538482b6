#pragma once
// Resource paths name assets for the loader ("MapRooms/Crystal", "Config\all").
// Either slash direction is accepted; the canonical form uses '/', has no leading,
// trailing or doubled separators, and keeps letter case (paths are case-sensitive).

#include <optional>
#include <string>
#include <string_view>

namespace cg::platform {

/// Canonical form of `path`, or none when it is empty or tries to leave the asset
/// roots ("..", an absolute path, a drive letter).
std::optional<std::string> normalizeResourcePath(std::string_view path);

}  // namespace cg::platform
