#pragma once
// What --record and --replay add to a run, in the order main() meets it: before start-up
// the options (a replay takes its seed and options from the file and plays on a
// throwaway data folder, so the player's own progress is never touched); before the
// scene the progress the run starts from (written down, or put back); after the scene
// the command point's journal and the stand-in's place; each frame's time step; the
// end of the run.

#include "app/AppOptions.h"
#include "app/LevelRunner.h"
#include "app/ReplayFile.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace cg::platform {
class Engine;
class Scene;
}  // namespace cg::platform

namespace cg::app {

class ReplayPlayer;
class ReplayRecorder;

class ReplaySession {
 public:
  /// The seed a run without --seed plays with (the generator's own start).
  static constexpr std::uint32_t c_defaultSeed = 5489u;

  ReplaySession();
  ~ReplaySession();
  ReplaySession(const ReplaySession&) = delete;
  ReplaySession& operator=(const ReplaySession&) = delete;

  /// The game's version and content hash, as a replay file names them.
  static std::string gameVersion();
  static std::string currentContent(const AppOptions& options);
  /// A replay of another version or content is refused: the message names its line.
  static bool matchesThisGame(const ReplayScript& script, std::string_view name, const std::string& content,
                              std::string& error);

  /// The rows of the preference store, as a replay file keeps them; and the store set to
  /// hold exactly `rows`.
  using StoreRows = std::vector<std::pair<std::string, platform::PrefValue>>;
  static StoreRows snapshotStore();
  static void restoreStore(const StoreRows& rows);

  /// Before start-up. A replay reads and checks its file and sets `options` from it; a
  /// recording fixes the seed. Returns the exit status when the run must not start.
  std::optional<int> prepare(AppOptions& options);
  bool recording() const { return m_bRecord; }
  bool replaying() const { return m_script != nullptr || m_player != nullptr; }

  /// After start-up, before the game scene: the progress the run starts from.
  void beforeScene(const AppOptions& options);
  /// After the game scene. False (logged) when the recording cannot be written.
  bool attach(platform::Engine& engine);
  /// Where the stand-in player would be added: its place in a replay of its run.
  void installStandIn(platform::Scene& scene);
  /// The level runner the replayed run had (none: it had none).
  std::optional<LevelRunSettings> replayedRunner() const;

  /// Each frame's time step.
  float frameDelta(std::uint64_t frame, float measured);
  /// The replay has played its last frame, or went another way.
  bool stopNow() const;
  /// After the last frame: closes the recording; a replay that went another way fails,
  /// and so does one that stopped before its last frame unless `closedByViewer` (the
  /// window was closed). Returns the exit status to leave with when it is not 0.
  int finish(std::uint64_t frames, const std::string& exitReason, bool closedByViewer);

 private:
  bool m_bRecord = false;
  std::filesystem::path m_recordFile;
  std::filesystem::path m_replayFile;
  std::filesystem::path m_scratchDir;  // a replay's data folder, removed at the end
  ReplayHeader m_header;               // recording
  std::unique_ptr<ReplayScript> m_script;  // replaying, until attach hands it to the player
  std::unique_ptr<ReplayRecorder> m_recorder;
  std::unique_ptr<ReplayPlayer> m_player;
};

}  // namespace cg::app
