/*
 * Follows a run through the end of a level: the HUD changes from its battle buttons to those of
 * the interval, the player is offered blessing cards, the pick saves the run and the next-level
 * button starts the next level. The tests call the handlers' battle-end methods or the screens
 * directly, then step frames until the result shows. Saved runs are read back from the prefs store
 * and parsed. The static rules of UIBattle for boss levels, low mana and cooldowns are checked
 * with plain numbers first, and then partly on the live HUD.
 */
#include "PBHandlerBattleCache.pb.h"
#include "PlayerFixture.h"
#include "actors/CrystalBev.h"
#include "actors/HandlerPlayer.h"
#include "actors/HandlerPlayerProps.h"
#include "actors/HitValues.h"
#include "actors/PlayerBev.h"
#include "combat/PlayerBlessingAction.h"
#include "config/BuffConfig.h"
#include "config/LocalisedKeys.h"
#include "config/MultiLanguage.h"
#include "core/HandlerMgr.h"
#include "levels/HandlerCheckpoint.h"
#include "persist/Base64.h"
#include "platform/log/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "ui/HpHud.h"
#include "ui/HpHudMgr.h"
#include "ui/UIMgr.h"
#include "ui/UITextTip.h"
#include "ui/battle/UIBattle.h"
#include "ui/battle/UIBuff.h"

#include <gtest/gtest.h>

