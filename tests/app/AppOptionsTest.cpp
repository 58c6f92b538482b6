/*
 * Runs the game's command-line parser in-process on made-up argument lists and checks its three
 * outcomes: a refusal with a non-zero status and a short message, an acceptance with no status and
 * the options filled in, and a help text with status 0. The tests go through parse, which builds
 * argv, captures both output streams around the call and hands back status and text together.
 * Paths come from a temporary folder, so the tests decide what exists and what is a file.
 */
#include "EngineFixture.h"
#include "app/AppOptions.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace cg::test {
namespace {

/// Parses `args` as the command line; returns the exit status (none: run) and what was printed.
std::pair<std::optional<int>, std::string> parse(std::vector<std::string> args, app::AppOptions& options) {
  // The program's name takes the place of argv[0]. It goes in before the pointers are taken,
  // because the insert moves the strings and earlier pointers would no longer match their
  // arguments.
  args.insert(args.begin(), "crystal-guard");
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  const auto status = app::parseCommandLine(static_cast<int>(argv.size()), argv.data(), options);
  // Both captures end here: gtest allows one open capture per stream, and a test calls this
  // function several times.
  std::string printed = testing::internal::GetCapturedStdout();
  printed += testing::internal::GetCapturedStderr();
  return {status, printed};
}

TEST(AppOptions, RefusesEachBadValueWithOneClearLine) {
  TempDir dir;
  const std::string file = (dir.path() / "a-file").string();
  // The temporary stream closes at the end of this statement, so the file is on disk before the
  // path checks run.
  std::ofstream(file) << "x";
  const struct {
    std::vector<std::string> args;
    std::string said;
  } cases[] = {
      {{"--fixed-dt", "nan"}, "expected seconds from 0.0001 to 1, not \"nan\""},
      {{"--fixed-dt", "inf"}, "expected seconds"},
      {{"--fixed-dt", "0"}, "expected seconds"},
      {{"--debug-kill-mobs-after", "nan"}, "expected game seconds from 0 to 3600"},
      {{"--debug-kill-mobs-after", "-1"}, "expected game seconds"},
      {{"--data-dir", ""}, "expected a folder, not an empty name"},
      {{"--data-dir", file}, file + " is a file, not a folder"},
      {{"--assets", "/nonexistent-assets"}, "the folder /nonexistent-assets does not exist"},
      {{"--assets", file}, "is a file, not a folder"},
      {{"--frames", "-1"}, "expected a whole number of frames, 1 or more, not \"-1\""},
      {{"--frames", "0"}, "expected a whole number of frames"},
      {{"--frames", "1.5"}, "expected a whole number of frames"},
      {{"--lang", "fr"}, "fr"},
      {{"--resume", "--levels", "2"}, "--levels needs --autoplay"},
      // A replay takes the run's options from its file.
      {{"--replay", file, "--seed", "3"}, "--seed"},
      {{"--replay", file, "--pause-after", "2"}, "--pause-after"},
      {{"--record", file, "--pause-after", "2"}, "--pause-after"},
      {{"--replay", file, "--autoplay"}, "--autoplay"},
      {{"--replay", file, "--record", file}, "--record"},
      {{"--replay", "/nonexistent.replay"}, "/nonexistent.replay"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.front() + " " + c.args.back());
    app::AppOptions options;
    const auto [status, printed] = parse(c.args, options);
    // Stops the test when there is no status, since the next line dereferences it.
    ASSERT_TRUE(status.has_value());
    EXPECT_NE(*status, 0);
    EXPECT_NE(printed.find(c.said), std::string::npos) << printed;
    EXPECT_LT(printed.size(), 200u) << "one line, not a wall of digits";
  }
}

TEST(AppOptions, AcceptsGoodValuesAndANewDataFolder) {
  TempDir dir;
  app::AppOptions options;
  // Neither "new" nor "new/data" exists yet: a missing data folder is accepted, while a missing
  // assets folder is refused in the test above.
  const auto [status, printed] = parse({"--headless", "--frames", "10", "--fixed-dt", "0.02", "--data-dir",
                                        (dir.path() / "new" / "data").string(), "--assets", dir.path().string(),
                                        "--debug-kill-mobs-after", "2"},
                                       options);
  EXPECT_FALSE(status.has_value()) << printed;
  EXPECT_EQ(options.frames, 10u);
  // 0.02 has no exact float form and is compared with a tolerance; the 2 below has one and is
  // compared exactly.
  EXPECT_FLOAT_EQ(options.fixedDt, 0.02f);
  EXPECT_EQ(options.debugKillMobsAfter, 2.0f);
  EXPECT_EQ(options.assetsDir, dir.path());

  app::AppOptions more;
  const auto [moreStatus, morePrinted] = parse({"--lang", "en", "--autoplay", "--resume"}, more);
  EXPECT_FALSE(moreStatus.has_value()) << morePrinted;
  EXPECT_EQ(more.lang, "en");
  EXPECT_TRUE(more.resume);

  // On its own it starts the suspended run; --help says so.
  app::AppOptions alone;
  const auto [aloneStatus, alonePrinted] = parse({"--headless", "--resume"}, alone);
  EXPECT_FALSE(aloneStatus.has_value()) << alonePrinted;
  EXPECT_TRUE(alone.resume);
  app::AppOptions help;
  const auto [helpStatus, helpPrinted] = parse({"--help"}, help);
  // Help ends the program with success, so the status is 0 and not absent as it is for a run.
  EXPECT_EQ(helpStatus, 0);
  EXPECT_NE(helpPrinted.find("--resume"), std::string::npos);
  EXPECT_NE(helpPrinted.find("last-battle button"), std::string::npos) << helpPrinted;
}

}  // namespace
}  // namespace cg::test
