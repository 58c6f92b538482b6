#pragma once
// Plays levels 1..N of a run in turn without a player, for designers and tests: each
// level starts as the next-level button starts it (generate, then start) as soon as the
// one before has ended, that is when none of its portals is left and no mob is alive.
// The screens between levels (blessings, settlement) are skipped. Optionally every mob
// is killed a fixed time after it appears, by a hit of its full hit points, so that
// drops and death rules run as in a real fight. The report tells per level the portals
// opened and the mobs that appeared, by mob id.

#include "platform/scene/HookList.h"
#include "platform/scene/Ref.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace cg::platform {
class Engine;
class SceneObject;
}  // namespace cg::platform

namespace cg::app {

struct LevelRunSettings {
  /// Levels to play, from 1.
  int levels = 1;
  /// Game seconds after which every mob is killed; none: mobs live until something kills
  /// them, and a player or crystal that stays fallen ends the run as lost.
  std::optional<float> killMobsAfter;
  /// Game seconds a level may last before the run is given up as stuck.
  double levelTimeLimit = 900.0;
  /// The runner starts the run itself. When false, someone else (a stand-in player
  /// pressing the start button) starts it, and the runner takes over from level 1.
  bool bStartsRun = true;
};

class LevelRunner {
 public:
  struct LevelEntry {
    int level = 0;
    std::vector<int> portalIds;
    std::map<int, int> mobsSpawned;  // MobConfig id -> mobs that appeared
    int mobsKilled = 0;              // killed by the runner's hits
    int playerKills = 0;             // killed by the player (autoplay or a person)
    double seconds = 0.0;            // game time from start to end
    bool completed = false;
  };

  /// Hooks into `engine`'s frames; the game scene must be built already.
  LevelRunner(platform::Engine& engine, LevelRunSettings settings);
  ~LevelRunner();
  LevelRunner(const LevelRunner&) = delete;
  LevelRunner& operator=(const LevelRunner&) = delete;

  /// Every level was played, the game was lost (see lost()), or the run could not go on
  /// (see failure()).
  bool finished() const { return m_bFinished; }
  /// Why the game was lost (a defender stayed fallen); empty otherwise. Not a failure.
  const std::string& lost() const { return m_lost; }
  /// Why the run stopped early; empty after a complete run.
  const std::string& failure() const { return m_failure; }
  const std::vector<LevelEntry>& entries() const { return m_entries; }

  /// The levels as JSON: [{"level", "portals": {"count", "ids"}, "mobsSpawned", ...}].
  nlohmann::json levelsJson() const;
  /// The local player's kill tally, 0 without a player.
  static int playerKills();
  /// The portals and mobs that keep the current level from ending, for a failure message.
  static std::string whatKeepsTheLevel();
  /// "the player" or "the crystal" once it has been down for longer than the runner
  /// waits; nullptr while both stand (or one has been down only briefly).
  const char* defenderStaysFallen();
  /// Writes the report: frames and times of the run, the outcome, the levels, and the
  /// per-frame figures the caller sampled ("perFrame").
  bool writeReport(const std::string& file, const nlohmann::json& perFrame) const;

 private:
  void update();
  bool startRun();
  bool startLevel();
  void recordLevel();
  void watchMobs();
  void fail(std::string why);

  platform::Engine& m_engine;
  LevelRunSettings m_settings;
  platform::HookList<>::Token m_hook;
  std::vector<LevelEntry> m_entries;
  std::unordered_map<int, double> m_dicMobSeen;  // mob id -> game time it appeared
  std::vector<platform::Ref<platform::SceneObject>> m_listDue;
  double m_levelStart = 0.0;
  int m_playerKillsAtStart = 0;
  std::optional<double> m_fallenSince;  // game time a defender was first seen down
  std::uint64_t m_frames = 0;
  bool m_bPlaying = false;
  bool m_bFinished = false;
  std::string m_failure;
  std::string m_lost;
};

}  // namespace cg::app