namespace cg::test {
namespace {

using platform::SceneObject;
using L = RoleData::AttrLevelType;
using A = RoleData::AttrType;

class LevelLoopTest : public PlayerFixture {
 protected:
  // The language is shared static state, and some tests switch it to English. It is put back here
  // so that the next test does not inherit it.
  void TearDown() override {
    MultiLanguage::setCurrLanguageIndex(MultiLanguage::c_chinese);
    PlayerFixture::TearDown();
  }
  UIBattle& hud() const { return *UIBattle::Instance(); }
  SceneObject* hudObject(std::string_view path) const { return hud().gameObject().find(path); }
  // Looks at the whole chain of parents, unlike screenShown. A path that does not exist counts as
  // hidden, so the names listed in the HUD test are each expected visible in one mode as well as
  // hidden in another.
  bool shown(std::string_view path) const {
    const SceneObject* o = hudObject(path);
    return o && o->activeInHierarchy();
  }
  UIBuff& cards() const { return *dynamic_cast<UIBuff*>(UIMgr::Instance()->findUI(UIMgr::UI_NAME_BUFF)); }
  bool screenShown(std::string_view name) const { return UIMgr::Instance()->findUIObject(name)->activeSelf(); }
  /// The level's end as the mob handler runs it, then frames until the cards show.
  void clearLevelAndWaitForCards() {
    HandlerPlayerProps::Instance()->onBattleEnd();
    HandlerPlayer::Instance()->onBattleEnd();
    // The limit of 600 frames keeps a screen that never opens from hanging the test. The loop
    // itself reports nothing, so the caller checks the screen.
    for (int i = 0; i < 600 && !screenShown(UIMgr::UI_NAME_BUFF); ++i) step();
  }
  bool runSaved() const { return platform::PrefsStore::shared().hasKey(HandlerMgr::m_strBattleCache); }
  // The store holds text, so the run is a protobuf message wrapped in base64 and is unpacked in
  // the reverse order. A failed step is reported, and the message is returned anyway.
  MsgPB::AllHandlerCache savedRun() const {
    std::string bytes;
    EXPECT_TRUE(base64::decode(platform::PrefsStore::shared().getString(HandlerMgr::m_strBattleCache), bytes));
    MsgPB::AllHandlerCache run;
    EXPECT_TRUE(run.ParseFromString(bytes));
    return run;
  }
};

// Goes through three states of the HUD: battle, interval, and the interval with its controls put
// away.
TEST_F(LevelLoopTest, TheHudShowsTheActionButtonsInBattleAndTheStoreUpgradeAndNextLevelBetweenLevels) {
  startRun();
  const char* battleOnly[] = {"BtnAtk", "BtnAttachSkill"};
  const char* betweenOnly[] = {"StorePanel",     "PropsInfo",    "BtnPutProps",  "BtnRecoverProps",
                               "UpgradeCrystal", "BtnNextLevel", "TextNextLevel"};
  const char* always[] = {"PlayerPanel", "LevelPanel"};
  EXPECT_TRUE(hud().isBattleMode());
  for (const char* p : battleOnly) EXPECT_TRUE(shown(p)) << p;
  for (const char* p : betweenOnly) EXPECT_FALSE(shown(p)) << p;
  EXPECT_FALSE(shown("PanMove")) << "keyboard play has no stick";

  hud().setUIMode(false);
  for (const char* p : battleOnly) EXPECT_FALSE(shown(p)) << p;
  for (const char* p : betweenOnly) EXPECT_TRUE(shown(p)) << p;
  for (const char* p : always) EXPECT_TRUE(shown(p)) << p;

  // Of the interval's parts, only the text about the coming level stays.
  hud().hideInterval();
  for (const char* p : battleOnly) EXPECT_FALSE(shown(p)) << p;
  // One side is made a string_view so that the characters are compared. Two const char pointers
  // would be compared by address.
  for (const char* p : betweenOnly) EXPECT_EQ(shown(p), std::string_view(p) == "TextNextLevel") << p;

  // What the always-on part shows, in the selected language.
  MultiLanguage::setCurrLanguageIndex(MultiLanguage::c_english);
  // A value other than the maximum shows that the label puts the current mana first: 37/100.
  player()->setRoleAttrValue(L::CURR, A::MP, 37);
  step();
  auto text = [this](std::string_view path) { return hudObject(path)->getComponent<platform::TextLabel>()->text(); };
  EXPECT_EQ(text("PlayerPanel/SliderHP/Text"), "100/100");
  EXPECT_EQ(text("PlayerPanel/SliderMP/Text"), "37/100");
  EXPECT_EQ(text("PlayerPanel/Gold"), "600");
  EXPECT_EQ(text("LevelPanel/Level"), "Level 1");
  EXPECT_EQ(text("LevelPanel/Crystal"), "Crystal 500/500");
  // The attached skill's button shows the skill's own icon (the sprint by default).
  const auto* icon = hudObject("BtnAttachSkill/ImgSkill")->getComponent<platform::Image>();
  ASSERT_NE(icon->sprite(), nullptr);
  EXPECT_EQ(icon->sprite()->name(), "Icons:skill_sprint");
}

TEST_F(LevelLoopTest, TheComingLevelIsRedWithTheBossTextOnBossLevels) {
  MultiLanguage::setCurrLanguageIndex(MultiLanguage::c_english);
  struct Case {
    int level;
    bool boss;
  };
  // Levels 10, 20 and 30 are boss levels. 11 and 2 are not, which rules out a simple "from level
  // 10 on".
  for (const Case c : {Case{10, true}, Case{20, true}, Case{30, true}, Case{11, false}, Case{2, false}}) {
    // Left unset, since comingLevelText fills it in through a reference.
    glm::vec4 color;
    const std::string text = UIBattle::comingLevelText(c.level, color);
    EXPECT_EQ(color, c.boss ? UIBattle::c_bossColor : UIBattle::c_normalColor) << c.level;
    EXPECT_EQ(text.find("Boss") != std::string::npos, c.boss) << text;
    EXPECT_NE(text.find(std::to_string(c.level)), std::string::npos) << text;
    // The level-start banner tells boss levels apart the same way.
    EXPECT_EQ(UIBattle::levelText(c.level).find("Boss") != std::string::npos, c.boss) << c.level;
  }
}

TEST_F(LevelLoopTest, LowManaFlickersAtMostOnceEveryThreeSeconds) {
  // The arguments are current mana, maximum, time now and time of the last flicker. 24 of 100 is
  // below a quarter and 10 seconds have passed, so it flickers; with the last one at 7.5 only 2.5
  // seconds have passed, so it does not.
  EXPECT_TRUE(UIBattle::shouldFlicker(24, 100, 10.0, 0.0));
  EXPECT_FALSE(UIBattle::shouldFlicker(25, 100, 10.0, 0.0));  // exactly a quarter is not low
  EXPECT_FALSE(UIBattle::shouldFlicker(24, 100, 10.0, 7.5));
  EXPECT_FALSE(UIBattle::shouldFlicker(0, 0, 10.0, 0.0));  // no mana at all: nothing to warn of

  startRun();
  // The clock is taken past three seconds before the mana drops, so the first flicker need not
  // wait out the pause.
  stepSeconds(3.5);
  player()->setRoleAttrValue(L::CURR, A::MP, 24);
  step();
  const double first = hud().lastFlickerTime();
  EXPECT_GT(first, 3.0);
  // Two seconds on, the mark must be unchanged. With the next 1.5 seconds the total is 3.5, enough
  // for a second flicker.
  stepSeconds(2.0);
  EXPECT_EQ(hud().lastFlickerTime(), first);
  stepSeconds(1.5);
  EXPECT_GT(hud().lastFlickerTime(), first + 3.0);
  // After its five passes the label is white again and the fill its own colour.
  player()->setRoleAttrValue(L::CURR, A::MP, 100);
  stepSeconds(1.5);
  EXPECT_EQ(hudObject("PlayerPanel/SliderMP/Text")->getComponent<platform::TextLabel>()->color(),
            UIBattle::c_normalColor);
  EXPECT_EQ(hudObject("PlayerPanel/SliderMP/Fill")->getComponent<platform::Image>()->color(), UIBattle::c_mpFillColor);
}

TEST_F(LevelLoopTest, TheCooldownFillIsFullForASkillWithoutCooldown) {
  EXPECT_EQ(UIBattle::cooldownFill(0.0f, 0.0f), 1.0f);  // the sprints: 0 ÷ 0 would be NaN
  // The fill falls as the first argument rises towards the second: 1 − 1 ÷ 2 = 0.5, and 1 − 2 ÷ 2
  // = 0.
  EXPECT_EQ(UIBattle::cooldownFill(1.0f, 2.0f), 0.5f);
  EXPECT_EQ(UIBattle::cooldownFill(2.0f, 2.0f), 0.0f);
  EXPECT_EQ(UIBattle::cooldownFill(0.0f, 2.0f), 1.0f);
  startRun();
  step();
  const auto* fill = hudObject("BtnAttachSkill/ImgSkillCD")->getComponent<platform::Image>();
  EXPECT_EQ(fill->fillAmount(), 1.0f);
}

// The run is saved only once the card is chosen, so a saved run already holds its blessing.
// LEVEL_UP is 1 while the choice is open and back to 0 after it.
TEST_F(LevelLoopTest, AClearedLevelBlessesThePlayerAndSavesTheRunOnlyAfterThePick) {
  startRun();
  clearLevelAndWaitForCards();
  ASSERT_TRUE(screenShown(UIMgr::UI_NAME_BUFF));
  EXPECT_FALSE(runSaved()) << "nothing is saved before the pick";
  const auto offer = cards().buffTypes();
  ASSERT_FALSE(offer.empty());
  EXPECT_EQ(player()->getSpecialStateValue(RoleData::SpecialStateType::LEVEL_UP), 1);

  // Cards past the offer are hidden and ignore clicks; a card is picked by its button.
  cards().refreshBuffData({offer.front()});
  EXPECT_TRUE(cards().m_listBtnBuffs[0]->gameObject().activeSelf());
  EXPECT_FALSE(cards().m_listBtnBuffs[2]->gameObject().activeSelf());
  cards().onBtnBuffClick(2);
  EXPECT_TRUE(screenShown(UIMgr::UI_NAME_BUFF));
  EXPECT_TRUE(player()->getAllBuffID().empty());
  // A save shows up a frame after the pick, as below, so a frame has to pass before its absence
  // means anything.
  step();
  EXPECT_FALSE(runSaved());

  cards().m_listBtnBuffs[0]->click();
  // The pick closes the cards, leaves battle mode and adds the blessing at once; only the save is
  // checked after a frame.
  EXPECT_FALSE(screenShown(UIMgr::UI_NAME_BUFF));
  EXPECT_FALSE(hud().isBattleMode());
  EXPECT_EQ(player()->getAllBuffID(), std::vector<int>{offer.front()->m_id});
  step();
  ASSERT_TRUE(runSaved());
  const MsgPB::AllHandlerCache run = savedRun();
  // The saved level is the one just cleared. The next is counted only when its button is pressed.
  EXPECT_EQ(run.checkpointcache().checkpointlevel(), 1);
  EXPECT_EQ(std::vector<int>(run.playercache().buffs().begin(), run.playercache().buffs().end()),
            std::vector<int>{offer.front()->m_id});
  EXPECT_EQ(player()->getSpecialStateValue(RoleData::SpecialStateType::LEVEL_UP), 0);

  // The next-level button starts level 2 in battle mode.
  hudObject("BtnNextLevel")->getComponent<platform::Button>()->click();
  EXPECT_EQ(HandlerCheckpoint::Instance()->CurrLevel(), 2);
  EXPECT_TRUE(hud().isBattleMode());
}

TEST_F(LevelLoopTest, ANextLevelThatCannotBeGeneratedIsRefusedWithATip) {
  // A run between levels whose crystal level has no configuration row.
  MsgPB::AllHandlerCache run = makeRestorableRun();
  run.mutable_checkpointcache()->set_crystallevel(999);
  // The run is loaded straight into the checkpoint handler, without startRun, so the HUD has to be
  // shown and put into its interval mode by hand.
  HandlerCheckpoint::Instance()->parseBattleCache(run);
  UIMgr::Instance()->showUI(UIMgr::UI_NAME_BATTLE);
  hud().setUIMode(false);
  step();
  // Emptied just before the click, so that the errors counted below come from the refused level.
  platform::log::clearCaptured();
  hudObject("BtnNextLevel")->getComponent<platform::Button>()->click();
  // Still 7: a level that cannot be built must not move the counter on, and the player stays in
  // the interval.
  EXPECT_EQ(HandlerCheckpoint::Instance()->CurrLevel(), 7);
  EXPECT_FALSE(hud().isBattleMode());
  EXPECT_EQ(UITextTip::Instance()->m_text->text(), MultiLanguage::LC(LocalisedKey::LevelCannotStart));
  EXPECT_GT(platform::log::errorCount(), 0u);
  // The error was expected, so it is not left in the captured log.
  platform::log::clearCaptured();
}

// Buff 22 is the second level of buff 21, so picking it must leave one entry in the list, not two.
TEST_F(LevelLoopTest, ALevelTwoPickReplacesTheLevelBelowIt) {
  startRun();
  const BuffType* first = BuffConfig::Instance().findBuffType(21);
  const BuffType* second = BuffConfig::Instance().findBuffType(22);
  ASSERT_TRUE(first && second);
  UIMgr::Instance()->showUI(UIMgr::UI_NAME_BUFF);
  cards().refreshBuffData({first});
  cards().onBtnBuffClick(0);
  UIMgr::Instance()->showUI(UIMgr::UI_NAME_BUFF);
  // The upgrade stands first, so index 0 now picks buff 22 although 21 is offered again beside it.
  cards().refreshBuffData({second, first});
  cards().onBtnBuffClick(0);
  EXPECT_EQ(player()->getAllBuffID(), std::vector<int>{22});
}

// The blessing is asked for while the player is dead. Its action has to hold back both screens and
// the save until the revival, then carry on from there without a second request.
TEST_F(LevelLoopTest, AnOfferWhileThePlayerIsDeadWaitsForTheRevival) {
  startRun();
  player()->doDamage(HitValues(1 << 30));
  ASSERT_FALSE(player()->isAlive());
  stepSeconds(3.0);  // the death sequence is over
  // Hidden first, so that finding it still hidden after the wait speaks for this offer alone.
  UIMgr::Instance()->hideUI(UIMgr::UI_NAME_PLAYER_BLESSING);
  player()->blessing();
  // Fetched after blessing() has been called, and used again after the revival to see that the
  // same action has stopped waiting.
  auto* action = dynamic_cast<PlayerBlessingAction*>(player()->playerLevelUPAction());
  ASSERT_NE(action, nullptr);
  EXPECT_TRUE(action->waitsForRevival());
  stepSeconds(4.0);
  EXPECT_FALSE(screenShown(UIMgr::UI_NAME_PLAYER_BLESSING));
  EXPECT_FALSE(screenShown(UIMgr::UI_NAME_BUFF));
  EXPECT_FALSE(runSaved());

  player()->revival();
  for (int i = 0; i < 600 && !screenShown(UIMgr::UI_NAME_BUFF); ++i) step();
  EXPECT_TRUE(player()->isAlive());
  EXPECT_FALSE(action->waitsForRevival());
  EXPECT_TRUE(screenShown(UIMgr::UI_NAME_BUFF));
  cards().onBtnBuffClick(0);
  step();
  EXPECT_TRUE(runSaved());
}

// Watches two effects of a hit that keep different time: the bar follows every hit at once, while
// the tip is held back for two seconds after it last showed.
TEST_F(LevelLoopTest, TheCrystalShowsItsHealthOnItsBarAndTellsOfHitsAtMostEveryTwoSeconds) {
  startRun();
  step();
  CrystalBev* crystal = CrystalBev::Instance();
  ASSERT_NE(crystal, nullptr);
  HpHud* bar = crystal->m_hpHud.get();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->m_hudTypeId, static_cast<int>(HpHudMgr::HudType::Crystal));
  const int maxHp = crystal->getRoleAttrValue(L::MAX, A::HP);

