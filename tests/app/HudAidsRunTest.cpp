#include "LevelFixture.h"
#include "app/Autoplay.h"
#include "app/LevelRunner.h"
#include "platform/scene/SceneObject.h"
#include "ui/UIMgr.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace cg::test {
namespace {

using app::LevelRunner;
using app::LevelRunSettings;

class HudAidsRunTest : public LevelFixture {
 protected:
  /// A stand-in player's run of two levels, as its report tells it (without the
  /// frame figures, which are measurements, not the run).
  nlohmann::json playTwoLevels(const char* name) {
    app::Autoplay::install(scene());
    LevelRunSettings settings;
    settings.levels = 2;
    settings.killMobsAfter = 0.3f;
    settings.bStartsRun = false;
    LevelRunner runner(engine(), settings);
    for (int i = 0; i < 400 * 60 && !runner.finished(); ++i) step();
    EXPECT_TRUE(runner.finished());
    EXPECT_TRUE(runner.failure().empty()) << runner.failure();
    const auto file = dataDir() / name;
    EXPECT_TRUE(runner.writeReport(file.string(), nlohmann::json::object()));
    std::ifstream in(file);
    nlohmann::json report = nlohmann::json::parse(in);
    report.erase("perFrame");
    report.erase("realTime");
    return report;
  }
};

TEST_F(HudAidsRunTest, ThePreviewAndTheHintsLeaveARunAsItWas) {
  // First: the preview panel live and every first-run hint still to come (they all show).
  const nlohmann::json withAids = playTwoLevels("with.json");
  // Then the same seed again on the same store: every hint already seen, no preview panel.
  restartGame();
  step();
  UIMgr::Instance()->findUIObject(UIMgr::UI_NAME_BATTLE)->find("LevelPreview")->setActive(false);
  const nlohmann::json without = playTwoLevels("without.json");
  ASSERT_EQ(withAids["levels"].size(), 2u);
  EXPECT_EQ(withAids, without);
}

}  // namespace
}  // namespace cg::test
