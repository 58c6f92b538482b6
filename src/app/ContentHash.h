#pragma once
// A hash of what the simulation reads from the asset folders (the configuration, the
// templates, screens, behaviour trees, physics settings and atlases; not images or
// sounds), so a replay recorded on other content is told apart from one of this game.

#include <filesystem>
#include <string>
#include <vector>

namespace cg::app {

/// 16 hex digits over every .json, .xml and .bytes file under `roots`: its path within
/// its root and its bytes, in path order. Files that cannot be read count as empty.
std::string contentHash(const std::vector<std::filesystem::path>& roots);

}  // namespace cg::app
