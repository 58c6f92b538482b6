/*
 * Turns the command line into an AppOptions and picks the data folder from it. The options are
 * bound to the struct's fields, so the parse itself fills them, after each option's validator has
 * passed the text. Rules between options are declared with excludes and needs where CLI11 can
 * express them, and tested by hand after the parse where it cannot. An empty result means run; a
 * number is the status to exit with.
 */
#include "app/AppOptions.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace cg::app {

namespace {

// CLI11's own range checks let NaN through (every comparison with it is false) and print
// their bounds with all the digits of a double; these say what is wanted in words.

/// A number from `min` to `max`; NaN and infinities are refused.
CLI::Validator finiteIn(double min, double max, const std::string& what) {
  // CLI11 takes an empty string from a validator as a pass and other text as the error message.
  // The bounds are captured by value because the validator is used after this function has
  // returned.
  return CLI::Validator(
      [min, max, what](std::string& value) -> std::string {
        char* end = nullptr;
        const double number = std::strtod(value.c_str(), &end);
        // strtod stops at the first character it cannot read, so "0.5s" leaves end on the "s" and
        // is refused. Empty text would leave end on the terminator and pass as 0, hence its own
        // test. NaN is neither below min nor above max, so isfinite has to catch it.
        if (value.empty() || *end != '\0' || !std::isfinite(number) || number < min || number > max) {
          return "expected " + what + ", not \"" + value + "\"";
        }
        return {};
      },
      what);
}

/// A whole number of at least 1.
CLI::Validator wholeAbove0(const std::string& what) {
  return CLI::Validator(
      [what](std::string& value) -> std::string {
        std::uint64_t number = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
        // from_chars takes no leading space and, for an unsigned type, no minus sign, so "-1"
        // fails instead of wrapping to a huge count. A number too big for 64 bits sets ec, and
        // "10x" is refused because end stops before the text does.
        if (value.empty() || ec != std::errc() || end != value.data() + value.size() || number < 1) {
          return "expected " + what + ", not \"" + value + "\"";
        }
        return {};
      },
      what);
}

/// A folder: an existing one when `mustExist`, else one that may still be made.
CLI::Validator folder(bool mustExist) {
  return CLI::Validator(
      [mustExist](std::string& value) -> std::string {
        if (value.empty()) return "expected a folder, not an empty name";
        std::error_code ec;
        // With an error code the query does not throw; a filesystem exception would get past the
        // ParseError handler around the parse.
        const auto status = std::filesystem::status(value, ec);
        if (std::filesystem::exists(status)) {
          return std::filesystem::is_directory(status) ? std::string() : value + " is a file, not a folder";
        }
        return mustExist ? "the folder " + value + " does not exist" : std::string();
      },
      "FOLDER");
}

}  // namespace

