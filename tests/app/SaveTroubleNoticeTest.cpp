/*
 * Drives the shared preference store into and out of a full disk and checks how often the player
 * is told that progress cannot be saved. The fixture replaces the store's clock with its own, so a
 * retry falls due when the test says so. The notice is counted per stretch of trouble, not per
 * frame or per failed write.
 */
#include "GameFixture.h"
#include "app/SaveTroubleNotice.h"
#include "config/LocalisedKeys.h"
#include "config/MultiLanguage.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/TextLabel.h"
#include "ui/UITextTip.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace cg::test {
namespace {

using platform::PrefsStore;

class SaveTroubleNoticeTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    buildScene();
    step();
    prefs().setClockForTests([this] { return m_now; });
    m_notice = std::make_unique<app::SaveTroubleNotice>(engine(), prefs());
  }
  void TearDown() override {
    // The store outlives the fixture, so its settings are put back here; the clock callback
    // captures this object and must not remain.
    m_notice.reset();
    prefs().setDiskFullForTests(false);
    prefs().setClockForTests({});
    GameFixture::TearDown();
  }
  PrefsStore& prefs() { return PrefsStore::shared(); }
  bool tipSays(std::string_view key) {
    UITextTip* tip = UITextTip::Instance();
    return tip && tip->gameObject().activeSelf() && tip->m_text->text() == MultiLanguage::LC(key);
  }

  std::chrono::steady_clock::time_point m_now{};
  std::unique_ptr<app::SaveTroubleNotice> m_notice;
};

TEST_F(SaveTroubleNoticeTest, TheTipShowsOnceWhenSavingStopsAndAgainOnlyAfterItWorkedInBetween) {
  EXPECT_NE(MultiLanguage::LC(LocalisedKey::ProgressCannotBeSaved), LocalisedKey::ProgressCannotBeSaved)
      << "the key has a text";
  prefs().setDiskFullForTests(true);
  prefs().setString("battle_cache", std::string(64 * 1024, 'r'));
  step();
  EXPECT_EQ(prefs().state(), PrefsStore::State::CANNOT_SAVE);
  EXPECT_TRUE(tipSays(LocalisedKey::ProgressCannotBeSaved));
  step(300);
  EXPECT_EQ(m_notice->shown(), 1);

  prefs().setDiskFullForTests(false);
  // The clock stands still during steps, so moving it by the longest retry wait makes the next
  // attempt due whatever wait was in force.
  m_now += PrefsStore::c_longestRetry;
  step();
  EXPECT_EQ(prefs().state(), PrefsStore::State::SAVING);
  prefs().setDiskFullForTests(true);
  prefs().setString("battle_cache", std::string(256 * 1024, 's'));
  step();
  EXPECT_EQ(m_notice->shown(), 2);
}

}  // namespace
}  // namespace cg::test
