/*
 * Checks the hints shown to a new player: which one is due, that it appears once, and that its
 * text follows the language. dueHint is a pure rule tested with a table of situations. The other
 * tests start a level from the menu, step frames and read the hint and its bubble from the battle
 * screen. HintBook keeps what was shown in the saved data, so restartGame on the same store is how
 * the tests tell remembered hints from new ones.
 */
#include "LevelFixture.h"
#include "actors/HandlerMob.h"
#include "actors/HandlerPlayer.h"
#include "config/MobConfig.h"
#include "config/MultiLanguage.h"
#include "config/PlayerPropsConfig.h"
#include "persist/HintBook.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "ui/UIMgr.h"
#include "ui/battle/FirstRunHints.h"
#include "ui/battle/UIBattle.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>

namespace cg::test {
namespace {

using H = FirstRunHint;
using S = FirstRunHints::Situation;

class FirstRunHintsTest : public LevelFixture {
 protected:
  void TearDown() override {
    MultiLanguage::setCurrLanguageIndex(MultiLanguage::c_chinese);
    LevelFixture::TearDown();
  }
  /// Presses the menu's start button: level 1 runs with the real gun and skill.
  void startRun() {
    platform::SceneObject* menu = UIMgr::Instance()->findUIObject(UIMgr::UI_NAME_START_SELECT);
    menu->find("BtnStart")->getComponent<platform::Button>()->click();
    step();
    // A failed ASSERT returns from this helper and not from the test, which carries on with the
    // failure recorded.
    ASSERT_NE(HandlerPlayer::Instance()->getSelfPlayerBev(), nullptr);
  }
  FirstRunHints& hints() const {
    return *UIBattle::Instance()->gameObject().find("Hints")->getComponent<FirstRunHints>();
  }
  void spawnMob() {
    HandlerMob::Instance()->spawnMob(*MobConfig::Instance().findMobType(101), glm::vec2(12.0f, 12.0f));
  }
  /// Runs frames for `seconds` of game time and returns every hint that showed.
  std::set<H> watch(double seconds) {
    std::set<H> seen;
    // Counts 60 frames to the second, so watch(8.0) runs 480 frames.
    for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
      step();
      // Sampled after each frame into a set: a hint seen for many frames counts once, and the
      // order of appearance is not kept.
      if (const std::optional<H> hint = hints().showing()) seen.insert(*hint);
    }
    return seen;
  }
  std::string bubbleText() const {
    return UIBattle::Instance()->gameObject().find("Hints/Bubble/Text")->getComponent<platform::TextLabel>()->text();
  }
};

TEST_F(FirstRunHintsTest, AHintIsDueAtItsMomentAndOnlyUntilItWasShown) {
  // The arrays say which hints were already shown, by position: 0 is the move hint, 1 the attack
  // and 3 the prop.
  const std::array<bool, 5> none{};
  std::array<bool, 5> moved{};
  moved[0] = true;
  std::array<bool, 5> attacked = moved;
  attacked[1] = true;
  struct Case {
    const char* what;
    S situation;
    std::array<bool, 5> shown;
    std::optional<H> due;
  };
  // A situation's first three flags are a running level, a mob present and the skill ready; the
  // fourth is set between levels. Then come the gold, the prop's price and the upgrade's price.
  // Prices are inclusive: 400 gold meets an upgrade of 400, while 150 falls short of a prop at
  // 200. An upgrade price of 0 stands for the top level, so even 9999 gold brings no crystal hint.
  const Case cases[] = {
      {"nothing happens in the menu", S{}, none, std::nullopt},
      {"a level starts", S{true, false, true, false, 600, 200, 400}, none, H::MOVE},
      {"attack waits for the move hint", S{true, true, true, false, 600, 200, 400}, none, H::MOVE},
      {"a mob comes", S{true, true, true, false, 0, 200, 400}, moved, H::ATTACK},
      {"no mob yet", S{true, false, true, false, 0, 200, 400}, moved, std::nullopt},
      {"the skill follows the attack", S{true, true, true, false, 0, 200, 400}, attacked, H::SKILL},
      {"the skill is cooling down", S{true, true, false, false, 0, 200, 400}, attacked, std::nullopt},
      {"between levels with gold for a prop", S{false, false, false, true, 250, 200, 400}, none, H::PROP},
      {"too little gold", S{false, false, false, true, 150, 200, 400}, none, std::nullopt},
      {"exactly the upgrade's price", S{false, false, false, true, 400, 200, 400}, {false, false, false, true, false},
       H::CRYSTAL},
      {"the crystal at its top level", S{false, false, false, true, 9999, 200, 0}, {false, false, false, true, false},
       std::nullopt},
      {"every hint seen", S{true, true, true, false, 9999, 200, 400}, {true, true, true, true, true}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(FirstRunHints::dueHint(c.situation, c.shown), c.due) << c.what;
}

TEST_F(FirstRunHintsTest, EachHintShowsOnceAndIsRememberedAcrossARestart) {
  MultiLanguage::setCurrLanguageIndex(MultiLanguage::c_english);
  startRun();
  EXPECT_EQ(hints().showing(), H::MOVE);
  EXPECT_EQ(bubbleText(), MultiLanguage::LC(FirstRunHints::textKey(H::MOVE, false)));
  // The hint is recorded as soon as it appears, not when its bubble ends, so quitting in the
  // middle does not bring it back.
  EXPECT_TRUE(HintBook::shown(H::MOVE));
  EXPECT_FALSE(HintBook::shown(H::ATTACK));
  // The bubble stays a few seconds, fades, and the fight's hints follow it in turn.
  spawnMob();
  // Twenty seconds must cover the rest of the move bubble and then the attack and skill bubbles,
  // one after another. MOVE is in the expected set because it is still up when watching starts.
  std::set<H> seen = watch(20.0);
  EXPECT_EQ(seen, (std::set<H>{H::MOVE, H::ATTACK, H::SKILL}));
  EXPECT_EQ(hints().showing(), std::nullopt) << "every bubble has gone";
  // Between levels the start gold buys a prop and the first upgrade.
  UIBattle::Instance()->setUIMode(false);
  seen = watch(14.0);
  EXPECT_EQ(seen, (std::set<H>{H::PROP, H::CRYSTAL}));
  // All flags are checked by now, so the second session below starts with nothing left to show.
  for (std::size_t i = 0; i < HintBook::c_count; ++i) EXPECT_TRUE(HintBook::shownAll()[i]) << HintBook::c_keys[i];

  // A new session on the same store shows none of them again.
  restartGame();
  step();
  startRun();
  spawnMob();
  // The situation is the one that brought the move, attack and skill hints before; the saved flags
  // alone keep them away.
  EXPECT_TRUE(watch(8.0).empty());
  UIBattle::Instance()->setUIMode(false);
  EXPECT_TRUE(watch(8.0).empty());
}

TEST_F(FirstRunHintsTest, AHintOnceShownStaysShownWhileTheOthersStillCome) {
  startRun();
  EXPECT_EQ(hints().showing(), H::MOVE);
  // The first session ends with the move hint alone recorded: no mob was spawned, so the attack
  // hint had no cause to appear.
  restartGame();
  step();
  startRun();
  spawnMob();
  // No frame has run since the spawn, so the attack hint cannot be up yet. A hint showing here
  // would be the move hint coming back.
  EXPECT_EQ(hints().showing(), std::nullopt);
  // Three seconds are short enough for the attack bubble to hold back the skill hint, which is why
  // the set has one member.
  const std::set<H> seen = watch(3.0);
  EXPECT_EQ(seen, (std::set<H>{H::ATTACK})) << "move was seen in the first session";
}

TEST_F(FirstRunHintsTest, ALanguageChangeRefillsTheHintAndTheHudsOwnTexts) {
  // As the settings opened from the pause screen do, with the HUD in sight.
  const auto switchTo = [](int language) {
    MultiLanguage::setCurrLanguageIndex(language);
    UIMgr::Instance()->doLanguageChange();
  };
  const auto label = [](const char* path) {
    return UIBattle::Instance()->gameObject().find(path)->getComponent<platform::TextLabel>()->text();
  };
  startRun();
  ASSERT_EQ(hints().showing(), H::MOVE);
  switchTo(MultiLanguage::c_english);
  const std::string english = MultiLanguage::LC(FirstRunHints::textKey(H::MOVE, false));
  // Without this, an empty bubble would match an empty text and the comparison would pass.
  ASSERT_FALSE(english.empty());
  EXPECT_EQ(bubbleText(), english);

  UIBattle::Instance()->setUIMode(false);
  switchTo(MultiLanguage::c_chinese);
  // comingLevelText also returns a colour through this argument; the test has no use for it and
  // compares the text alone.
  glm::vec4 color;
  // Level 1 is the one being played, so the label announces level 2.
  EXPECT_EQ(label("TextNextLevel"), UIBattle::comingLevelText(2, color));
  const PlayerPropsType* selected =
      PlayerPropsConfig::Instance().findPlayerPropsType(UIBattle::Instance()->currSelectPropsId());
  ASSERT_NE(selected, nullptr);
  EXPECT_EQ(label("PropsInfo/Info"), MultiLanguage::LC(selected->m_des));
  EXPECT_EQ(label("PropsInfo/Cost"), std::to_string(selected->m_cost));
  EXPECT_FALSE(label("UpgradeCrystal/Info").empty());
  EXPECT_FALSE(label("UpgradeCrystal/Cost").empty());
}

TEST_F(FirstRunHintsTest, EveryHintHasATextInBothLanguages) {
  // Touch and keyboard players may need different wording, so the keys for both are checked in
  // both languages.
  for (const bool touch : {false, true}) {
    for (const H hint : {H::MOVE, H::ATTACK, H::SKILL, H::PROP, H::CRYSTAL}) {
      const std::string_view key = FirstRunHints::textKey(hint, touch);
      MultiLanguage::setCurrLanguageIndex(MultiLanguage::c_chinese);
      const std::string zh = MultiLanguage::LC(key);
      MultiLanguage::setCurrLanguageIndex(MultiLanguage::c_english);
      const std::string en = MultiLanguage::LC(key);
      // A result equal to the key means that the language has no text for it.
      EXPECT_NE(zh, key);
      EXPECT_NE(en, key);
      EXPECT_FALSE(zh.empty());
      EXPECT_NE(zh, en) << key;
    }
  }
  // The move hint must have a touch version of its own. The other hints are not required to
  // differ.
  EXPECT_NE(FirstRunHints::textKey(H::MOVE, true), FirstRunHints::textKey(H::MOVE, false));
}

}  // namespace
}  // namespace cg::test
