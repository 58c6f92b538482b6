/*
 * Drives the main menu's gun shop and its button for resuming a suspended run, then checks the
 * effects in the stored data. The tests click through the menu while a separate shop object and
 * the item handler read the same cache, so a purchase must show up in the labels, the records and
 * the crystal count alike. A gun has to be selected before the unlock and upgrade buttons act on
 * it. The resume test follows a stored run from the menu back into the game and on to its next
 * level.
 */
#include "PlayerFixture.h"
#include "actors/PlayerBev.h"
#include "config/HeroAttrConfig.h"
#include "config/HeroConfig.h"
#include "config/ItemConfig.h"
#include "core/HandlerMgr.h"
#include "levels/HandlerCheckpoint.h"
#include "persist/CacheData.h"
#include "persist/CacheKey.h"
#include "persist/HandlerItem.h"
#include "platform/log/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "ui/UIMgr.h"
#include "ui/battle/GunShop.h"
#include "ui/battle/UIBattle.h"
#include "ui/battle/UIStartSelect.h"

#include <gtest/gtest.h>

namespace cg::test {
namespace {

class MainMenuTest : public PlayerFixture {
 protected:
  UIStartSelect& menu() const {
    return *dynamic_cast<UIStartSelect*>(UIMgr::Instance()->findUI(UIMgr::UI_NAME_START_SELECT));
  }
  static CacheData& data() { return *HandlerMgr::Instance()->cacheData(); }
  static int crystals() { return HandlerItem::Instance()->getItemCount(ItemConfig::c_itemCrystal); }
  // Adds to the count and does not set it, so amounts given in one test build up.
  static void giveCrystals(int n) { HandlerItem::Instance()->addItem(ItemConfig::c_itemCrystal, n); }
  // Returns 0 for a gun without a level record, which is also what a locked gun shows.
  static int storedLevel(int gun) { return data().getInt32(CacheKey::make(CacheKey::GUN_LEVEL, gun), 0); }
  /// A gun that is not free, and its level records.
  static int lockedGun() {
    // Takes the first gun in table order that is not free; 0 means there is none, so callers
    // relying on a real id should check it.
    for (const HeroType* h : HeroConfig::Instance().getAllHeroType()) {
      if (!h->m_bFree) return h->m_id;
    }
    return 0;
  }
};

TEST_F(MainMenuTest, ALockedGunUnlocksForItsFirstPriceAndUpgradesForTheNextLevelsPrice) {
  const int gun = lockedGun();
  ASSERT_NE(gun, 0);
  const auto levels = HeroAttrConfig::Instance().findHeroAttr(gun);
  // Two entries are needed: the first holds the unlock price, the second the price of the first
  // upgrade.
  ASSERT_GE(levels.size(), 2u);
  GunShop shop(data());
  EXPECT_EQ(shop.offer(gun), GunShop::Offer::UNLOCK);
  EXPECT_EQ(shop.price(gun), levels[0]->m_upNeedGold);

  // Too few crystals: nothing taken, nothing written.
  giveCrystals(levels[0]->m_upNeedGold - 1);
  menu().onGunSelect(gun);
  menu().onBtnUnLockClick();
  EXPECT_EQ(crystals(), levels[0]->m_upNeedGold - 1);
  EXPECT_EQ(storedLevel(gun), 0);
  EXPECT_NE(data().getInt32(CacheKey::LAST_SELECT_GUN_ID, 1), gun) << "a locked gun is never the selection";

  // With first price A and second price B, the player holds A - 1 and now gets 1 + B, making A +
  // B. Unlocking takes A and leaves B, exactly enough for the upgrade, which then leaves 0.
  giveCrystals(1 + levels[1]->m_upNeedGold);
  menu().onBtnUnLockClick();
  EXPECT_EQ(storedLevel(gun), levels[0]->m_heroLevel);
  EXPECT_TRUE(data().getBool(CacheKey::make(CacheKey::GUN_UNLOCK, gun), false));
  EXPECT_EQ(data().getInt32(CacheKey::LAST_SELECT_GUN_ID, 1), gun);
  EXPECT_EQ(crystals(), levels[1]->m_upNeedGold);
  EXPECT_EQ(menu().m_textCrystalNum->text(), std::to_string(levels[1]->m_upNeedGold));
  EXPECT_TRUE(menu().m_btnUpGrade->gameObject().activeSelf());
  EXPECT_EQ(menu().m_textUpGradeCost->text(), std::to_string(levels[1]->m_upNeedGold));

  menu().onBtnUpGradeClick();
  EXPECT_EQ(storedLevel(gun), levels[1]->m_heroLevel);
  EXPECT_EQ(crystals(), 0);

  // Up to the top: only the top-level sign shows.
  data().setInt32(CacheKey::make(CacheKey::GUN_LEVEL, gun), static_cast<int>(levels.size()));
  // The level was written straight into the cache, so the gun is selected again to make the menu
  // redraw its buttons.
  menu().onGunSelect(gun);
  EXPECT_EQ(shop.offer(gun), GunShop::Offer::MAX_LEVEL);
  EXPECT_TRUE(menu().m_btnArrtMax->activeSelf());
  EXPECT_FALSE(menu().m_btnUpGrade->gameObject().activeSelf());
  EXPECT_FALSE(menu().m_btnUnLock->gameObject().activeSelf());
}

TEST_F(MainMenuTest, AStoredGunLevelOutsideItsTableIsClampedNeverIndexed) {
  const int gun = lockedGun();
  const int top = static_cast<int>(HeroAttrConfig::Instance().findHeroAttr(gun).size());
  GunShop shop(data());
  struct Case {
    int stored, want;
  };
  // A level above the table comes back as its top entry, a negative one as 0, even the smallest
  // int, and a valid 1 stays as it is.
  for (const Case c : {Case{99, top}, Case{-4, 0}, Case{INT32_MIN, 0}, Case{1, 1}}) {
    SCOPED_TRACE(c.stored);
    data().setInt32(CacheKey::make(CacheKey::GUN_LEVEL, gun), c.stored);
    EXPECT_EQ(shop.level(gun), c.want);
    menu().onGunSelect(gun);  // shows a price without indexing past the table
  }
  // The free gun counts as level 1 even when its stored level is damaged.
  data().setInt32(CacheKey::make(CacheKey::GUN_LEVEL, CacheKey::c_startingGunId), -4);
  // The lower bound differs for the starting gun: -4 gives 1 here, where a locked gun gives 0.
  EXPECT_EQ(shop.level(CacheKey::c_startingGunId), 1);
  platform::log::clearCaptured();
}

TEST_F(MainMenuTest, TheLastBattleButtonResumesTheSuspendedRunBetweenLevels) {
  // Hiding and showing makes the menu decide about the button afresh, with no suspended run
  // stored.
  UIMgr::Instance()->hideUI(UIMgr::UI_NAME_START_SELECT);
  UIMgr::Instance()->showUI(UIMgr::UI_NAME_START_SELECT);
  EXPECT_FALSE(menu().m_btnLastBattle->gameObject().activeSelf());

  restartWithSuspendedRun();
  ASSERT_TRUE(menu().m_btnLastBattle->gameObject().activeSelf());
  menu().m_btnLastBattle->click();
  step();
  EXPECT_FALSE(menu().gameObject().activeSelf());
  ASSERT_NE(player(), nullptr);
  EXPECT_EQ(HandlerCheckpoint::Instance()->CurrLevel(), 7);
  EXPECT_FALSE(UIBattle::Instance()->isBattleMode());
  // Resuming uses up the stored run, so the key is gone as soon as play goes on.
  EXPECT_FALSE(platform::PrefsStore::shared().hasKey(HandlerMgr::m_strBattleCache));
  // The resumed run waits after level 7, so the next-level button must open level 8.
  UIBattle::Instance()->gameObject().find("BtnNextLevel")->getComponent<platform::Button>()->click();
  EXPECT_EQ(HandlerCheckpoint::Instance()->CurrLevel(), 8);
}

}  // namespace
}  // namespace cg::test
