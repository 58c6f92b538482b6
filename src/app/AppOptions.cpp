#include "app/AppOptions.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace cg::app {

std::optional<int> parseCommandLine(int argc, char** argv, AppOptions& options) {
  CLI::App cli{"Crystal Guard: defend the crystal against thirty levels of mobs."};
  auto* headless =
      cli.add_flag("--headless", options.headless, "Run without a window or audio device, on a fixed time step");
  auto* frames = cli.add_option("--frames", options.frames, "Stop after this many frames")->check(CLI::PositiveNumber);
  cli.add_option("--fixed-dt", options.fixedDt, "Frame delta of headless runs, in seconds")
      ->check(CLI::Range(0.0001f, 1.0f));
  cli.add_option("--seed", options.seed, "Seed of the random generator");
  cli.add_option("--data-dir", options.dataDir, "Folder for saved progress");
  cli.add_option("--assets", options.assetsDir, "Asset folder to use instead of the built-in one");
  cli.add_option("--report", options.reportFile, "Write a JSON report of the run to this file");
  cli.add_option("--levels", options.levels, "Play levels 1..N in turn, each started as the next-level button does")
      ->check(CLI::Range(1, 30));
  cli.add_option("--start-level", options.startLevel,
                 "Development: a new run starts at this level instead of 1 (to look at later levels)")
      ->check(CLI::Range(1, 30));
  cli.add_option("--debug-kill-mobs-after", options.debugKillMobsAfter,
                 "With --levels: kill every mob this many game seconds after it appears")
      ->check(CLI::Range(0.0f, 3600.0f));
  std::string window;
  cli.add_option("--window", window, "Window size in pixels, WxH (default 1280x720)")
      ->check([](const std::string& value) -> std::string {
        int w = 0, h = 0;
        char x = 0, rest = 0;
        if (std::sscanf(value.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X') || w < 64 ||
            h < 64 || w > 16384 || h > 16384) {
          return "expected WxH with each side from 64 to 16384, such as 1280x720";
        }
        return {};
      });
  cli.add_flag("--fullscreen", options.fullscreen, "Start in fullscreen (F11 toggles)");
  cli.add_flag("--touch", options.touch, "Touch controls: the mouse acts as a finger");
  cli.add_option("--screenshot", options.screenshot, "Write a PNG of the window after the last frame")
      ->needs(frames)
      ->excludes(headless);
  cli.add_flag("--autoplay", options.autoplay, "Let a stand-in player start a run and play it");
  cli.add_flag("--demo", options.demo, "Show the render and UI toolkit demo");
  auto* checkConfig =
      cli.add_option("--check-config", options.checkConfigFile,
                     "Check a configuration file (default: the shipped one), print every problem and exit")
          ->expected(0, 1);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e);
  }
  options.checkConfig = checkConfig->count() > 0;
  if (!window.empty()) {
    char x = 0;
    std::sscanf(window.c_str(), "%d%c%d", &options.windowWidth, &x, &options.windowHeight);
  }
  return std::nullopt;
}

std::filesystem::path resolveDataDir(const AppOptions& options) {
  if (!options.dataDir.empty()) return options.dataDir;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    return std::filesystem::path(xdg) / "crystal-guard";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / "crystal-guard";
  }
  return std::filesystem::current_path() / "crystal-guard-data";
}

}  // namespace cg::app
