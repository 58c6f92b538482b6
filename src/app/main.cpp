/*
 * Runs the program from command line to exit code. It parses the options, then either checks the
 * configuration and leaves, or boots the engine and builds one of two scenes, the toolkit demo or
 * the game. In the game branch the optional helpers are attached to the engine or its scene. The
 * stop conditions are then gathered in a StopContext and runFrames() gets the loop, with finish
 * turning its result into reports, screenshot checks and the exit code. Screen names can be
 * checked only once the scene is built, which fixes much of the order.
 */
#include "app/AppOptions.h"
#include "app/Autoplay.h"
#include "app/FrameCounters.h"
#include "app/GameBoot.h"
#include "app/GameScene.h"
#include "app/HeadlessRunner.h"
#include "app/LevelRunner.h"
#include "app/PerfOverlay.h"
#include "app/ReplaySession.h"
#include "app/ResumeAtStart.h"
#include "app/SaveProbe.h"
#include "app/SaveTroubleNotice.h"
#include "app/ScreenOpen.h"
#include "app/ScreenStop.h"
#include "levels/HandlerCheckpoint.h"
#include "app/ToolkitDemo.h"
#include "config/ConfigCheck.h"
#include "config/MultiLanguage.h"
#include "core/HandlerMgr.h"
#include "core/base/HandlerCache.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Renderer.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Engine.h"
#include "ui/battle/UIPause.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

