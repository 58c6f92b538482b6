#pragma once
// The command line of crystal-guard.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace cg::app {

struct AppOptions {
  bool headless = false;
  std::optional<std::uint64_t> frames;  // stop after this many frames
  float fixedDt = 1.0f / 60.0f;         // frame delta of headless runs, in seconds
  std::optional<std::uint32_t> seed;
  std::filesystem::path dataDir;    // empty: the default under XDG_DATA_HOME
  std::filesystem::path assetsDir;  // empty: the built-in asset folders
  std::filesystem::path reportFile;
  // --levels N: play levels 1..N in turn (the level runner); --debug-kill-mobs-after S
  // kills every mob S game seconds after it appears.
  std::optional<int> levels;
  std::optional<float> debugKillMobsAfter;
  std::optional<int> startLevel;  // development: a new run starts at this level
  std::optional<float> pauseAfter;  // development: the pause screen opens after this much of a run
  // Window runs.
  int windowWidth = 1280;
  int windowHeight = 720;
  bool fullscreen = false;
  bool touch = false;                // touch controls, the mouse acting as a finger
  std::filesystem::path screenshot;  // PNG of the window after the last frame (needs --frames or --stop-on-screen)
  std::string stopOnScreen;          // with --screenshot: take it when this screen first opens, then stop
  std::string showScreen;            // development: this screen opens in the main menu's place at start
  bool demo = false;                 // the render and UI toolkit demo instead of the game
  bool autoplay = false;             // a stand-in player starts a run and plays it
  bool resume = false;               // with autoplay: the suspended run is played on
  std::string lang;                  // "zh" or "en": the language, remembered; empty keeps the stored one
  bool devSaveProbe = false;         // hidden: write every stored kind on every frame (kill soak)
  // --check-config [FILE]: check a configuration file (the shipped one when FILE is empty).
  bool checkConfig = false;
  std::filesystem::path checkConfigFile;
  // --record FILE: write the run's seed, options and every command of the player to a
  // replay file; --replay FILE: play one back (headless or in a window), exactly.
  std::filesystem::path recordFile;
  std::filesystem::path replayFile;
};

/// Parses the command line. Returns the exit status to leave with when the program
/// should stop now (--help, a bad option), or none to run.
std::optional<int> parseCommandLine(int argc, char** argv, AppOptions& options);

/// The data folder: --data-dir, else $XDG_DATA_HOME/crystal-guard, else
/// ~/.local/share/crystal-guard.
std::filesystem::path resolveDataDir(const AppOptions& options);

}  // namespace cg::app
