// Buffs on a role: one entry per add, time limits, intervals, the anger bonus, what is
// refused, and every buff the game ships.

#include "CombatFixture.h"
#include "combat/BuffEffectCtrl.h"
#include "combat/BuffEffect_Anger.h"
#include "combat/CommonSkill_AddBuffToSelf.h"
#include "config/BuffConfig.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <array>
#include <deque>

namespace cg::test {
namespace {

using Level = RoleBev::AttrLevelType;
using Attr = RoleBev::AttrType;

// The holder starts with 100 health, 20 attack and 60 movement speed, and the expected numbers
// below build on these. A second of game time is 64 frames.
class BuffTest : public CombatFixture {
 protected:
  void SetUp() override {
    CombatFixture::SetUp();
    m_role = makeActor("Holder", {0, 0}, "Mob", 100);
    setAttr(*m_role, Attr::AD, 20);
    setAttr(*m_role, Attr::MOVE_SPEED, 60);
    m_buffs = m_role->getComponent<BuffEffectCtrl>();
  }
  /// A buff record kept by the test.
  const BuffType& record(BuffEffectType effect, BuffClearType clear, std::initializer_list<const char*> effectValues,
                         std::initializer_list<const char*> clearValues = {}, int id = 0) {
    BuffType& b = m_records.emplace_back();
    // The record is already in the container when its id is taken, so the first generated id is
    // 7001. An explicit id lets two records share one.
    b.m_id = id != 0 ? id : 7000 + static_cast<int>(m_records.size());
    b.m_level = 1;
    b.m_effectType = effect;
    b.m_clearType = clear;
    for (const char* v : effectValues) b.m_effectValueContainer.pushValue(v);
    for (const char* v : clearValues) b.m_clearValueContainer.pushValue(v);
    return b;
  }
  // The holder is both giver and receiver. This overload goes by the id of a configured buff,
  // while the one below hands over a record directly and so needs no configuration entry.
  void add(int buffId) { m_buffs->addBuff(buffId, &m_role->gameObject(), &m_role->gameObject(), nullptr); }
  void add(const BuffType& b) { m_buffs->addBuffType(b, &m_role->gameObject(), &m_role->gameObject()); }
  int curr(Attr a) const { return m_role->getRoleAttrValue(Level::CURR, a); }
  int max(Attr a) const { return m_role->getRoleAttrValue(Level::MAX, a); }
  void setHp(int hp) { m_role->setRoleAttrValue(Level::CURR, Attr::HP, hp); }