std::optional<int> parseCommandLine(int argc, char** argv, AppOptions& options) {
  CLI::App cli{"Crystal Guard: defend the crystal against thirty levels of mobs."};
  auto* headless =
      cli.add_flag("--headless", options.headless, "Run without a window or audio device, on a fixed time step");
  auto* frames = cli.add_option("--frames", options.frames, "Stop after this many frames")
                     ->check(wholeAbove0("a whole number of frames, 1 or more"));
  cli.add_option("--fixed-dt", options.fixedDt, "Frame delta of headless runs, in seconds")
      ->check(finiteIn(0.0001, 1.0, "seconds from 0.0001 to 1"));
  cli.add_option("--seed", options.seed, "Seed of the random generator");
  cli.add_option("--data-dir", options.dataDir, "Folder for saved progress (made when missing)")->check(folder(false));
  cli.add_option("--assets", options.assetsDir, "Asset folder to use instead of the built-in one")->check(folder(true));
  cli.add_option("--report", options.reportFile, "Write a JSON report of the run to this file");
  cli.add_option("--levels", options.levels, "Play levels 1..N in turn, each started as the next-level button does")
      ->check(CLI::Range(1, 30));
  cli.add_option("--start-level", options.startLevel,
                 "Development: a new run starts at this level instead of 1 (to look at later levels)")
      ->check(CLI::Range(1, 30));
  cli.add_option("--pause-after", options.pauseAfter,
                 "Development: open the pause screen once a run has played this many game seconds")
      ->check(finiteIn(0.0, 3600.0, "game seconds from 0 to 3600"));
  cli.add_option("--debug-kill-mobs-after", options.debugKillMobsAfter,
                 "With --levels: kill every mob this many game seconds after it appears")
      ->check(finiteIn(0.0, 3600.0, "game seconds from 0 to 3600"));
  // One option fills two fields, so its text is held here and split once the parse has succeeded.
  std::string window;
  cli.add_option("--window", window, "Window size in pixels, WxH (default 1280x720)")
      ->check([](const std::string& value) -> std::string {
        int w = 0, h = 0;
        char x = 0, rest = 0;
        // The fourth conversion is there to fail: "1280x720" converts three items, "1280x720p"
        // four and "1280" one, and three alone is accepted. %c does not skip spaces, so "1280
        // x720" is refused as well.
        if (std::sscanf(value.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X') || w < 64 ||
            h < 64 || w > 16384 || h > 16384) {
          return "expected WxH with each side from 64 to 16384, such as 1280x720";
        }
        return {};
      });
  cli.add_flag("--fullscreen", options.fullscreen, "Start in fullscreen (F11 toggles)");
  cli.add_flag("--touch", options.touch, "Touch controls: the mouse acts as a finger");
  auto* screenshot =
      cli.add_option("--screenshot", options.screenshot, "Write a PNG of the window after the last frame")
          ->excludes(headless);
  auto* stopOnScreen = cli.add_option("--stop-on-screen", options.stopOnScreen,
                                      "With --screenshot: take it when the named screen (or \"Screen/Path\", a panel "
                                      "of it) first shows, then stop")
                           ->needs(screenshot);
  cli.add_option("--show-screen", options.showScreen,
                 "Development: open the named screen in the main menu's place at start (with --stop-on-screen, "
                 "a picture of a screen the menu opens, such as UICodex)");
  cli.add_flag("--autoplay", options.autoplay, "Let a stand-in player start a run and play it");
  cli.add_flag("--resume", options.resume,
               "Start the suspended run as the main menu's last-battle button does (refused when there is none); "
               "with --autoplay the stand-in plays it on");
  cli.add_option("--lang", options.lang, "Language of the game, zh or en (remembered, as the settings do)")
      ->check(CLI::IsMember({"zh", "en"}));
  cli.add_flag("--demo", options.demo, "Show the render and UI toolkit demo");
  // A developer's tool, kept out of --help (an empty group hides an option).
  cli.add_flag("--dev-save-probe", options.devSaveProbe, "Write every stored kind on every frame")->group("");
  auto* record = cli.add_option("--record", options.recordFile,
                                "Write a replay of the run to this file (the seed and every command given)");
  auto* replay = cli.add_option("--replay", options.replayFile,
                                "Play a replay file back exactly; the run's options come from the file")
                     ->check(CLI::ExistingFile);
  replay->excludes(record);
  // These options must be added before this loop, since get_option throws for a name it does not
  // know. Options left out of the list, such as --headless, can still be combined with --replay.
  for (const char* fromTheFile :
       {"--autoplay", "--seed", "--levels", "--start-level", "--debug-kill-mobs-after", "--touch", "--frames",
        "--fixed-dt", "--resume", "--demo", "--pause-after"}) {
    replay->excludes(cli.get_option(fromTheFile));
  }
  record->excludes(cli.get_option("--demo"));
  // The picture option's pause is not the player's, so a run it pauses cannot be replayed.
  record->excludes(cli.get_option("--pause-after"));
  // The file name is optional, so a bare --check-config leaves the path empty, just as leaving the
  // option out does. The count read after the parse tells the two apart.
  auto* checkConfig =
      cli.add_option("--check-config", options.checkConfigFile,
                     "Check a configuration file (default: the shipped one), print every problem and exit")
          ->expected(0, 1);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help arrives here too, as a ParseError with status 0; exit prints the help or the error
    // text and returns the status.
    return cli.exit(e);
  }
  options.checkConfig = checkConfig->count() > 0;
  // needs() would demand every option it is given, while here either of two will do, so the rule
  // is tested by hand.
  if (screenshot->count() > 0 && frames->count() == 0 && stopOnScreen->count() == 0) {
    std::fprintf(stderr, "--screenshot needs --frames or --stop-on-screen: it says when to take the picture\n");
    return 2;
  }
  if (options.resume && options.levels && !options.autoplay) {
    std::fprintf(stderr, "--resume with --levels needs --autoplay: the level runner alone starts runs of its own\n");
    return 2;
  }
  if (!window.empty()) {
    char x = 0;
    // The option's check has already accepted this text, so both sides are read and in range.
    // Without --window the struct's default size stays.
    std::sscanf(window.c_str(), "%d%c%d", &options.windowWidth, &x, &options.windowHeight);
  }
  return std::nullopt;
}

std::filesystem::path resolveDataDir(const AppOptions& options) {
  if (!options.dataDir.empty()) return options.dataDir;
  // A variable that is set but empty counts as unset and the next choice is tried.
  // XDG_DATA_HOME=/data gives /data/crystal-guard. The path is only worked out here, not created.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    return std::filesystem::path(xdg) / "crystal-guard";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / "crystal-guard";
  }
  return std::filesystem::current_path() / "crystal-guard-data";
}

}  // namespace cg::app
