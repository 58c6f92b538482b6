#pragma once
// Plays the levels of a run and reports them, for designers and tests. Two ways:
//
// - It plays them itself, without a player: each level starts as the next-level button
//   starts it (generate, then start) once the one before has ended and its end has run
//   (the crystal has collected the gold). Optionally every mob is killed a fixed time
//   after it appears, by a hit of its full hit points, so that drops and death rules run
//   as in a real fight.
// - Someone else plays (the stand-in player or a person, through the screens, the cards
//   and the next-level button): it only watches, and records each level as it starts,
//   its end, the card picked after it and whether the crystal was upgraded before the
//   next one.
//
// The report tells per level the portals opened and the mobs that appeared, by mob id.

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
  /// Levels to play, from 1; none: as many as the run lasts (watching only).
  std::optional<int> levels = 1;
  /// Game seconds after which every mob is killed; none: mobs live until something kills
  /// them, and a player or crystal that stays fallen ends the run as lost.
  std::optional<float> killMobsAfter;
  /// Game seconds a level (or the pause between two levels) may last before the run is
  /// given up as stuck.
  double levelTimeLimit = 900.0;
  /// The runner starts the run and its levels itself. When false, someone else plays
  /// (a stand-in player pressing the buttons) and the runner only watches.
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
    bool completed = false;          // the level ended and its end ran (gold collected)
    std::vector<int> offered;        // buff ids offered after the level
    int pickedBuff = 0;              // the buff picked after the level, 0 for none
    bool blessingDone = false;       // the pause between levels was reached
    int crystalLevel = 0;            // crystal level when the level started
    bool crystalUpgraded = false;    // the crystal was upgraded before the next level
    int goldAtEnd = 0;               // the player's gold once the level's gold was in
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
  /// The props standing at the end, those bought by kind and the kills of each kind.
  static nlohmann::json propsJson();
  /// The local player's kill tally, 0 without a player.
  static int playerKills();
  /// The portals and mobs that keep the current level from ending, for a failure message.
  static std::string whatKeepsTheLevel();
  /// "the player" or "the crystal" once it has been down for longer than the runner
  /// waits; nullptr while both stand (or one has been down only briefly).
  const char* defenderStaysFallen();
  /// Notes the revive screen and a revive; a settlement shown ends the run with its
  /// crystals. True when the run ended here.
  bool watchRunEnd();
  /// Writes the report: frames and times of the run, the outcome, the levels, and the
  /// per-frame figures the caller sampled ("perFrame").
  bool writeReport(const std::string& file, const nlohmann::json& perFrame) const;

 private:
  void update();
  bool startRun();
  bool startLevel();
  void recordLevel();
  void watchMobs();
  /// The level's end has run: no portal, no mob, the battle over, the gold collected.
  static bool levelEndRan();
  /// Watching: the offer, the pick and the arrival between levels.
  void watchBlessing(LevelEntry& entry);
  /// Every level asked for is done (with its pick, when someone plays).
  bool allLevelsDone() const;
  void fail(std::string why);

  platform::Engine& m_engine;
  LevelRunSettings m_settings;
  platform::HookList<>::Token m_hook;
  std::vector<LevelEntry> m_entries;
  std::unordered_map<int, double> m_dicMobSeen;  // mob id -> game time it appeared
  std::vector<platform::Ref<platform::SceneObject>> m_listDue;
  double m_levelStart = 0.0;
  double m_levelEnd = 0.0;
  std::vector<int> m_listBuffsAtEnd;
  int m_playerKillsAtStart = 0;
  std::optional<double> m_fallenSince;  // game time a defender was first seen down
  std::uint64_t m_frames = 0;
  bool m_bPlaying = false;
  bool m_bFinished = false;
  std::string m_failure;
  std::string m_lost;
  bool m_bReviveOffered = false;
  bool m_bRevived = false;
  std::string m_settlement;  // the settlement screen the run ended in, or empty
  int m_crystalsAdded = 0;
  int m_crystalsAfter = 0;
};

}  // namespace cg::app
