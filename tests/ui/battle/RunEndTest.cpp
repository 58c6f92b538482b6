#include "PlayerFixture.h"
#include "actors/CrystalBev.h"
#include "actors/HitValues.h"
#include "actors/PlayerBev.h"
#include "config/ItemConfig.h"
#include "config/LocalisedKeys.h"
#include "config/MultiLanguage.h"
#include "core/HandlerMgr.h"
#include "core/base/HandlerCache.h"
#include "levels/HandlerCheckpoint.h"
#include "persist/HandlerItem.h"
#include "platform/ads/AdServices.h"
#include "platform/ads/StandInAdService.h"
#include "platform/log/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "ui/UIMgr.h"
#include "ui/UITextTip.h"
#include "ui/battle/GoogleAD.h"
#include "ui/battle/UIDeadSettlement.h"
#include "ui/battle/UIRevive.h"
#include "ui/battle/UIVictorySettlement.h"
#include "ui/battle/VideoADPlay.h"

#include <gtest/gtest.h>

namespace cg::test {
namespace {

using platform::AdViewResult;
using platform::StandInAdService;

// Looks the screens and services up afresh at each call, so no reference is kept in the fixture
// from one run to the next.
class RunEndTest : public PlayerFixture {
 protected:
  // The language index is set through a static function and could outlast a test that switched to
  // English, so Chinese is put back before the base fixture tears down.
  void TearDown() override {
    MultiLanguage::setCurrLanguageIndex(MultiLanguage::c_chinese);
    PlayerFixture::TearDown();
  }
  UIMgr& ui() const { return *UIMgr::Instance(); }
  // A hidden screen is still found and answers false. The result is used unchecked, so the name
  // must belong to a screen UIMgr already has.
  bool shown(std::string_view name) const { return ui().findUIObject(name)->activeSelf(); }
  UIRevive& revive() const { return *dynamic_cast<UIRevive*>(ui().findUI(UIMgr::UI_NAME_REVIVE)); }
  UIDeadSettlement& dead() const { return *dynamic_cast<UIDeadSettlement*>(ui().findUI(UIMgr::UI_NAME_DEAD_SETTLEMENT)); }
  static int crystals() { return HandlerItem::Instance()->getItemCount(ItemConfig::c_itemCrystal); }
  // Adds to the balance instead of setting it: 499 and then 600 make 1099.
  static void giveCrystals(int n) { HandlerItem::Instance()->addItem(ItemConfig::c_itemCrystal, n); }
  static StandInAdService& standIn(std::string_view provider) {
    return *platform::AdServices::shared().findStandIn(provider);
  }
  // Reads the label itself, without asking whether the tip is still visible.
  static std::string tipText() { return UITextTip::Instance()->m_text->text(); }
  /// Starts a run and lets the player die until the death sequence opens its screen.
  void dieIntoTheReviveScreen() {
    startRun();
    // A hit of 1 << 30, or 1,073,741,824, kills at once, so the tests need not know the player's
    // health.
    player()->doDamage(HitValues(1 << 30));
    stepSeconds(4.5);
    // A fatal assertion inside a helper leaves just the helper; the calling test still goes on to
    // its own checks.
    ASSERT_TRUE(shown(UIMgr::UI_NAME_REVIVE));
  }
  // Read from the run's cache, so a grant can be checked apart from whether the revive screen has
  // closed.
  bool revived() const { return HandlerCache::Instance()->Revived(); }
};

// Tries both sides of the price: 499 crystals are refused with a tip and stay untouched, then 499
// + 600 = 1099 less 500 leaves 599. The flag and the closed screen show right at the click, while
// the living player is checked after 2.2 more seconds.
TEST_F(RunEndTest, APaidReviveTakesFiveHundredCrystalsOnceAndTooFewAreRefused) {
  dieIntoTheReviveScreen();
  giveCrystals(499);
  revive().m_btnGold->click();
  EXPECT_EQ(crystals(), 499);
  EXPECT_TRUE(shown(UIMgr::UI_NAME_REVIVE));
  EXPECT_EQ(tipText(), MultiLanguage::LC(LocalisedKey::StartSelectCrystalInsufficient));
  EXPECT_FALSE(revived());

  giveCrystals(600);
  revive().m_btnGold->click();
  EXPECT_EQ(crystals(), 599);
  EXPECT_TRUE(revived());
  EXPECT_FALSE(shown(UIMgr::UI_NAME_REVIVE));
  revive().doRevival();  // a second grant of the same run changes nothing
  EXPECT_EQ(crystals(), 599);
  stepSeconds(2.2);
  EXPECT_TRUE(player()->isAlive());
  EXPECT_TRUE(shown(UIMgr::UI_NAME_BATTLE));

  // The second death of the run goes straight to the settlement.
  player()->doDamage(HitValues(1 << 30));
  // The same wait that opened the revive screen after the first death, so its absence here is not
  // a matter of too little time.
  stepSeconds(4.5);
  EXPECT_FALSE(shown(UIMgr::UI_NAME_REVIVE));
  EXPECT_TRUE(shown(UIMgr::UI_NAME_DEAD_SETTLEMENT));
}

// Runs every case as a new run in one game, so each pass has to end its ad view, leave the end
// screens and wait out the retries before the next.
TEST_F(RunEndTest, OnlyACompletedViewRevivesAndOnlyOnceWhateverTheCallbacks) {
  struct Report {
    int viewOffset;  // 0: the view shown; -1: an earlier view; +1: one never shown
    AdViewResult result;
  };
  struct Case {
    const char* what;
    std::vector<Report> reports;  // what the network reports, in order
    bool quitFirst;               // the player gave up before the reports
    bool wantRevive;
  };
  const Case cases[] = {
      {"completed", {{0, AdViewResult::COMPLETED}}, false, true},
      {"skipped", {{0, AdViewResult::SKIPPED}}, false, false},
      {"failed", {{0, AdViewResult::FAILED}}, false, false},
      {"completed after the player gave up", {{0, AdViewResult::COMPLETED}}, true, false},
      {"skipped, then a late completion", {{0, AdViewResult::SKIPPED}, {0, AdViewResult::COMPLETED}}, false, false},
      {"completed twice", {{0, AdViewResult::COMPLETED}, {0, AdViewResult::COMPLETED}}, false, true},
      {"a completion of another view", {{-1, AdViewResult::COMPLETED}, {1, AdViewResult::COMPLETED}}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dieIntoTheReviveScreen();
    // The ads need these frames to load; without them the click would find no provider ready.
    step(2);
    revive().m_draw = [] { return 0.0f; };  // the second provider
    revive().m_btnAD->click();
    StandInAdService& ad = standIn(VideoADPlay::c_provider);
    ASSERT_TRUE(ad.showing());
    EXPECT_TRUE(shown(UIMgr::UI_NAME_AD_STAND_IN));
    // Taken while the view is open, so that the offsets of the reports count from this view's id.
    const int view = ad.lastViewId();
    if (c.quitFirst) revive().m_btnQuit->click();
    for (const Report& r : c.reports) {
      // The first report on the open view ends it; a further report on the same view, or one for
      // another id, is sent as a stray callback. In "completed twice" the first goes through
      // endView and the second through reportAgain.
      if (r.viewOffset == 0 && ad.showing()) {
        ad.endView(r.result);
      } else {
        ad.reportAgain(view + r.viewOffset, r.result);
      }
    }
    step(2);
    EXPECT_EQ(revived(), c.wantRevive);
    // The revive screen stays open just when the player neither revived nor gave up, so a skipped
    // or failed ad leaves the choice open.
    EXPECT_EQ(shown(UIMgr::UI_NAME_REVIVE), !c.wantRevive && !c.quitFirst);
    EXPECT_EQ(shown(UIMgr::UI_NAME_AD_STAND_IN), ad.showing());
    // Reports for other view ids leave the real view open, so it is closed here before the next
    // case.
    if (ad.showing()) ad.endView(AdViewResult::SKIPPED);
    ui().hideUI(UIMgr::UI_NAME_DEAD_SETTLEMENT);
    ui().hideUI(UIMgr::UI_NAME_REVIVE);
    ui().showUI(UIMgr::UI_NAME_START_SELECT);  // back to the menu, as the settlement leads
    stepSeconds(70.0);  // every retry is done: both providers have an ad again
  }
}

TEST_F(RunEndTest, BothProvidersReadyGiveTheSecondThreeAdsInFourAndNoneReadySaysSo) {
  dieIntoTheReviveScreen();
  step(2);
  // A draw of exactly 0.75 still picks the second provider, so the limit belongs to its share.
  revive().m_draw = [] { return 0.75f; };
  revive().m_btnAD->click();
  EXPECT_TRUE(standIn(VideoADPlay::c_provider).showing());
  // The skip uses up this provider's ad, which prepares the click further down that finds none
  // ready.
  standIn(VideoADPlay::c_provider).endView(AdViewResult::SKIPPED);
  step(2);
  revive().m_draw = [] { return 0.76f; };
  revive().m_btnAD->click();
  EXPECT_TRUE(standIn(GoogleAD::c_provider).showing());
  standIn(GoogleAD::c_provider).endView(AdViewResult::SKIPPED);
  step(2);
  // Both skipped: neither has an ad until its retry.
  EXPECT_FALSE(GoogleAD::Instance()->adIsLoad());
  EXPECT_FALSE(VideoADPlay::Instance()->isReady());
  revive().m_btnAD->click();
  EXPECT_EQ(tipText(), MultiLanguage::LC(LocalisedKey::ReviveAdNotReady));
  EXPECT_FALSE(revived());
}

// Follows one provider through its delays: 1 second after the skip, 2 seconds after the failed
// load, and 0 once an ad is loaded.
TEST_F(RunEndTest, ASkipOrAFailedLoadIsRetriedWithABackOff) {
  StandInAdService& ad = standIn(GoogleAD::c_provider);
  step(2);  // the network started and the first ad loaded
  ASSERT_TRUE(GoogleAD::Instance()->adIsLoad());
  ASSERT_TRUE(GoogleAD::Instance()->showAd());
  EXPECT_FALSE(GoogleAD::Instance()->showAd()) << "one view at a time";
  // Counted before the view ends, so the later checks show that the skip loads nothing by itself:
  // the first new load comes when the 1 second delay is over.
  const int loads = ad.loadCount();
  ad.endView(AdViewResult::SKIPPED);
  step();
  EXPECT_FALSE(GoogleAD::Instance()->adIsLoad());
  EXPECT_NEAR(GoogleAD::Instance()->retryIn(), 1.0, 0.1);
  // Set during the wait, so it hits the first retry; the load after that succeeds.
  ad.failNextLoad("no fill");
  stepSeconds(1.1);
  EXPECT_EQ(ad.loadCount(), loads + 1);
  EXPECT_FALSE(GoogleAD::Instance()->adIsLoad());
  EXPECT_NEAR(GoogleAD::Instance()->retryIn(), 2.0, 0.1);  // doubled
  stepSeconds(2.1);
  EXPECT_EQ(ad.loadCount(), loads + 2);
  EXPECT_TRUE(GoogleAD::Instance()->adIsLoad());
  EXPECT_EQ(GoogleAD::Instance()->retryIn(), 0.0);
  platform::log::clearCaptured();
}

TEST_F(RunEndTest, TheSettlementPaysTheCrystalsBeforeItClearsTheRunAndCountsThemUp) {
  dieIntoTheReviveScreen();
  HandlerMgr::Instance()->saveBattleCache();
  ASSERT_TRUE(HandlerMgr::Instance()->hasOldBattle());
  // Set before the player gives up, because the settlement works out its payment when it opens.
  player()->initTally(PlayerBev::TallyType::GOLD, 1234);
  const int level = HandlerCheckpoint::Instance()->CurrLevel();
  revive().m_btnQuit->click();
  ASSERT_TRUE(shown(UIMgr::UI_NAME_DEAD_SETTLEMENT));
  // Integer division drops the rest: 1234 / 50 is 24, so level 1 would pay 24 + 40 = 64.
  const int added = 1234 / 50 + level * 40;
  EXPECT_EQ(dead().paidCrystals(), added);
  EXPECT_EQ(crystals(), added) << "paid as the screen shows";
  EXPECT_FALSE(HandlerMgr::Instance()->hasOldBattle());
  EXPECT_EQ(dead().m_textGoldNum->text(), "1234");
  EXPECT_EQ(dead().m_textCrystalNum->text(), "0");

  // 30 steps of four frames; the labels count and end exact.
  dead().m_btnSettlement->click();
  EXPECT_FALSE(dead().m_btnSettlement->gameObject().activeSelf());
  // Eight frames hold three steps: one at the click and two more at four frames each. That takes
  // off 3 × 41.13 = 123.4, and 1110.6 is shown as 1110.
  step(8);
  // A step at the click, then one every four frames.
  EXPECT_EQ(dead().m_textGoldNum->text(), std::to_string(static_cast<int>(1234.0f - 3.0f * (1234.0f / 30.0f))));
  step(30 * 4);
  EXPECT_EQ(dead().m_textGoldNum->text(), "0");
  EXPECT_EQ(dead().m_textCrystalNum->text(), std::to_string(added));
  EXPECT_TRUE(dead().m_btnToMain->gameObject().activeSelf());
  EXPECT_EQ(crystals(), added) << "counting adds nothing more";

  // Closing the game on this screen keeps both: the crystals and no suspended run.
  step();
  restartGame();
  EXPECT_EQ(crystals(), added);
  EXPECT_FALSE(HandlerMgr::Instance()->hasOldBattle());
}

// With no gold there is nothing to count down, so a single frame brings the final labels and the
// button to the menu. The payment is then the level's part alone, 40 per level.
TEST_F(RunEndTest, NoGoldSettlesWithoutCountingAndWithoutDividingByZero) {
  dieIntoTheReviveScreen();
  player()->initTally(PlayerBev::TallyType::GOLD, 0);
  revive().m_btnQuit->click();
  dead().m_btnSettlement->click();
  step();
  EXPECT_EQ(dead().m_textGoldNum->text(), "0");
  EXPECT_EQ(dead().m_textCrystalNum->text(), std::to_string(40 * HandlerCheckpoint::Instance()->CurrLevel()));
  EXPECT_TRUE(dead().m_btnToMain->gameObject().activeSelf());
  dead().m_btnToMain->click();
  EXPECT_TRUE(shown(UIMgr::UI_NAME_START_SELECT));
  EXPECT_EQ(player(), nullptr);
}

// The arguments are gold, level and crystals per level: 1234 / 50 + 7 × 40 = 24 + 280 = 304. Gold
// below 50 adds nothing, and -500 counts as 0, not as -10.
TEST(SettlementFormula, CrystalsAndTimeText) {
  EXPECT_EQ(settlementCrystals(1234, 7, 40), 304);
  EXPECT_EQ(settlementCrystals(20, 30, 50), 1500);
  EXPECT_EQ(settlementCrystals(49, 1, 40), 40);
  EXPECT_EQ(settlementCrystals(-500, 2, 40), 80) << "a negative tally takes no crystals";
}

// Fractions of a second are cut, not rounded: 3725.9 is 3600 + 2 × 60 + 5.9 and reads 1 h 2 min 5
// s. Exactly 3600 already has the hour part, and a negative time reads as zero.
TEST_F(RunEndTest, TheRunsTimeHasTwoPartsBelowAnHourAndThreeFromAnHourOn) {
  MultiLanguage::setCurrLanguageIndex(MultiLanguage::c_english);
  EXPECT_EQ(settlementTime(59.9f), "Battle time: 0 min 59 s");
  EXPECT_EQ(settlementTime(3725.9f), "Battle time: 1 h 2 min 5 s");
  EXPECT_EQ(settlementTime(3600.0f), "Battle time: 1 h 0 min 0 s");
  EXPECT_EQ(settlementTime(-3.0f), "Battle time: 0 min 0 s");
}

}  // namespace
}  // namespace cg::test
