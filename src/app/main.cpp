#include "app/AppOptions.h"
#include "app/GameBoot.h"
#include "app/HeadlessRunner.h"
#include "platform/log/Log.h"

int main(int argc, char** argv) {
  cg::app::AppOptions options;
  if (auto exitCode = cg::app::parseCommandLine(argc, argv, options)) return *exitCode;

  cg::app::BootSettings settings;
  settings.dataDir = cg::app::resolveDataDir(options);
  settings.assetsDir = options.assetsDir;
  settings.seed = options.seed;
  settings.headless = options.headless;
  cg::app::GameBoot boot(settings);

  const cg::app::RunResult result = cg::app::runFrames(boot.engine(), options);
  cg::platform::log::info("run ended after {0} frames ({1}), game time {2:.2f} s", result.frames, result.exitReason,
                          result.gameTime);
  if (!options.reportFile.empty() && !cg::app::writeReport(options.reportFile.string(), result)) return 1;
  return 0;
}