namespace {

/// What ends a run before its frame count: the window closing, the level runner being
/// done, the screenshot of the watched screen having been taken.
struct StopContext {
  // runner and screenStop may be null; input and replay may not, as runOver() uses them unchecked.
  cg::platform::Input* input;
  const cg::app::LevelRunner* runner;
  const cg::app::ScreenStop* screenStop;
  const cg::app::ReplaySession* replay;
};
// A finished level runner does not end the run while an opened screen still waits for its picture;
// a quit request or the replay's stopNow() ends it regardless.
bool runOver(void* context) {
  const auto* run = static_cast<StopContext*>(context);
  const bool pictureDue = run->screenStop && run->screenStop->waitsForPicture();
  return run->input->quitRequested() || (run->runner && run->runner->finished() && !pictureDue) ||
         (run->screenStop && run->screenStop->done()) || run->replay->stopNow();
}

/// The demo's status line: the input mode and the keys held now.
std::string inputStatus(const cg::platform::Input& input) {
  using cg::platform::Key;
  std::string line = input.isTouch() ? "触控模式 Touch mode" : "键盘模式 Keyboard mode";
  line += "  ·  ";
  const struct {
    Key key;
    const char* name;
  } keys[] = {{Key::W, "W"}, {Key::A, "A"}, {Key::S, "S"}, {Key::D, "D"}, {Key::J, "J"}, {Key::K, "K"}};
  for (const auto& k : keys) {
    // Held keys go in brackets and the others between spaces, so an entry is three characters long
    // either way.
    line += input.keyHeld(k.key) ? std::string("[") + k.name + "]" : std::string(" ") + k.name + " ";
  }
  if (!input.hasFocus()) line += "  ·  窗口失去焦点 Window not focused";
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  cg::app::AppOptions options;
  if (auto exitCode = cg::app::parseCommandLine(argc, argv, options)) return *exitCode;

  // The check needs only resource lookups, so it returns before a replay is prepared or GameBoot
  // is constructed.
  if (options.checkConfig) {
    cg::platform::Resources resources;
    resources.addRoot(options.assetsDir.empty() ? cg::app::GameBoot::builtInAssetsDir() : options.assetsDir);
    resources.addRoot(cg::app::GameBoot::generatedAssetsDir());
    const auto file = options.checkConfigFile.empty() ? resources.locate("Config/all", ".bytes")
                                                      : std::optional<std::filesystem::path>(options.checkConfigFile);
    if (!file) {
      std::cerr << "no configuration file: the resource Config/all was not built\n";
      return 2;
    }
    cg::ConfigCheckOptions check;
    check.bCheckResources = true;
    check.resourceExists = cg::resourcesLookup(resources);
    return cg::runConfigCheck(*file, check, std::cout);
  }

  // Declared before the boot: a replay's scratch data folder outlives the store in it.
  cg::app::ReplaySession replay;
  if (auto exitCode = replay.prepare(options)) return *exitCode;

  cg::app::BootSettings settings;
  settings.dataDir = cg::app::resolveDataDir(options);
  settings.assetsDir = options.assetsDir;
  settings.seed = options.seed;
  settings.headless = options.headless;
  settings.headlessFrames = false;  // a headless run is never looked at
  settings.windowWidth = options.windowWidth;
  settings.windowHeight = options.windowHeight;
  settings.fullscreen = options.fullscreen;
  settings.touch = options.touch;
  cg::app::GameBoot boot(settings);
  if (!boot.startupError().empty()) {
    cg::platform::log::error("cannot start a window run ({0}); use --headless to run without a display",
                             boot.startupError());
    return 1;
  }

  if (options.startLevel) cg::HandlerCheckpoint::setFirstLevel(*options.startLevel);
  // Declared outside the branches so that they live through the run, and after boot so that they
  // are destroyed before the engine they were given.
  std::unique_ptr<cg::app::SaveTroubleNotice> saveTrouble;
  std::unique_ptr<cg::app::SaveProbe> saveProbe;
  std::unique_ptr<cg::app::ScreenOpen> screenOpen;
  if (!options.demo) replay.beforeScene(options);
  // Kept at function level because the token of a hook added in the branch below would otherwise
  // be destroyed at the branch's end.
  cg::platform::HookList<>::Token pauseHook;
  if (options.demo) {
    cg::platform::Input& input = boot.input();
    cg::app::ToolkitDemo::build(boot.engine().scene(), [&input] { return inputStatus(input); });
  } else if (!cg::app::buildGameScene(boot.engine())) {
    return 1;  // the configuration could not be loaded; ConfigMgr has said why
  } else {
    saveTrouble = std::make_unique<cg::app::SaveTroubleNotice>(boot.engine(), cg::platform::PrefsStore::shared());
    // An empty option leaves the language alone; otherwise "zh" selects Chinese and whatever else
    // is given selects English.
    if (!options.lang.empty()) {
      cg::MultiLanguage::setCurrLanguageIndex(options.lang == "zh" ? cg::MultiLanguage::c_chinese
                                                                   : cg::MultiLanguage::c_english);
    }
    // Asked after the scene is built; a missing HandlerMgr counts as having no suspended run.
    if (options.resume && !(cg::HandlerMgr::Instance() && cg::HandlerMgr::Instance()->hasOldBattle())) {
      std::fprintf(stderr, "--resume: there is no suspended run in the store to play on\n");
      return 2;
    }
    if (!replay.attach(boot.engine())) return 2;
    if (options.autoplay) {
      // Autoplay takes the resume flag itself; ResumeAtStart is added only without it, so the run
      // is not resumed from two places.
      cg::app::Autoplay::install(boot.engine().scene())->setResume(options.resume);
    } else if (options.resume) {
      cg::app::ResumeAtStart::install(boot.engine().scene());
    }
    if (!options.showScreen.empty()) {
      screenOpen = std::make_unique<cg::app::ScreenOpen>(boot.engine(), options.showScreen);
      if (!screenOpen->screenExists()) {
        std::fprintf(stderr, "--show-screen: the game has no screen named \"%s\"\n", options.showScreen.c_str());
        return 2;
      }
    }
    replay.installStandIn(boot.engine().scene());
    if (options.devSaveProbe) saveProbe = std::make_unique<cg::app::SaveProbe>(boot.engine());
    if (options.pauseAfter) {
      // The lambda keeps its own done flag between frames, hence mutable. The flag takes
      // requestPause()'s result, so after a false one the request is made again next frame, and
      // after a true one no more. With after = 30, the first try comes in the first frame where a
      // run exists and BattleTime() is 30 or more.
      pauseHook = boot.engine().afterRoutinesHooks().add([after = *options.pauseAfter, done = false]() mutable {
        const cg::HandlerCache* run = cg::HandlerCache::Instance();
        if (!done && run && run->BattleTime() >= after) done = cg::UIPause::requestPause();
      });
    }
  }
  std::unique_ptr<cg::app::ScreenStop> screenStop;
  if (!options.stopOnScreen.empty()) {
    screenStop = std::make_unique<cg::app::ScreenStop>(boot.engine(), boot.renderer(), options.stopOnScreen,
                                                       options.screenshot);
    if (!screenStop->screenExists()) {
      cg::platform::log::error("--stop-on-screen: the game has no screen named \"{0}\"", options.stopOnScreen);
      return 2;
    }
  } else if (!options.screenshot.empty()) {
    // With no screen to wait for, the picture is due at the run's given frame count, so frames
    // must hold a value whenever a screenshot is asked for without --stop-on-screen.
    boot.renderer().requestScreenshot(options.screenshot, *options.frames);
  }

  // The level runner plays levels itself, or, when the stand-in player plays, only
  // watches and reports each level the screens and buttons start.
  std::unique_ptr<cg::app::LevelRunner> levelRunner;
  // A replay takes its runner settings from the session and ignores the levels and autoplay
  // options here; without such settings there is no runner.
  if (replay.replaying()) {
    if (const auto replayed = replay.replayedRunner()) {
      levelRunner = std::make_unique<cg::app::LevelRunner>(boot.engine(), *replayed);
    }
  } else if ((options.levels || (options.autoplay && !options.reportFile.empty())) && !options.demo) {
    cg::app::LevelRunSettings levelSettings;
    levelSettings.levels = options.levels;
    levelSettings.killMobsAfter = options.debugKillMobsAfter;
    levelSettings.bStartsRun = !options.autoplay;
    levelRunner = std::make_unique<cg::app::LevelRunner>(boot.engine(), levelSettings);
  }
  const cg::app::FrameCounters counters(boot.engine(), boot.renderer());
  const cg::app::PerfOverlay perfOverlay(boot.engine(), boot.renderer(), boot.input());  // F3
  // Filled in last because it takes plain pointers: levelRunner and screenStop must not be
  // replaced after this.
  StopContext stop{&boot.input(), levelRunner.get(), screenStop.get(), &replay};
  // What follows the last frame; in a browser it runs from the page's last frame.
  auto finish = [&](const cg::app::RunResult& result) -> int {
    cg::platform::log::info("run ended after {0} frames ({1}), game time {2:.2f} s", result.frames, result.exitReason,
                            result.gameTime);
    // A non-zero status from the replay wins over everything below, and no report is written then.
    if (const int replayStatus = replay.finish(result.frames, result.exitReason, boot.input().quitRequested())) {
      return replayStatus;
    }
    if (!options.reportFile.empty()) {
      const nlohmann::json perFrame = counters.toJson();
      const bool written = levelRunner ? levelRunner->writeReport(options.reportFile.string(), perFrame)
                                       : cg::app::writeReport(options.reportFile.string(), result, perFrame);
      if (!written) return 1;
    }
    // Looked at after the report is written, so a failed level run still leaves its report.
    if (levelRunner && !levelRunner->failure().empty()) return 1;
    if (!options.screenshot.empty()) {
      const auto written = boot.renderer().screenshotResult();
      // Either there is no result, as when the run ended before the picture's frame, or the result
      // is false.
      if (!written || !*written) {
        if (screenStop && !screenStop->screenOpened()) {
          cg::platform::log::error("the screen \"{0}\" never opened", options.stopOnScreen);
        }
        cg::platform::log::error("the screenshot {0} was not written", options.screenshot.string());
        return 1;
      }
      cg::platform::log::info("screenshot written to {0}", options.screenshot.string());
    }
    return 0;
  };
  // The last callback lets the replay session choose the frame's delta: it gets the frame number
  // and the measured time, and returns the value for the loop.
  return cg::app::runFrames(boot.engine(), options, runOver, &stop, finish,
                            [&replay](std::uint64_t frame, float measured) { return replay.frameDelta(frame, measured); });
}
