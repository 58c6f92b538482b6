#include "app/AppOptions.h"

#include <CLI/CLI.hpp>

#include <cstdlib>

namespace cg::app {

std::optional<int> parseCommandLine(int argc, char** argv, AppOptions& options) {
  CLI::App cli{"Crystal Guard: defend the crystal against thirty levels of mobs."};
  cli.add_flag("--headless", options.headless, "Run without a window or audio device, on a fixed time step");
  cli.add_option("--frames", options.frames, "Stop after this many frames")->check(CLI::PositiveNumber);
  cli.add_option("--fixed-dt", options.fixedDt, "Frame delta of headless runs, in seconds")
      ->check(CLI::Range(0.0001f, 1.0f));
  cli.add_option("--seed", options.seed, "Seed of the random generator");
  cli.add_option("--data-dir", options.dataDir, "Folder for saved progress");
  cli.add_option("--assets", options.assetsDir, "Asset folder to use instead of the built-in one");
  cli.add_option("--report", options.reportFile, "Write a JSON report of the run to this file");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e);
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
