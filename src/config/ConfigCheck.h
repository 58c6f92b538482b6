#pragma once
// The configuration checker: finds every problem in a configuration Table that would
// make the game fail or misbehave (repeated keys, links to missing rows, incomplete buff
// lines, missing portal waves, malformed parameters, missing texts, missing resources).
// Used by `--check-config`, by the build on the shipped content, and by ConfigMgr for
// its repeated-key test.

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace ConfigPB {
class Table;
}

namespace cg::platform {
class Resources;
}

namespace cg {

/// One problem: the table, the row (its key, or its position for tables without one),
/// the field, and what is wrong.
struct ConfigProblem {
  std::string table;
  std::string id;
  std::string field;
  std::string message;
};

enum class ConfigResourceKind {
  TEMPLATE,  ///< a scene-object template ("Mobs/Chaser")
  AUDIO,     ///< an audio clip
  SPRITE,    ///< an icon, "atlas/sprite": a sprite of atlases/<atlas>.json
};

struct ConfigCheckOptions {
  /// Report resource paths that do not exist. Off until the templates are authored.
  bool bCheckResources = false;
  /// Tells whether a resource exists; required when bCheckResources is set.
  std::function<bool(ConfigResourceKind kind, std::string_view path)> resourceExists;
};

/// Every problem of `table`, grouped by table in file order.
std::vector<ConfigProblem> checkConfig(const ConfigPB::Table& table, const ConfigCheckOptions& options);

/// The repeated keys of the tables that are indexed by key.
std::vector<ConfigProblem> findRepeatedKeys(const ConfigPB::Table& table);

/// True when some table of `table` has at least one row.
bool hasAnyRow(const ConfigPB::Table& table);

/// "table MobConfig, ID 101, field MobAttrID: ..." — one line, for logs and the console.
std::string describeProblem(const ConfigProblem& problem);

/// A resource test backed by `resources`: templates are "templates/<path>.json", audio
/// clips "<path>" or "audio/<path>" with ".ogg" or ".wav", icons "atlas/sprite" a sprite
/// listed in "atlases/<atlas>.json", under any of its roots.
std::function<bool(ConfigResourceKind, std::string_view)> resourcesLookup(const platform::Resources& resources);

/// Checks the configuration file `file` and prints every problem to `out`. Returns the
/// process exit status: 0 no problem, 1 problems found, 2 the file cannot be read or is
/// not a configuration Table.
int runConfigCheck(const std::filesystem::path& file, const ConfigCheckOptions& options, std::ostream& out);

}  // namespace cg
