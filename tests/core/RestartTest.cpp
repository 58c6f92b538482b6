// A process that is killed right after a frame keeps everything that frame saved: the
// preference store commits at the end of every frame, after the key-value cache wrote
// its changes.

#include "EngineFixture.h"
#include "GameFixture.h"
#include "app/GameBoot.h"
#include "app/GameScene.h"
#include "config/MultiLanguage.h"
#include "persist/CacheData.h"
#include "persist/HandlerItem.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace cg::test {
namespace {

app::BootSettings settingsFor(const std::filesystem::path& dataDir) {
  app::BootSettings settings;
  settings.dataDir = dataDir;
  settings.seed = 1;
  settings.quietConsole = true;
  return settings;
}

/// Runs in the child: plays one frame of progress, then dies without any shutdown.
[[noreturn]] void childWritesProgressAndIsKilled(const std::filesystem::path& dataDir) {
  app::GameBoot boot(settingsFor(dataDir));
  if (!app::buildGameScene(boot.engine())) _exit(2);
  boot.engine().runFrame(1.0f / 60.0f);
  CacheData::Instance()->setInt32("gun_2_level", 3);
  CacheData::Instance()->setBool("gun_unlock2", true);
  HandlerItem::Instance()->addItem(11, 250);
  MultiLanguage::setCurrLanguageIndex(MultiLanguage::c_english);
  boot.engine().runFrame(1.0f / 60.0f);
  raise(SIGKILL);
  _exit(3);  // not reached
}

TEST(Restart, ProgressSavedInAFrameSurvivesAKillRightAfterIt) {
  TempDir dataDir;
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) childWritesProgressAndIsKilled(dataDir.path());
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child exited with " << WEXITSTATUS(status);
  ASSERT_EQ(WTERMSIG(status), SIGKILL);

  app::GameBoot boot(settingsFor(dataDir.path()));
  ASSERT_TRUE(app::buildGameScene(boot.engine()));
  EXPECT_EQ(CacheData::Instance()->getInt32("gun_2_level", 1), 3);
  EXPECT_TRUE(CacheData::Instance()->getBool("gun_unlock2", false));
  EXPECT_EQ(HandlerItem::Instance()->getItemCount(11), 250);
  EXPECT_EQ(MultiLanguage::CurrLanguageIndex(), MultiLanguage::c_english);
  MultiLanguage::setCurrLanguageIndex(MultiLanguage::c_chinese);  // later tests start in the default language
}

}  // namespace
}  // namespace cg::test