  TestRole* m_role = nullptr;
  BuffEffectCtrl* m_buffs = nullptr;
  // A deque, because adding at its end leaves references to earlier records valid; a vector could
  // move them while a test still uses one.
  std::deque<BuffType> m_records;
};

TEST_F(BuffTest, EachAddIsItsOwnEntryAndRemoveTakesTheFirst) {
  add(21);  // +3 maximum attack
  add(21);
  EXPECT_EQ(max(Attr::AD), 26);
  EXPECT_EQ(curr(Attr::AD), 26);
  EXPECT_EQ(m_buffs->getAllBuffID(), (std::vector<int>{21, 21}));
  ASSERT_EQ(m_buffs->getAllBuff().size(), 2u);
  EXPECT_EQ(m_buffs->getAllBuff()[1]->m_id, 21);
  m_buffs->removeBuff(21);
  EXPECT_EQ(max(Attr::AD), 23) << "one application is taken back, the other stays";
  m_buffs->removeBuff(99);  // not active: nothing
  EXPECT_EQ(m_buffs->getAllBuffID(), std::vector<int>{21});
  m_buffs->removeBuff(21);
  EXPECT_EQ(max(Attr::AD), 20);
  EXPECT_TRUE(m_buffs->getAllBuffID().empty());

  // Two records under one id: the one added first is the one removed.
  const BuffType& five = record(ConfigPB::BUFF_EFFECT_FIXED_ATTR_VALUE, ConfigPB::BUFF_CLEAR_NONE,
                                {"attr_level_type:1", "attr_type:5", "effect_value:5"}, {}, 6000);
  const BuffType& seven = record(ConfigPB::BUFF_EFFECT_FIXED_ATTR_VALUE, ConfigPB::BUFF_CLEAR_NONE,
                                 {"attr_level_type:1", "attr_type:5", "effect_value:7"}, {}, 6000);
  add(five);
  add(seven);
  // Both together give 20 + 5 + 7 = 32. Taking back the 5 leaves 27, whereas taking the newer
  // entry would leave 25, so the result shows which one went.
  m_buffs->removeBuff(6000);
  EXPECT_EQ(max(Attr::AD), 27);
}

TEST_F(BuffTest, OnlyTimeLimitedBuffsEndByThemselvesAtTheFirstTickAfterTheirHoldTime) {
  struct Case {
    const char* what;
    BuffClearType clear;
    bool ends;
  };
  const Case cases[] = {
      {"time", ConfigPB::BUFF_CLEAR_TIME, true},
      {"none", ConfigPB::BUFF_CLEAR_NONE, false},
      {"on hit", ConfigPB::BUFF_CLEAR_ONHIT, false},
  };
  for (const Case& c : cases) {
    // The same hold time goes into all three records, so the clear type alone decides whether the
    // buff ends.
    add(record(ConfigPB::BUFF_EFFECT_FIXED_ATTR_VALUE, c.clear, {"attr_level_type:1", "attr_type:5", "effect_value:8"},
               {"hold_time:5000"}));
    frames(319);  // 5 s are 320 frames
    EXPECT_EQ(max(Attr::AD), 28) << c.what << ": still on just before 5 s";
    frames(1);
    EXPECT_EQ(max(Attr::AD), c.ends ? 20 : 28) << c.what;
    EXPECT_EQ(m_buffs->getAllBuffID().empty(), c.ends) << c.what;
    frames(64 * 60);
    EXPECT_EQ(max(Attr::AD), c.ends ? 20 : 28) << c.what << ": a minute later";
    // Clears what the untimed cases left running, so that the next case starts from 20 attack
    // again.
    m_buffs->stopAllBuffEffect();
    EXPECT_EQ(max(Attr::AD), 20) << c.what;
  }
}

TEST_F(BuffTest, BuffsEndingInOneTickAllEndAndTheRestRunOn) {
  // The order matters: two entries that end together are neighbours, and a third stands behind one
  // that stays. A sweep that steps on after erasing an entry would miss the second 801. The sum is
  // 3 * 50 + 65 = 215, and 256 frames end the 50s but not the 65, which needs 320.
  add(801);  // Overdrive: +50 shooting speed for 4 s
  add(801);
  add(802);  // +65 for 5 s
  add(801);
  EXPECT_EQ(max(Attr::SHOOT_SPEED_ADDITION), 215);
  frames(4 * 64);
  EXPECT_EQ(max(Attr::SHOOT_SPEED_ADDITION), 65) << "the three that ended in the same tick all ended";
  EXPECT_EQ(m_buffs->getAllBuffID(), std::vector<int>{802});
}

TEST_F(BuffTest, ALoopBuffAppliesAtOnceThenOncePerIntervalAndAtMostOncePerTick) {
  const BuffType& heal = record(ConfigPB::BUFF_EFFECT_LOOP_ATTR_VALUE, ConfigPB::BUFF_CLEAR_NONE,
                                {"attr_level_type:0", "attr_type:1", "effect_value:5", "effect_interval_time:1"});
  setHp(80);
  add(heal);
  EXPECT_EQ(hp(*m_role), 85) << "at once";
  frames(63);
  EXPECT_EQ(hp(*m_role), 85);
  frames(1);
  EXPECT_EQ(hp(*m_role), 90) << "one second later";
  // Three more heals are due, but 90 + 15 would be 105, so the last one is cut off at 100.
  frames(3 * 64);
  EXPECT_EQ(hp(*m_role), 100) << "never above the maximum";

  // Ten seconds without ticks (a dead holder): the missing heals follow one per tick.
  setHp(40);
  // The buff has just healed on its interval, so exactly ten intervals of 64 frames fall due in
  // the 640 frames without ticks. They are paid out one per tick, 40 + 10 * 5 = 90, and the
  // eleventh tick finds nothing due.
  m_buffs->setEnabled(false);
  frames(10 * 64);
  m_buffs->setEnabled(true);
  frames(1);
  EXPECT_EQ(hp(*m_role), 45);
  frames(1);
  EXPECT_EQ(hp(*m_role), 50);
  frames(8);
  EXPECT_EQ(hp(*m_role), 90) << "ten heals in ten ticks";
  frames(1);
  EXPECT_EQ(hp(*m_role), 90) << "then back to once a second";

  // Removing a fixed attribute buff takes its value back; removing this one just stops further
  // heals.
  m_buffs->removeBuff(heal.m_id);
  EXPECT_EQ(hp(*m_role), 90) << "what was healed stays";
}

TEST_F(BuffTest, AngerBonusFollowsTheHealthLost) {
  struct Case {
    float scale;
    int hp, maxHp, baseAd;
    int bonus;
  };
  // The bonus is scale * lost share of health * base attack, as a whole number: 1.2 * 0.5 * 20 =
  // 12, and 0.3 * 0.67 * 7 = 1.407 gives 1. The lost share stays between 0 and 1, so 150 of 100
  // health gives nothing and -10 gives 20, not 22. A maximum of 0 gives no bonus.
  const Case cases[] = {
      {1.0f, 50, 100, 20, 10}, {1.0f, 100, 100, 20, 0}, {1.0f, 25, 100, 20, 15}, {1.0f, 0, 100, 20, 20},
      {1.2f, 50, 100, 20, 12}, {0.3f, 33, 100, 7, 1},   {1.0f, 0, 0, 20, 0},     {1.0f, 5, 0, 20, 0},
      {1.0f, 150, 100, 20, 0}, {1.0f, -10, 100, 20, 20},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BuffEffect_Anger::bonusFor(c.scale, c.hp, c.maxHp, c.baseAd), c.bonus)
        << c.scale << " at " << c.hp << "/" << c.maxHp << " on " << c.baseAd;
  }

