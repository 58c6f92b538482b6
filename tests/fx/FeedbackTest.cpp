// The feedback of a hit on the game scene: the flash, the damage numbers, the shake, and
// the switches that turn them off. This executable counts heap allocations.
#include "PlayerFixture.h"
#include "actors/CameraFollow.h"
#include "actors/CrystalBev.h"
#include "actors/HandlerMob.h"
#include "actors/HitValues.h"
#include "actors/MobBev.h"
#include "actors/PlayerBev.h"
#include "actors/PlayerPhantomBev.h"
#include "actors/RoleRender.h"
#include "config/MobConfig.h"
#include "config/MultiLanguage.h"
#include "fx/DamageNumbers.h"
#include "fx/FeedbackSettings.h"
#include "fx/HitFlash.h"
#include "fx/ScreenShake.h"
#include "platform/memory/AllocationCounter.h"
#include "platform/physics/RigidBody2D.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <cmath>

namespace cg::test {
namespace {

using Kind = DamageNumbers::Kind;
using Toggle = FeedbackSettings::Toggle;

// Gives the tests one way to hit a mob, the hero or the crystal, and short access to what a hit
// changes: the picture, the numbers and the shake.
class FeedbackTest : public PlayerFixture {
 protected:
  static DamageNumbers& numbers() { return *DamageNumbers::Instance(); }
  static RoleBev& role(platform::SceneObject& gb) { return *gb.getComponent<RoleBev>(); }
  // Looked up through the role's render object at each call, so it returns the renderer whose
  // sprite the flash swaps.
  static platform::SpriteRenderer& picture(platform::SceneObject& gb) {
    return *role(gb).m_roleRender->gameObject().getComponent<platform::SpriteRenderer>();
  }
  // Goes through the IOnHit interface, so the same call serves each kind of target.
  static void hit(platform::SceneObject& gb, int damage, bool special = false) {
    HitValues values(damage);
    values.m_bSpecial = special;
    gb.getComponent<IOnHit>()->doDamage(values);
  }
  static const ScreenShake& shake() { return CameraFollow::Instance()->screenShake(); }
};

TEST_F(FeedbackTest, AHitShowsItsValueRisingInTheColourAndSizeOfItsKind) {
  startRun();
  platform::SceneObject* mob = spawnMob({3.0f, 0.0f});
  ASSERT_NE(mob, nullptr);
  struct Case {
    const char* what;
    platform::SceneObject* target;
    int damage;
    bool special;
    Kind kind;
  };
  // The killing hit comes last because the other cases need the mob alive.
  const Case cases[] = {
      {"plain", mob, 7, false, Kind::NORMAL},
      {"special", mob, 12, true, Kind::SPECIAL},
      {"on the hero", &player()->gameObject(), 3, false, Kind::DEFENDER},
      {"killing", mob, 1 << 20, false, Kind::LETHAL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Read before the hit, because the number shows the life actually taken: a hit of 1 << 20 on a
    // mob with 10 left would show 10.
    const int hp = role(*c.target).getRoleAttrValue(RoleData::AttrLevelType::CURR, RoleData::AttrType::HP);
    hit(*c.target, c.damage, c.special);
    const DamageNumbers::Number* number = numbers().latest();
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->m_value, std::min(c.damage, hp));  // what the hit took
    EXPECT_EQ(number->m_kind, c.kind);
    EXPECT_TRUE(number->m_gb->activeSelf());
  }
  // The kinds read apart: none shares both colour and size with another.
  const Kind kinds[] = {Kind::NORMAL, Kind::SPECIAL, Kind::LETHAL, Kind::DEFENDER};
  for (Kind a : kinds) {
    for (Kind b : kinds) {
      if (a == b) continue;
      EXPECT_FALSE(DamageNumbers::colorOf(a) == DamageNumbers::colorOf(b) &&
                   DamageNumbers::scaleOf(a) == DamageNumbers::scaleOf(b));
    }
  }
  EXPECT_GT(DamageNumbers::scaleOf(Kind::LETHAL), DamageNumbers::scaleOf(Kind::NORMAL));

  // Numbers are hidden and not destroyed when they expire, so this reference can still be used
  // after its lifetime is over.
  const DamageNumbers::Number& last = *numbers().latest();
  const float startY = last.m_gb->transform().position().y;
  stepSeconds(0.3);
  EXPECT_GT(last.m_gb->transform().position().y, startY);
  // Together with the 0.3 s above this is longer than a lifetime, so each number from the loop has
  // run out.
  stepSeconds(DamageNumbers::c_lifeSeconds);
  EXPECT_EQ(numbers().liveCount(), 0u);
  EXPECT_FALSE(last.m_gb->activeSelf());
}

TEST_F(FeedbackTest, NumbersComeFromAFixedPoolAndAHitAllocatesNothing) {
  startRun();
  platform::SceneObject* mob = spawnMob({3.0f, 0.0f});
  ASSERT_NE(mob, nullptr);
  // So much life keeps the mob from dying in this test; a death would add work of its own to the
  // allocation count.
  role(*mob).setRoleAttrValue(RoleData::AttrLevelType::CURR, RoleData::AttrType::HP, 1 << 30);
  // One round to warm up: the flash finds its twin, the renderer's lists grow to a full set.
  for (std::size_t i = 0; i < DamageNumbers::c_capacity; ++i) hit(*mob, 1);
  step(3);
  // Taken after the warm-up, so any number object created later shows as a difference.
  const std::size_t objects = numbers().gameObject().childCount();
  const long before = platform::allocationCount();
  // Three times the capacity without a frame in between: no number can expire, so the pool has to
  // take back numbers still in use.
  for (int i = 0; i < static_cast<int>(DamageNumbers::c_capacity) * 3; ++i) hit(*mob, 100 + i);
  EXPECT_EQ(platform::allocationCount(), before);
  EXPECT_EQ(numbers().gameObject().childCount(), objects);
  EXPECT_EQ(numbers().liveCount(), DamageNumbers::c_capacity);
  // The newest hit wins over the older ones. The last i is three times the capacity minus 1; with
  // a capacity of 10 the value would be 129.
  EXPECT_EQ(numbers().latest()->m_value, 100 + static_cast<int>(DamageNumbers::c_capacity) * 3 - 1);
}

TEST_F(FeedbackTest, ArtWithAWhiteTwinFlashesBrieflyAndArtWithoutOneNever) {
  startRun();
  platform::SceneObject* mob = spawnMob({3.0f, 0.0f});
  ASSERT_NE(mob, nullptr);
  role(*mob).setRoleAttrValue(RoleData::AttrLevelType::CURR, RoleData::AttrType::HP, 1000);
  const platform::SpriteRef own = picture(*mob).sprite();
  hit(*mob, 1);
  // The white twin is found by name: the sprite's own name with "_flash" added.
  EXPECT_EQ(picture(*mob).sprite()->name(), own->name() + "_flash");
  // The extra 0.05 s lets the frame that ends the flash pass before the original sprite is
  // expected back.
  stepSeconds(HitFlash::c_flashSeconds + 0.05);
  EXPECT_EQ(picture(*mob).sprite(), own);

  // The hero's art has no twin, so its sprite must be the same right after a hit.
  const platform::SpriteRef gun = picture(player()->gameObject()).sprite();
  hit(player()->gameObject(), 1);
  EXPECT_EQ(picture(player()->gameObject()).sprite(), gun);
}

TEST_F(FeedbackTest, EachSwitchTurnsItsEffectOffAndThePresetTurnsOffItsSet) {
  startRun();
  // The rest of the test switches one effect at a time and relies on starting from the defaults.
  for (const auto& row : FeedbackSettings::c_rows) EXPECT_EQ(FeedbackSettings::enabled(row.toggle), row.byDefault);
  platform::SceneObject* mob = spawnMob({3.0f, 0.0f});
  ASSERT_NE(mob, nullptr);
  // Enough life to survive the small hits below, so that the mob can still break apart near the
  // end.
  role(*mob).setRoleAttrValue(RoleData::AttrLevelType::CURR, RoleData::AttrType::HP, 1000);
  const platform::SpriteRef own = picture(*mob).sprite();
  CrystalBev& crystal = *CrystalBev::Instance();

  FeedbackSettings::setEnabled(Toggle::HIT_FLASH, false);
  hit(*mob, 1);
  EXPECT_EQ(picture(*mob).sprite(), own);

  FeedbackSettings::setEnabled(Toggle::DAMAGE_NUMBERS, false);
  // No frame runs between these readings and the hit, so an expiring number cannot hide a new one.
  const DamageNumbers::Number* before = numbers().latest();
  const std::size_t live = numbers().liveCount();
  hit(*mob, 5);
  EXPECT_EQ(numbers().latest(), before);
  EXPECT_EQ(numbers().liveCount(), live);

  FeedbackSettings::setEnabled(Toggle::SCREEN_SHAKE, false);
  hit(crystal.gameObject(), 1);
  EXPECT_EQ(shake().amount(), 0.0f);

  // The preset: no shake whatever its switch says, no after-images, half the fragments;
  // the flash and the numbers keep their own switches.
  for (const auto& row : FeedbackSettings::c_rows) FeedbackSettings::setEnabled(row.toggle, row.byDefault);
  FeedbackSettings::setEnabled(Toggle::LOW_EFFECTS, true);
  EXPECT_FALSE(FeedbackSettings::screenShake());
  EXPECT_FALSE(FeedbackSettings::afterImages());
  EXPECT_TRUE(FeedbackSettings::hitFlash());
  EXPECT_TRUE(FeedbackSettings::damageNumbers());
  EXPECT_EQ(FeedbackSettings::particleCount(6), 3u);
  // Halving never takes the last fragment away: 6 become 3, but 1 stays 1.
  EXPECT_EQ(FeedbackSettings::particleCount(1), 1u);
  hit(crystal.gameObject(), 1);
  EXPECT_EQ(shake().amount(), 0.0f);
  auto* phantoms = player()->gameObject().getComponent<PlayerPhantomBev>();
  ASSERT_NE(phantoms, nullptr);
  // The hero is moved fast so that standing still is not the reason for the missing after-images.
  player()->getComponent<platform::RigidBody2D>()->setVelocity({40.0f, 0.0f});
  step(3);
  EXPECT_EQ(phantoms->visibleCount(), 0u);

  platform::SceneObject* fragments = mob->find("Fragments");
  ASSERT_NE(fragments, nullptr);
  hit(*mob, 1 << 20);  // breaks apart with half its fragments
  std::size_t flying = 0;
  // Counts the fragments that are really shown, since a child can be active itself under an
  // inactive parent.
  for (std::size_t i = 0; i < fragments->childCount(); ++i) flying += fragments->child(i)->activeInHierarchy() ? 1 : 0;
  EXPECT_EQ(flying, FeedbackSettings::particleCount(fragments->childCount()));
  // Needs a mob with more than one fragment, because a single one is not halved.
  EXPECT_LT(flying, fragments->childCount());

  // Leaving the preset brings back the full count and the shake without setting any other switch.
  FeedbackSettings::setEnabled(Toggle::LOW_EFFECTS, false);
  EXPECT_EQ(FeedbackSettings::particleCount(6), 6u);
  hit(crystal.gameObject(), 1);
  EXPECT_GT(shake().amount(), 0.0f);
}

TEST_F(FeedbackTest, EverySwitchHasALabelInBothLanguages) {
  for (const int language : {MultiLanguage::c_chinese, MultiLanguage::c_english}) {
    MultiLanguage::setCurrLanguageIndex(language);
    // LC returns the key itself when no row exists, so a text equal to its key means that the
    // label is missing.
    for (const auto& row : FeedbackSettings::c_rows) EXPECT_NE(MultiLanguage::LC(row.labelKey), row.labelKey);
  }
  // The language index is shared with other tests, so the default is put back.
  MultiLanguage::setCurrLanguageIndex(MultiLanguage::c_chinese);
}

TEST_F(FeedbackTest, TheSwitchesAreRememberedAndAStoredValueThatIsNoChoiceReadsAsTheDefault) {
  FeedbackSettings::setEnabled(Toggle::DAMAGE_NUMBERS, false);
  FeedbackSettings::setEnabled(Toggle::LOW_EFFECTS, true);
  // Commits the two switches before the restart reads the store again.
  step();
  restartGame();
  EXPECT_FALSE(FeedbackSettings::enabled(Toggle::DAMAGE_NUMBERS));
  EXPECT_TRUE(FeedbackSettings::enabled(Toggle::LOW_EFFECTS));
  EXPECT_TRUE(FeedbackSettings::enabled(Toggle::HIT_FLASH));
  // Neither value is a valid choice: 7 is a number other than on or off, and "yes" is not a
  // number. The effect shows without a restart, so enabled() follows the store at the time of the
  // call.
  platform::PrefsStore::shared().setInt(FeedbackSettings::c_rows[0].prefKey, 7);
  platform::PrefsStore::shared().setString(FeedbackSettings::c_rows[3].prefKey, "yes");
  EXPECT_TRUE(FeedbackSettings::enabled(Toggle::HIT_FLASH));
  // This switch was on until the text replaced its value, so false is the default and not a
  // leftover.
  EXPECT_FALSE(FeedbackSettings::enabled(Toggle::LOW_EFFECTS));
}

// Works on the shake alone, without a scene. The amount has a ceiling of 1, each offset axis stays
// within c_maxOffset, and the amount never grows without a kick.
TEST(ScreenShake, StaysWithinItsReachHoweverManyKicksAndDiesDown) {
  ScreenShake shake;
  for (int i = 0; i < 20; ++i) shake.kick(ScreenShake::c_bossArrival);
  EXPECT_LE(shake.amount(), 1.0f);
  shake.kick(-5.0f);
  EXPECT_LE(shake.amount(), 1.0f);
  float largest = 0.0f;
  float previousAmount = shake.amount();
  // 200 updates of 0.005 s make 1 s. A full shake fades in 0.4 s, or 80 updates, so the remaining
  // ones also check that it stays at rest.
  for (int i = 0; i < 200; ++i) {
    shake.update(0.005f);
    const glm::vec2 o = shake.offset();
    EXPECT_LE(std::abs(o.x), ScreenShake::c_maxOffset);
    EXPECT_LE(std::abs(o.y), ScreenShake::c_maxOffset);
    // Remembers the largest movement, as a shake that never moved would pass the upper limits too.
    largest = std::max(largest, std::max(std::abs(o.x), std::abs(o.y)));
    EXPECT_LE(shake.amount(), previousAmount);
    previousAmount = shake.amount();
  }
  EXPECT_GT(largest, 0.5f * ScreenShake::c_maxOffset);  // it did shake
  EXPECT_EQ(shake.amount(), 0.0f);  // 1 s at 2.5 per second is more than a full shake
  EXPECT_EQ(shake.offset(), glm::vec2(0.0f));
}

TEST_F(FeedbackTest, TheCrystalHitAndABossArrivingShakeTheCameraAndTheShakeEnds) {
  startRun();
  step();
  // Taken after one frame, so the camera has already followed its target to its resting place.
  const glm::vec3 still = CameraFollow::Instance()->transform().position();
  hit(CrystalBev::Instance()->gameObject(), 1);
  // Read before any frame passes, so the amount has not begun to fade and equals the kick exactly.
  EXPECT_FLOAT_EQ(shake().amount(), ScreenShake::c_crystalHit);
  stepSeconds(1.0);
  EXPECT_EQ(shake().amount(), 0.0f);
  // The exact match shows that the shake is added on top of the followed position and leaves no
  // drift behind.
  EXPECT_EQ(CameraFollow::Instance()->transform().position(), still);

  const MobType* boss = MobConfig::Instance().findMobType(1001);
  ASSERT_NE(boss, nullptr);
  // The arrival kick comes from spawnMob itself. The earlier shake is at zero by now, so the
  // amount below is that of the boss alone.
  ASSERT_NE(HandlerMob::Instance()->spawnMob(*boss, {6.0f, 0.0f}), nullptr);
  EXPECT_FLOAT_EQ(shake().amount(), ScreenShake::c_bossArrival);
  step(5);
  EXPECT_NE(CameraFollow::Instance()->transform().position(), still);
}

}  // namespace
}  // namespace cg::test
