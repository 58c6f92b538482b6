#include "app/AppOptions.h"
#include "app/Autoplay.h"
#include "app/GameBoot.h"
#include "app/HeadlessRunner.h"
#include "config/ConfigCheck.h"
#include "core/GameScene.h"
#include "levels/LevelRunner.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/render/Renderer.h"
#include "platform/resources/Resources.h"
#include "platform/ui/ToolkitDemo.h"

#include <iostream>
#include <memory>
#include <string>

namespace {

bool quitRequested(void* input) { return static_cast<cg::platform::Input*>(input)->quitRequested(); }

struct LevelRunContext {
  cg::platform::Input* input;
  const cg::LevelRunner* runner;
};
bool levelRunOver(void* context) {
  const auto* run = static_cast<LevelRunContext*>(context);
  return run->runner->finished() || run->input->quitRequested();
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
    line += input.keyHeld(k.key) ? std::string("[") + k.name + "]" : std::string(" ") + k.name + " ";
  }
  if (!input.hasFocus()) line += "  ·  窗口失去焦点 Window not focused";
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  cg::app::AppOptions options;
  if (auto exitCode = cg::app::parseCommandLine(argc, argv, options)) return *exitCode;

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

  cg::app::BootSettings settings;
  settings.dataDir = cg::app::resolveDataDir(options);
  settings.assetsDir = options.assetsDir;
  settings.seed = options.seed;
  settings.headless = options.headless;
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

  if (options.demo) {
    cg::platform::Input& input = boot.input();
    cg::platform::ToolkitDemo::build(boot.engine().scene(), [&input] { return inputStatus(input); });
  } else if (!cg::buildGameScene(boot.engine())) {
    return 1;  // the configuration could not be loaded; ConfigMgr has said why
  } else if (options.autoplay) {
    cg::app::Autoplay::install(boot.engine().scene());
  }
  if (!options.screenshot.empty()) boot.renderer().requestScreenshot(options.screenshot, *options.frames);

  std::unique_ptr<cg::LevelRunner> levelRunner;
  if (options.levels && !options.demo) {
    cg::LevelRunSettings levelSettings{*options.levels, options.debugKillMobsAfter};
    levelSettings.bStartsRun = !options.autoplay;  // the stand-in player presses start itself
    levelRunner = std::make_unique<cg::LevelRunner>(boot.engine(), levelSettings);
  }
  LevelRunContext levelRun{&boot.input(), levelRunner.get()};
  // What follows the last frame; in a browser it runs from the page's last frame.
  auto finish = [&](const cg::app::RunResult& result) -> int {
    cg::platform::log::info("run ended after {0} frames ({1}), game time {2:.2f} s", result.frames, result.exitReason,
                            result.gameTime);
    if (!options.reportFile.empty()) {
      const bool written = levelRunner ? levelRunner->writeReport(options.reportFile.string())
                                       : cg::app::writeReport(options.reportFile.string(), result);
      if (!written) return 1;
    }
    if (levelRunner && !levelRunner->failure().empty()) return 1;
    if (!options.screenshot.empty()) {
      const auto written = boot.renderer().screenshotResult();
      if (!written || !*written) {
        cg::platform::log::error("the screenshot {0} was not written", options.screenshot.string());
        return 1;
      }
      cg::platform::log::info("screenshot written to {0}", options.screenshot.string());
    }
    return 0;
  };
  return levelRunner ? cg::app::runFrames(boot.engine(), options, levelRunOver, &levelRun, finish)
                     : cg::app::runFrames(boot.engine(), options, quitRequested, &boot.input(), finish);
}