  // The value is a percentage, so 100 means a scale of 1. The bonus is worked out in the tick,
  // which is why a frame follows each change of health before the attack is read.
  const BuffType& anger = record(ConfigPB::BUFF_EFFECT_CTRL_ANGER, ConfigPB::BUFF_CLEAR_NONE, {"effect_value:100"});
  add(anger);
  frames(1);
  EXPECT_EQ(max(Attr::AD), 20) << "full health: no bonus";
  setHp(50);
  frames(1);
  EXPECT_EQ(max(Attr::AD), 30);
  EXPECT_EQ(curr(Attr::AD), 30);
  // Were the bonus part of its own base, the next tick at half health would take 50% of 30 and the
  // attack would climb from frame to frame.
  frames(5);
  EXPECT_EQ(max(Attr::AD), 30) << "the bonus is not counted into its own base";
  setHp(25);
  frames(1);
  EXPECT_EQ(max(Attr::AD), 35);
  setHp(100);
  frames(1);
  EXPECT_EQ(max(Attr::AD), 20);
  // Removal happens while a bonus of 10 is in force, so both the current and the maximum attack
  // must give it back.
  setHp(50);
  frames(1);
  m_buffs->removeBuff(anger.m_id);
  EXPECT_EQ(max(Attr::AD), 20);
  EXPECT_EQ(curr(Attr::AD), 20);

