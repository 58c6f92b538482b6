/*
 * Checks that mobs and props enter the codex when first met and that the codex screen shows them,
 * with the rest locked. Spawning a mob or placing a prop updates CodexRecord, the next frame saves
 * the cache, and restartGame then shows what was really kept. The screen tests compare its entry
 * list with the configuration and each entry with its widget. Mobs that share a thumbnail share
 * one entry, while props have one each.
 */
#include "PlayerFixture.h"
#include "actors/HandlerMob.h"
#include "actors/HandlerPlayerProps.h"
#include "config/LocalisedKeys.h"
#include "config/MobConfig.h"
#include "config/MobResourcesConfig.h"
#include "config/MultiLanguage.h"
#include "config/PlayerPropsConfig.h"
#include "persist/CacheData.h"
#include "persist/CodexRecord.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "ui/UIMgr.h"
#include "ui/battle/UICodex.h"

#include <gtest/gtest.h>

#include <set>

namespace cg::test {
namespace {

class CodexTest : public PlayerFixture {
 protected:
  void TearDown() override {
    MultiLanguage::setCurrLanguageIndex(MultiLanguage::c_chinese);
    PlayerFixture::TearDown();
  }
  // Spawning is enough to count as a meeting; no fight or kill is needed.
  void meet(int mobId) {
    HandlerMob::Instance()->spawnMob(*MobConfig::Instance().findMobType(mobId), glm::vec2(12.0f, 12.0f));
  }
  bool shown(std::string_view screen) const { return UIMgr::Instance()->findUIObject(screen)->activeSelf(); }
  UICodex& codex() const { return *dynamic_cast<UICodex*>(UIMgr::Instance()->findUI(UIMgr::UI_NAME_CODEX)); }
  void openCodex() {
    UIMgr::Instance()->findUIObject(UIMgr::UI_NAME_START_SELECT)->find("BtnCodex")->getComponent<platform::Button>()->click();
    step();
  }
};

TEST_F(CodexTest, MeetingAMobOrPlacingAPropIsRecordedOnceAndKept) {
  startRun();
  step();  // the run's start is saved
  CacheData& cache = *CacheData::Instance();
  // Checked first, because the expectations below mean nothing if the mob is already recorded.
  ASSERT_FALSE(CodexRecord::hasMetMob(301));
  meet(301);
  EXPECT_TRUE(CodexRecord::hasMetMob(301));
  EXPECT_TRUE(cache.dirty()) << "the first meeting is written with the frame's save";
  // The frame writes the cache and clears the dirty flag, so that the repeated meetings below can
  // be seen not to set it again.
  step();
  EXPECT_FALSE(cache.dirty());
  // Meeting it again writes nothing.
  meet(301);
  meet(301);
  EXPECT_FALSE(cache.dirty());

  const PlayerPropsType* mine = PlayerPropsConfig::Instance().findPlayerPropsType(3);
  ASSERT_NE(mine, nullptr);
  EXPECT_FALSE(CodexRecord::hasMetProp(3));
  ASSERT_EQ(HandlerPlayerProps::Instance()->putPlayerProps(mine, glm::vec2(2.0f, 1.0f)),
            HandlerPlayerProps::PutResult::PLACED);
  EXPECT_TRUE(CodexRecord::hasMetProp(3));
  // Saves the prop's record; without this frame the restart below could find it missing.
  step();

  restartGame();
  step();
  EXPECT_TRUE(CodexRecord::hasMetMob(301));
  EXPECT_TRUE(CodexRecord::hasMetProp(3));
  // A mob and a prop that were not met stay unrecorded, so the restart does not simply mark
  // everything.
  EXPECT_FALSE(CodexRecord::hasMetMob(401));
  EXPECT_FALSE(CodexRecord::hasMetProp(4));
}

TEST_F(CodexTest, TheCodexShowsWhatWasMetAndLocksTheRest) {
  MultiLanguage::setCurrLanguageIndex(MultiLanguage::c_english);
  startRun();
  meet(102);  // a chaser of the second tier: the chaser kind is met
  ASSERT_EQ(HandlerPlayerProps::Instance()->putPlayerProps(PlayerPropsConfig::Instance().findPlayerPropsType(3),
                                                           glm::vec2(2.0f, 1.0f)),
            HandlerPlayerProps::PutResult::PLACED);
  step();
  // The codex is opened after a restart, so its unlocked entries must come from saved data and not
  // from the run just played.
  restartGame();
  step();
  openCodex();
  EXPECT_TRUE(shown(UIMgr::UI_NAME_CODEX));
  EXPECT_FALSE(shown(UIMgr::UI_NAME_START_SELECT));

  // One entry per kind of art among the mobs, then every prop.
  std::set<std::string> mobArt;
  // The set merges mobs with the same thumbnail, which gives the number of mob entries to expect.
  for (const MobType* mob : MobConfig::Instance().getAllMobType()) mobArt.insert(mob->m_mobResourcesType->m_thumbnail);
  const std::size_t props = PlayerPropsConfig::Instance().getAllPlayerPropsType().size();
  const std::vector<UICodex::Entry>& entries = codex().entries();
  ASSERT_EQ(entries.size(), mobArt.size() + props);
  std::size_t met = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const UICodex::Entry& e = entries[i];
    // Meeting mob 102 unlocks the entry for the chaser art, whichever mob's id it carries, so mobs
    // are matched by icon and props by id. bProp keeps a mob with id 3 from being taken for the
    // prop.
    const bool expectMet = (!e.bProp && e.m_icon == "Icons/mob_chaser") || (e.bProp && e.m_id == 3);
    EXPECT_EQ(e.bMet, expectMet) << e.m_icon;
    met += e.bMet ? 1 : 0;
    platform::SceneObject* widget = codex().entryWidget(i);
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->activeInHierarchy());
    // The widget's children are read by position: the icon is first, the text line second.
    const auto* icon = widget->child(0)->getComponent<platform::Image>();
    const std::string& line = widget->child(1)->getComponent<platform::TextLabel>()->text();
    EXPECT_NE(icon->sprite(), nullptr) << e.m_icon << ": locked entries show their art as a silhouette";
    if (expectMet) {
      // Locked and met entries use the same sprite; the tint alone turns the art into a
      // silhouette.
      EXPECT_NE(icon->color(), UICodex::c_lockedColor);
      EXPECT_EQ(line, MultiLanguage::LC(e.m_lineKey));
    } else {
      EXPECT_EQ(icon->color(), UICodex::c_lockedColor) << e.m_icon;
      EXPECT_EQ(line, MultiLanguage::LC(LocalisedKey::CodexLocked)) << e.m_icon;
    }
  }
  // Guards the loop itself: if the chaser or the prop were missing from the list, no entry would
  // expect to be met and the checks above would still pass.
  EXPECT_EQ(met, 2u);

