/*
 * Checks buying and selecting attached skills, from the shop's rules through the screen to the
 * hero of the next run. Crystals are given through HandlerItem, levels and the selection are read
 * from the cache, and the screen is opened and driven by button clicks. Skills are picked from the
 * configuration by whether their first level is free, so the tests depend on no particular id or
 * price. Level n is described by element n - 1 of a skill's list.
 */
#include "PlayerFixture.h"
#include "actors/PlayerBev.h"
#include "config/AttachSkillConfig.h"
#include "config/ItemConfig.h"
#include "config/MultiLanguage.h"
#include "config/SkillConfig.h"
#include "core/HandlerMgr.h"
#include "persist/CacheData.h"
#include "persist/CacheKey.h"
#include "persist/HandlerItem.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "ui/UIMgr.h"
#include "ui/UITextTip.h"
#include "ui/battle/AttachSkillShop.h"
#include "ui/battle/UIAttachSkill.h"
#include "ui/battle/UIStartSelect.h"

#include <gtest/gtest.h>

namespace cg::test {
namespace {

using Offer = AttachSkillShop::Offer;

class AttachSkillTest : public PlayerFixture {
 protected:
  static CacheData& data() { return *HandlerMgr::Instance()->cacheData(); }
  static int crystals() { return HandlerItem::Instance()->getItemCount(ItemConfig::c_itemCrystal); }
  static void giveCrystals(int n) { HandlerItem::Instance()->addItem(ItemConfig::c_itemCrystal, n); }
  // The raw saved level, 0 when nothing was written. It can differ from AttachSkillShop::level: a
  // free skill counts as level 1 with nothing saved, and a damaged value is clamped there but not
  // here.
  static int stored(int id) { return data().getInt32(CacheKey::make(CacheKey::ATTACH_SKILL_LEVEL, id), 0); }
  static int selection() { return data().getInt32(CacheKey::LAST_SELECT_ATTACH_SKILL_ID, 0); }
  static const std::vector<AttachSkillType::SkillInfo>& levels(int id) {
    return AttachSkillConfig::Instance().findAttachSkillType(id)->m_listSkillInfo;
  }
  /// The first configured skill whose first level is free (`free`) or costs crystals.
  static int skillWhoseFirstLevel(bool free) {
    for (const AttachSkillType* s : AttachSkillConfig::Instance().getListAttachSkillType()) {
      // Two levels are required so that the skill found still has an upgrade to offer once its
      // first level is owned.
      if ((s->m_listSkillInfo.front().m_cost == 0) == free && s->m_listSkillInfo.size() >= 2) return s->m_id;
    }
    // Zero means that no skill fits; callers check for it before using the id.
    return 0;
  }
  /// Opens the screen the way the player does: the menu's attached-skill button.
  UIAttachSkill& open() {
    UIStartSelect::Instance()->m_btnAttachSkill->click();
    step();
    auto* screen = UIMgr::Instance()->findUIAs<UIAttachSkill>(UIMgr::UI_NAME_ATTACH_SKILL);
    EXPECT_NE(screen, nullptr);
    EXPECT_TRUE(screen->gameObject().activeSelf());
    return *screen;
  }
  // The button's labels are reached by position: child 0 holds the caption and child 2 the price.
  // Reordering the button's children breaks these helpers.
  static std::string caption(const UIAttachSkill& s) {
    return s.m_btnUpGrade->gameObject().child(0)->getComponent<platform::TextLabel>()->text();
  }
  static std::string price(const UIAttachSkill& s) {
    return s.m_btnUpGrade->gameObject().child(2)->getComponent<platform::TextLabel>()->text();
  }
  static std::string tipText() { return UITextTip::Instance()->m_text->text(); }
};

TEST_F(AttachSkillTest, AFreeFirstLevelIsOwnedUnboughtAndItsUpgradeCostsTheSecondLevel) {
  const int id = skillWhoseFirstLevel(true);
  ASSERT_NE(id, 0);
  UIAttachSkill& screen = open();
  screen.onSkillSelect(id);
  AttachSkillShop shop(data());
  EXPECT_EQ(shop.level(id), 1);
  EXPECT_EQ(shop.offer(id), Offer::UPGRADE);
  EXPECT_EQ(selection(), id) << "an owned skill becomes the selection as soon as it is shown";
  EXPECT_EQ(screen.m_textLevel->text(), platform::log::formatRuntime(MultiLanguage::LC("UIAttachSkill_LV{0}->LV{1}"), 1, 2));
  EXPECT_EQ(caption(screen), MultiLanguage::LC("UIAttachSkill_UpGrade"));
  // Level 1 is already owned, so the price shown is that of level 2, at index 1.
  EXPECT_EQ(price(screen), std::to_string(levels(id)[1].m_cost));
  EXPECT_EQ(screen.m_textName->text(), MultiLanguage::LC(levels(id)[0].m_skillType->m_name));

  // Exactly the price is given, so the purchase must leave zero; this also shows that having just
  // enough is accepted.
  giveCrystals(levels(id)[1].m_cost);
  screen.m_btnUpGrade->click();
  EXPECT_EQ(stored(id), 2);
  EXPECT_EQ(crystals(), 0);
  // The menu's own crystal counter has to follow a purchase made on this screen.
  EXPECT_EQ(UIStartSelect::Instance()->m_textCrystalNum->text(), "0");
  EXPECT_EQ(screen.m_textIntroduce->text(), MultiLanguage::LC(levels(id)[1].m_skillType->m_des));
}

TEST_F(AttachSkillTest, ALockedSkillIsShownButNeverSelectedUntilItsUnlockIsPaid) {
  const int id = skillWhoseFirstLevel(false);
  ASSERT_NE(id, 0);
  UIAttachSkill& screen = open();
  const int before = selection();
  // If the locked skill were already selected, the checks that the selection stays unchanged would
  // prove nothing.
  ASSERT_NE(before, id);
  screen.onSkillSelect(id);
  EXPECT_EQ(screen.m_textLevel->text(), MultiLanguage::LC("UIAttachSkill_NotUnLock"));
  EXPECT_EQ(caption(screen), MultiLanguage::LC("UIAttachSkill_UnLock"));
  EXPECT_EQ(price(screen), std::to_string(levels(id)[0].m_cost));
  EXPECT_EQ(selection(), before);

  // One crystal short: a tip, nothing taken, nothing written.
  giveCrystals(levels(id)[0].m_cost - 1);
  screen.m_btnUpGrade->click();
  EXPECT_EQ(crystals(), levels(id)[0].m_cost - 1);
  EXPECT_EQ(stored(id), 0);
  EXPECT_EQ(selection(), before);
  EXPECT_EQ(tipText(), MultiLanguage::LC("UIAttachSkill_Crystal_Insufficient"));

  // The missing crystal brings the balance to exactly the price, so the same click now succeeds.
  giveCrystals(1);
  screen.m_btnUpGrade->click();
  EXPECT_EQ(stored(id), 1);
  EXPECT_EQ(crystals(), 0);
  // Paying for the unlock also selects the skill, without another onSkillSelect.
  EXPECT_EQ(selection(), id);
  EXPECT_EQ(caption(screen), MultiLanguage::LC("UIAttachSkill_UpGrade"));

  // The selected skill is the one the next run's hero casts.
  screen.m_btnClose->click();
  step();
  EXPECT_FALSE(screen.gameObject().activeSelf());
  // The run starts after the purchase, so the hero must pick up the newly selected skill and its
  // level from the saved data.
  startRun();
  ASSERT_NE(player()->AttachSkillType(), nullptr);
  EXPECT_EQ(player()->AttachSkillType(), levels(id)[0].m_skillType);
}

TEST_F(AttachSkillTest, TheTopLevelHidesTheButtonAndDamagedStoredLevelsAreClamped) {
  const int id = skillWhoseFirstLevel(false);
  const int top = static_cast<int>(levels(id).size());
  UIAttachSkill& screen = open();
  // Shop and screen work on the same cache, so a level written below is seen by both without
  // reopening either.
  AttachSkillShop shop(data());
  struct Case {
    int stored, level;
    Offer offer;
  };
  // Stored levels are clamped to the range from 0 to top: 99 becomes top, while -3 and the
  // smallest integer become 0 and offer the unlock again.
  for (const Case c : {Case{top, top, Offer::MAX_LEVEL}, Case{99, top, Offer::MAX_LEVEL}, Case{-3, 0, Offer::UNLOCK},
                       Case{INT32_MIN, 0, Offer::UNLOCK}}) {
    SCOPED_TRACE(c.stored);
    // Written straight to the cache, past the shop, because a purchase could not produce the
    // values outside the range.
    data().setInt32(CacheKey::make(CacheKey::ATTACH_SKILL_LEVEL, id), c.stored);
    EXPECT_EQ(shop.level(id), c.level);
    EXPECT_EQ(shop.offer(id), c.offer);
    screen.onSkillSelect(id);
    // The button is hidden at the top level and must come back for the next case, since the same
    // screen is reused.
    EXPECT_EQ(screen.m_btnUpGrade->gameObject().activeSelf(), c.offer != Offer::MAX_LEVEL);
  }
  // The last case left the level clamped to 0, so the screen shows the skill as locked.
  EXPECT_EQ(screen.m_textLevel->text(), MultiLanguage::LC("UIAttachSkill_NotUnLock"));
  data().setInt32(CacheKey::make(CacheKey::ATTACH_SKILL_LEVEL, id), top);
  // Owned at its top level, the skill is selected by being shown, and the run started below relies
  // on that selection.
  screen.onSkillSelect(id);
  EXPECT_EQ(screen.m_textLevel->text(), MultiLanguage::LC("UIAttachSkill_MAX_LEVEL"));
  giveCrystals(100000);
  // Calls the handler directly, as the button is hidden by now: the refusal must not depend on the
  // button being out of reach.
  screen.onBtnUpGradeClick();
  EXPECT_EQ(crystals(), 100000) << "nothing is sold past the top level";
  // A run started with a damaged level gets the top level's skill, never an index past it.
  data().setInt32(CacheKey::make(CacheKey::ATTACH_SKILL_LEVEL, id), 99);
  screen.m_btnClose->click();
  startRun();
  // The stored 99 would index far beyond the list; clamping makes it the last element, top - 1.
  EXPECT_EQ(player()->AttachSkillType(), levels(id)[static_cast<std::size_t>(top - 1)].m_skillType);
  platform::log::clearCaptured();
}

}  // namespace
}  // namespace cg::test