  // No maximum health: no bonus rather than a bonus of NaN.
  m_role->roleData().initAttrValue(Attr::HP, 0);
  add(anger);
  frames(3);
  EXPECT_EQ(max(Attr::AD), 20);
  EXPECT_EQ(curr(Attr::AD), 20);
}

TEST_F(BuffTest, UnknownEmptyAndControlStateBuffsLeaveNoEntry) {
  platform::log::clearCaptured();
  add(4242);
  EXPECT_TRUE(platform::log::capturedContains(platform::log::Level::Error,
                                              "BuffEffectCtrl::addBuff buffId4242 not find BuffType"));
  add(record(ConfigPB::BUFF_EFFECT_NONE, ConfigPB::BUFF_CLEAR_NONE, {}, {}, 6001));
  EXPECT_TRUE(platform::log::capturedContains(platform::log::Level::Error,
                                              "BuffEffectCtrl::addBuff buffId6001 effectType is none"));
  platform::log::clearCaptured();
  // Unlike the two before it, this effect type is turned down without an error in the log, yet it
  // leaves no entry either.
  add(record(ConfigPB::BUFF_EFFECT_CTRL_STATE, ConfigPB::BUFF_CLEAR_NONE, {}, {}, 6002));
  EXPECT_FALSE(platform::log::capturedContains(platform::log::Level::Error, "6002"));
  EXPECT_TRUE(m_buffs->getAllBuffID().empty());
  EXPECT_EQ(max(Attr::AD), 20);
}

TEST_F(BuffTest, TheFrostTrapSlowStopsAtAStandstillAndEndsWithTheSpeedItHad) {
  // 60 - 90 reads as 0, not -30. Ending the slow must not simply add 90 to that 0, which would
  // leave the holder faster than before.
  add(901);  // -90 maximum speed for 2.5 s, on a speed of 60
  EXPECT_EQ(max(Attr::MOVE_SPEED), 0);
  EXPECT_EQ(curr(Attr::MOVE_SPEED), 0);
  frames(64);
  add(901);  // stepped on again a second later
  // Each slow lasts 160 frames. The first ends here at frame 64 + 96 = 160; the second began at
  // frame 64 and ends at 224, after the next 64 frames.
  frames(64 + 32);
  EXPECT_EQ(curr(Attr::MOVE_SPEED), 0) << "the first slow ended, the second still holds";
  frames(64);
  EXPECT_EQ(max(Attr::MOVE_SPEED), 60);
  EXPECT_EQ(curr(Attr::MOVE_SPEED), 60);
}

TEST_F(BuffTest, TheBossEnrageRaisesItsAttackForSixSeconds) {
  // The boss's self-buff skill (323) gives it buff 811 through its own hit.
  auto* enrage = m_role->gameObject().addComponent<CommonSkill_AddBuffToSelf>();
  enrage->setSkillTypeId(323);
  frames(1);
  ASSERT_EQ(enrage->castSkill(), SkillShowBase::CastRes::SUCCESS);
  // No frame runs between the cast and this check, so the cast itself must already have applied
  // the buff.
  EXPECT_EQ(curr(Attr::AD), 30);
  EXPECT_EQ(m_buffs->getAllBuffID(), std::vector<int>{811});
  frames(6 * 64);
  EXPECT_EQ(m_buffs->getAllBuffID(), std::vector<int>{});
  EXPECT_EQ(max(Attr::AD), 20);
  EXPECT_EQ(curr(Attr::AD), 20);
}

// Every buff the configuration ships does what its record says on an actor with ordinary
// attributes, and a fixed one leaves nothing behind when it stops.
TEST_F(BuffTest, EveryShippedBuffActsOnItsAttribute) {
  const std::vector<const BuffType*> all = BuffConfig::Instance().allBuffTypes();
  ASSERT_GT(all.size(), 60u);
  for (const BuffType* b : all) {
    SCOPED_TRACE("buff " + std::to_string(b->m_id));
    TestRole* role = makeActor("Holder" + std::to_string(b->m_id), {5, 5}, "Mob", 100);
    // Enough of each attribute for a change to show; with an attack of 0 the anger bonus would
    // always be 0.
    for (Attr a : {Attr::AD, Attr::MP, Attr::MOVE_SPEED}) setAttr(*role, a, 40);
    auto* buffs = role->getComponent<BuffEffectCtrl>();
    frames(1);
    // The snapshot is indexed by level, then attribute, with current values in row 0 and maximum
    // values in row 1. The branches below correct it where a change is meant to last, and the end
    // of the loop compares everything with it.
    std::array<std::array<int, 23>, 2> before{};
    for (int l = 0; l < 2; ++l)
      for (int t = 0; t < 23; ++t) before[l][t] = role->getRoleAttrValue(Level(l), Attr(t));
    const ValueContainer& v = b->m_effectValueContainer;
    const auto type = Attr(v.getInt(ValueContainer::BuffKey_AttrType, false));
    const auto level = Level(v.getInt(ValueContainer::BuffKey_AttrLevelType, false));
    const int value = v.getInt(ValueContainer::BuffKey_EffectValue, false);
    switch (b->m_effectType) {
      case ConfigPB::BUFF_EFFECT_FIXED_ATTR_VALUE: {
        buffs->addBuff(b->m_id, &role->gameObject(), &role->gameObject(), nullptr);
        // Attributes stop at 0, so a slow of 90 on a speed of 40 is expected to read 0.
        const int expected = std::max(0, before[int(level)][int(type)] + value);
        EXPECT_EQ(role->getRoleAttrValue(level, type), expected);
        // A change of the maximum carries the current value along, so both must show the same
        // number.
        if (level == Level::MAX) {
          EXPECT_EQ(role->getRoleAttrValue(Level::CURR, type), expected);
        }
        if (b->m_clearType == ConfigPB::BUFF_CLEAR_TIME) {
          // The hold time is in milliseconds: 2500 * 64 / 1000 = 160 frames. The division drops
          // fractions, and the extra frame makes up for that.
          frames(static_cast<int>(b->m_clearValueContainer.getInt(ValueContainer::BuffKey_BuffHoldTime, false) * 64 /
                                  1000) +
                 1);
          EXPECT_TRUE(buffs->getAllBuffID().empty()) << "a time-limited buff ends";
        } else {
          buffs->removeBuff(b->m_id);
        }
        break;
      }
      case ConfigPB::BUFF_EFFECT_LOOP_ATTR_VALUE:
        // Half health leaves room for two heals below the maximum of 100, which would otherwise
        // cut them short.
        role->setRoleAttrValue(Level::CURR, Attr::HP, 50);
        before[0][int(Attr::HP)] = 50;
        buffs->addBuff(b->m_id, &role->gameObject(), &role->gameObject(), nullptr);
        EXPECT_EQ(role->getRoleAttrValue(level, type), 50 + value);
        // The interval is in seconds, unlike the hold time, so it is multiplied by 64 directly.
        frames(v.getInt(ValueContainer::BuffKey_EffectIntervalTime, false) * 64);
        EXPECT_EQ(role->getRoleAttrValue(level, type), 50 + 2 * value);
        buffs->removeBuff(b->m_id);
        before[0][int(Attr::HP)] = 50 + 2 * value;  // a heal stays
        break;
      case ConfigPB::BUFF_EFFECT_CTRL_ANGER: {
        role->setRoleAttrValue(Level::CURR, Attr::HP, 25);
        before[0][int(Attr::HP)] = 25;
        buffs->addBuff(b->m_id, &role->gameObject(), &role->gameObject(), nullptr);
        frames(1);
        // At 25 of 100 health the lost share is 0.75, and the base attack is 40, so a value of 100
        // percent gives 30. The check that follows keeps a bonus cut down to 0 from passing
        // unnoticed.
        const int bonus = static_cast<int>(v.getFloatByPercent(ValueContainer::BuffKey_EffectValue, false) * 0.75 * 40);
        EXPECT_GT(bonus, 0);
        EXPECT_EQ(role->getRoleAttrValue(Level::CURR, Attr::AD), 40 + bonus);
        buffs->removeBuff(b->m_id);
        break;
      }
      // Shipping a buff with another effect type fails here until a branch says what it should do.
      default:
        ADD_FAILURE() << "a shipped buff with an effect the game does not run";
    }
    // Comparing both levels of all 23 attributes also catches a buff that touches one its record
    // does not name.
    for (int l = 0; l < 2; ++l)
      for (int t = 0; t < 23; ++t)
        EXPECT_EQ(role->getRoleAttrValue(Level(l), Attr(t)), before[l][t]) << "level " << l << " attribute " << t;
    role->gameObject().destroy();
  }
}

}  // namespace
}  // namespace cg::test