  // The back button returns to the menu.
  codex().m_btnBack->click();
  step();
  EXPECT_FALSE(shown(UIMgr::UI_NAME_CODEX));
  EXPECT_TRUE(shown(UIMgr::UI_NAME_START_SELECT));
}

TEST_F(CodexTest, EveryEntryHasItsLineInBothLanguages) {
  // listEntries is static, so the texts can be checked without opening the screen.
  for (const UICodex::Entry& e : UICodex::listEntries()) {
    MultiLanguage::setCurrLanguageIndex(MultiLanguage::c_chinese);
    const std::string zh = MultiLanguage::LC(e.m_lineKey);
    MultiLanguage::setCurrLanguageIndex(MultiLanguage::c_english);
    const std::string en = MultiLanguage::LC(e.m_lineKey);
    // LC returns the key when there is no text, so a result equal to the key means a missing
    // translation.
    EXPECT_NE(zh, e.m_lineKey) << "no text for " << e.m_lineKey;
    EXPECT_NE(en, e.m_lineKey) << "no text for " << e.m_lineKey;
    // Equal texts would mean that one language was filled with the other's line.
    EXPECT_NE(zh, en) << e.m_lineKey;
  }
  EXPECT_EQ(UICodex::mobLineKey("Icons/mob_chaser"), "Codex_mob_chaser");
}

}  // namespace
}  // namespace cg::test
