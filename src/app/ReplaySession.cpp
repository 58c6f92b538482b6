/*
 * Carries a run's replay state from the options to the exit status. When recording, prepare and
 * beforeScene fill m_header, and attach writes it out through a recorder; when replaying, prepare
 * loads m_script, beforeScene puts its rows in the store, and attach moves it into a player. The
 * recorder or player then serves as the command point's journal and handles the time steps until
 * finish. The calls must come in that order, since each step uses what the one before left in the
 * members.
 */
#include "app/ReplaySession.h"

#include "app/ContentHash.h"
#include "app/GameBoot.h"
#include "app/ReplayPlayer.h"
#include "app/ReplayRecorder.h"
#include "app/ReplayStandIn.h"
#include "core/HandlerCommand.h"
#include "platform/log/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/scene/Engine.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <unistd.h>

namespace cg::app {

namespace {

/// A fresh folder under the temporary folder, or empty.
std::filesystem::path makeScratchDir() {
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) return {};
  std::string pattern = (base / "crystal-guard-replay-XXXXXX").string();
  // mkdtemp replaces the X's inside the string itself, so pattern must be writable and afterwards
  // holds the real folder name.
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

CommandPoint* commandPoint() {
  HandlerCommand* command = HandlerCommand::Instance();
  return command ? command->commandPoint() : nullptr;
}

}  // namespace

ReplaySession::ReplaySession() = default;

ReplaySession::~ReplaySession() {
  // The command point was given a raw pointer to the recorder or player, and those members are
  // destroyed after this body, so the journal is taken off first.
  if (CommandPoint* point = commandPoint()) point->setJournal(nullptr, CommandPoint::Mode::LIVE);
  if (!m_scratchDir.empty()) {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(m_scratchDir, ec);
  }
}

std::string ReplaySession::gameVersion() { return CG_GAME_VERSION; }

std::string ReplaySession::currentContent(const AppOptions& options) {
  return contentHash({options.assetsDir.empty() ? GameBoot::builtInAssetsDir() : options.assetsDir,
                      GameBoot::generatedAssetsDir()});
}

bool ReplaySession::matchesThisGame(const ReplayScript& script, std::string_view name, const std::string& content,
                                    std::string& error) {
  const std::string file(name);
  if (script.header.game != gameVersion()) {
    error = file + " line 2: the replay was recorded by version " + script.header.game + " of the game; this is " +
            gameVersion() + ", which cannot play it back";
    return false;
  }
  if (script.header.content != content) {
    error = file + " line 3: the replay was recorded with other game content (" + script.header.content +
            "); this game's content is " + content + ", so it would not play back the same";
    return false;
  }
  return true;
}

std::optional<int> ReplaySession::prepare(AppOptions& options) {
  // Replay is looked at first and returns from its branch, so when both files are given nothing is
  // recorded.
  if (!options.replayFile.empty()) {
    m_replayFile = options.replayFile;
    m_script = std::make_unique<ReplayScript>();
    std::string error;
    // The content hash is computed after the file has parsed, as a failed read ends the condition
    // early. Either refusal gives status 2, while a missing scratch folder below gives 1.
    if (!readReplayFile(m_replayFile, *m_script, error) ||
        !matchesThisGame(*m_script, m_replayFile.string(), currentContent(options), error)) {
      std::fprintf(stderr, "--replay: %s\n", error.c_str());
      return 2;
    }
    const ReplayHeader& h = m_script->header;
    options.seed = h.seed;
    options.touch = h.touch;
    options.autoplay = false;  // the stand-in's commands come from the file
    options.fixedDt = h.delta;
    // A recording writes 1 when no start level was given, so 1 cannot be told from unset and
    // leaves the option alone.
    if (h.startLevel != 1) options.startLevel = h.startLevel;
    options.levels = h.runner.levels;
    options.debugKillMobsAfter = h.runner.killMobsAfter;
    // A recording that ended on its frame count gets the same limit here, for example 5321 frames;
    // one that ended with "quit" is stopped by stopNow instead.
    if (m_script->endReason == "frames") options.frames = m_script->endFrame;
    m_scratchDir = makeScratchDir();
    if (m_scratchDir.empty()) {
      std::fprintf(stderr, "--replay: cannot make a scratch folder for the replay's progress\n");
      return 1;
    }
    options.dataDir = m_scratchDir;
    return std::nullopt;
  }
  if (options.recordFile.empty()) return std::nullopt;
  m_bRecord = true;
  m_recordFile = options.recordFile;
  // The header must name a seed, so the default is written back into the options and the run and
  // the file agree on it.
  if (!options.seed) options.seed = c_defaultSeed;
  m_header.game = gameVersion();
  m_header.content = currentContent(options);
  m_header.seed = *options.seed;
  m_header.touch = options.touch;
  // --resume on its own presses the last-battle button from the stand-in's place.
  m_header.standIn = options.autoplay || options.resume;
  m_header.startLevel = options.startLevel.value_or(1);
  // With levels 3 and autoplay the mode is "watches", with levels 3 alone "starts". Autoplay with
  // a report file but no levels still gives "watches"; otherwise the mode stays "none".
  if (options.levels || (options.autoplay && !options.reportFile.empty())) {
    m_header.runner.mode = options.autoplay ? "watches" : "starts";
    m_header.runner.levels = options.levels;
    m_header.runner.killMobsAfter = options.debugKillMobsAfter;
  }
  m_header.delta = options.fixedDt;
  return std::nullopt;
}

ReplaySession::StoreRows ReplaySession::snapshotStore() {
  const platform::PrefsStore& store = platform::PrefsStore::shared();
  StoreRows rows;
  for (const std::string& key : store.keys()) {
    if (auto value = store.value(key)) rows.emplace_back(key, std::move(*value));
  }
  return rows;
}

void ReplaySession::restoreStore(const StoreRows& rows) {
  platform::PrefsStore& store = platform::PrefsStore::shared();
  // Rows absent from the recording would otherwise survive and change the progress the run starts
  // from.
  store.deleteAll();
  for (const auto& [key, value] : rows) {
    if (const auto* text = std::get_if<std::string>(&value)) {
      store.setString(key, *text);
    } else {
      store.setInt(key, std::get<std::int64_t>(value));
    }
  }
}

void ReplaySession::beforeScene(const AppOptions&) {
  if (m_bRecord) m_header.store = snapshotStore();
  if (m_script) restoreStore(m_script->header.store);
}

bool ReplaySession::attach(platform::Engine& engine) {
  CommandPoint* point = commandPoint();
  if (m_bRecord) {
    std::string error;
    // Opening writes the header immediately, so the store rows must already be in m_header; later
    // changes to it would not reach the file.
    m_recorder = ReplayRecorder::open(m_recordFile, m_header, error);
    if (!m_recorder) {
      platform::log::error("{0}", error);
      return false;
    }
    if (point) point->setJournal(m_recorder.get(), CommandPoint::Mode::RECORD);
  } else if (m_script) {
    m_player = std::make_unique<ReplayPlayer>(engine, std::move(*m_script), m_replayFile.string());
    // The moved-from script is dropped once the player exists, so replaying stays true throughout
    // and later code asks the player for the header.
    m_script.reset();
    if (point) point->setJournal(m_player.get(), CommandPoint::Mode::REPLAY);
  }
  return true;
}

void ReplaySession::installStandIn(platform::Scene& scene) {
  if (m_player && m_player->script().header.standIn) ReplayStandIn::install(scene);
}

std::optional<LevelRunSettings> ReplaySession::replayedRunner() const {
  // Outside a replay this falls back to the header being recorded, whose mode is "none" unless
  // prepare set it.
  const ReplayRunner& runner = m_player ? m_player->script().header.runner : m_header.runner;
  if (runner.mode == "none") return std::nullopt;
  LevelRunSettings settings;
  settings.levels = runner.levels;
  settings.killMobsAfter = runner.killMobsAfter;
  settings.bStartsRun = runner.mode == "starts";
  return settings;
}

float ReplaySession::frameDelta(std::uint64_t frame, float measured) {
  // The measured step is ignored in a replay; a recording notes it and hands it back unchanged.
  if (m_player) return m_player->frameDelta(frame);
  if (m_recorder) m_recorder->frameDelta(frame, measured);
  return measured;
}

bool ReplaySession::stopNow() const {
  // A failure stops the run at once. With an end reason of "quit" and an end frame of 5321, it
  // stops when the engine's frame count reaches 5321.
  return m_player && (!m_player->failure().empty() ||
                      (m_player->script().endReason == "quit" && m_player->finished()));
}

int ReplaySession::finish(std::uint64_t frames, const std::string& exitReason, bool closedByViewer) {
  if (m_recorder) {
    std::string error;
    // Taken off before the closing line is written, so no later command can follow it into the
    // file.
    if (CommandPoint* point = commandPoint()) point->setJournal(nullptr, CommandPoint::Mode::LIVE);
    // Any exit reason other than "frames" is stored as "quit", the two endings a replay tells
    // apart.
    if (!m_recorder->finish(frames, exitReason == "frames" ? "frames" : "quit", error)) {
      platform::log::error("{0}", error);
      return 1;
    }
    platform::log::info("replay written to {0}", m_recordFile.string());
  }
  if (m_player) {
    // Checked before the early-close case, so closing the window does not hide a divergence; the
    // player has already logged it.
    if (!m_player->failure().empty()) return 1;
    if (!m_player->finished() && closedByViewer) {
      platform::log::info("the replay was stopped at frame {0} of {1}", frames, m_player->script().endFrame);
    } else if (!m_player->finished()) {
      platform::log::error("{0}: the run went another way than the recording: it ended at frame {1}, the recording at {2}",
                           m_replayFile.string(), frames, m_player->script().endFrame);
      return 1;
    }
  }
  return 0;
}

}  // namespace cg::app