  auto* tip = UITextTip::Instance()->m_text.get();
  const std::string hitTip = MultiLanguage::LC(LocalisedKey::CrystalOnHit);
  // A quarter of the health leaves three quarters: with a maximum of 500 that is 375 ÷ 500 = 0.75.
  crystal->doDamage(HitValues(maxHp / 4));
  EXPECT_FLOAT_EQ(bar->m_tempScale.x, 0.75f);
  EXPECT_EQ(tip->text(), hitTip);
  // Marker text: if it is still there after a hit, that hit showed no tip.
  tip->setText("other");
  stepSeconds(1.5);
  crystal->doDamage(HitValues(maxHp / 4));
  EXPECT_FLOAT_EQ(bar->m_tempScale.x, 0.5f);
  EXPECT_EQ(tip->text(), "other") << "a second hit within 2 s shows no tip";
  // 1.5 + 0.7 = 2.2 seconds since the first tip, but only 0.7 since the second hit. The pause
  // therefore runs from the last tip shown, and a silent hit does not extend it.
  stepSeconds(0.7);
  crystal->doDamage(HitValues(1));
  EXPECT_EQ(tip->text(), hitTip);

  // The level's end heals the crystal and refills its bar.
  HandlerPlayerProps::Instance()->onBattleEnd();
  step();
  EXPECT_EQ(crystal->getRoleAttrValue(L::CURR, A::HP), maxHp);
  EXPECT_FLOAT_EQ(bar->m_tempScale.x, 1.0f);
}

}  // namespace
}  // namespace cg::test
