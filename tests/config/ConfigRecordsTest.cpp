// Records as the game reads them: unit and colour conversions done at load, links between
// tables, multi-row ids, copies and lookups of missing keys.

#include "ConfigTestSupport.h"
#include "config/AttachSkillConfig.h"
#include "config/BulletConfig.h"
#include "config/ConfigMgr.h"
#include "config/GlobalConfig.h"
#include "config/HeroAttrConfig.h"
#include "config/HeroConfig.h"
#include "config/ItemConfig.h"
#include "config/MobAttrConfig.h"
#include "config/MobConfig.h"
#include "config/MobResourcesConfig.h"
#include "config/PlayerPropsConfig.h"
#include "config/PortalSpawnMobConfig.h"
#include "config/SkillConfig.h"
#include "config/SkillEffectConfig.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"

#include <algorithm>
#include <set>

namespace cg::test {
namespace {

namespace log = platform::log;

// The manager is a member here, so the record pointers a test obtains stay valid until the test
// ends, as long as it does not load again.
class ConfigRecordsTest : public ConfigTest {
 protected:
  // A failed ASSERT leaves only this helper, not the calling test. The failure is still reported,
  // but the test runs on, which is why the callers check looked-up pointers before using them.
  void load(std::string_view text) {
    std::string error;
    ASSERT_TRUE(m_mgr.loadFromTable(tableFromText(text), error)) << error;
  }
  ConfigMgr m_mgr;
};

TEST_F(ConfigRecordsTest, MobColourIsConvertedFrom256ths) {
  struct Case {
    std::vector<int> channels;
    glm::vec4 colour;
  };
  // Each channel is divided by 256, not 255: 255 / 256 = 0.99609375 and 128 / 256 = 0.5, so only
  // 256 gives a full 1.0. Alpha is 1 in every case.
  const Case cases[] = {
      {{255, 128, 0}, {0.99609375f, 0.5f, 0.0f, 1.0f}},
      {{256, 256, 256}, {1.0f, 1.0f, 1.0f, 1.0f}},
      {{64, 32, 16, 200}, {0.25f, 0.125f, 0.0625f, 1.0f}},  // a fourth entry is not alpha
      {{10, 20}, {1.0f, 1.0f, 1.0f, 1.0f}},                 // too short: opaque white
      {{}, {1.0f, 1.0f, 1.0f, 1.0f}},
  };
  for (const auto& c : cases) {
    const glm::vec4 colour = MobResourcesType::colorFromChannels(c.channels);
    for (int i = 0; i < 4; ++i)
      EXPECT_FLOAT_EQ(colour[i], c.colour[i]) << "channel " << i << " of case " << c.channels.size();
  }
  // The same conversion again, this time through a loaded row, to show that the record stores the
  // converted colour.
  load(R"(MobResourcesConfig { ID: 4 PrefabABKey: "Mobs/Chaser" ColorScale: [255, 128, 0] CanSplit: true })");
  const MobResourcesType* res = MobResourcesConfig::Instance().findMobResourcesType(4);
  ASSERT_NE(res, nullptr);
  EXPECT_FLOAT_EQ(res->m_colorScale.r, 0.99609375f);
  EXPECT_FLOAT_EQ(res->m_colorScale.g, 0.5f);
  EXPECT_EQ(res->m_prefabABKey, "Mobs/Chaser");
  EXPECT_TRUE(res->m_bCanSplit);
}

TEST_F(ConfigRecordsTest, TimesSpeedsAndOffsetsAreConvertedAtLoad) {
  // Speeds and offsets are in hundredths, so 1500 becomes 15 and 50 becomes 0.5. Times are in
  // milliseconds, so a MaxFlyTime of 2500 becomes 2.5 seconds and a Stiff of 200 becomes 0.2.
  load(R"(
    BulletConfig { ID: 7 BulletRes: "Bullets/B" Speed: 1500 StartOffset: 50 MaxFlyTime: 2500 Layer: 13
                   RangeHitRadius: 160 ValueContainer: ["bullet_num:2"] }
    SkillConfig { ID: 3 CastType: 3101 Stiff: 200 CD: 1500 CostMP: 4 Effects: [9, 8] ValueContainer: ["bullet_id:7"] }
    PlayerPropsConfig { ID: 2 AIRange: 6 Cost: 300 }
  )");
  const BulletType* bullet = BulletConfig::Instance().findBulletType(7);
  ASSERT_NE(bullet, nullptr);
  EXPECT_FLOAT_EQ(bullet->m_speed, 15.0f);
  EXPECT_FLOAT_EQ(bullet->m_startOffset, 0.5f);
  EXPECT_FLOAT_EQ(bullet->m_maxFlyTime, 2.5f);
  EXPECT_EQ(bullet->m_rangeHitRadius, 160);  // kept in hundredths: the blast converts it
  // Entries of ValueContainer have the form "name:value" and are read by name, so "bullet_num:2"
  // yields 2.
  EXPECT_EQ(bullet->getInt(ValueContainer::SkillKey_BulletNum, true), 2);

  const SkillType* skill = SkillConfig::Instance().findSkillType(3);
  ASSERT_NE(skill, nullptr);
  EXPECT_FLOAT_EQ(skill->m_stiff, 0.2f);
  EXPECT_FLOAT_EQ(skill->m_cd, 1.5f);
  // The effect IDs keep the order of the row and are not sorted.
  EXPECT_EQ(skill->m_arrayEffects, (std::vector<int>{9, 8}));
  EXPECT_EQ(skill->getInt(ValueContainer::SkillKey_BulletID, true), 7);

  const PlayerPropsType* props = PlayerPropsConfig::Instance().findPlayerPropsType(2);
  ASSERT_NE(props, nullptr);
  // The range is stored squared (6 * 6 = 36), so it must be compared with a squared distance.
  EXPECT_EQ(props->m_aiRangeSqr, 36);
}

TEST_F(ConfigRecordsTest, RandomBoomEffectPicksEveryEntryAndNothingWhenEmpty) {
  load(R"(
    BulletConfig { ID: 1 BoomEffectRes: ["Effect/A", "Effect/B"] }
    BulletConfig { ID: 2 }
  )");
  // A fixed seed makes the draws repeatable. With two entries, 50 fair draws would miss one of
  // them with a chance of about 2 / 2^50.
  platform::Random::engine().seed(3);
  std::set<std::string> seen;
  for (int i = 0; i < 50; ++i) seen.insert(BulletConfig::Instance().findBulletType(1)->getRandomBoomEffect());
  EXPECT_EQ(seen, (std::set<std::string>{"Effect/A", "Effect/B"}));
  // An empty list must give an empty string instead of drawing an index from nothing.
  EXPECT_EQ(BulletConfig::Instance().findBulletType(2)->getRandomBoomEffect(), "");
}

TEST_F(ConfigRecordsTest, MobsLinkTheirAttributesAndLooksOrLeaveTheLinkAbsent) {
  // Mob 101 has both links resolved. Mob 102 names attribute row 99, which does not exist, and
  // also leaves out its skill and drop lists.
  load(R"(
    MobAttrConfig { ID: 1 Hp: 45 Ad: 5 MoveSpeed: 200 MoveSpeedRandom: 30 ImmunityControl: true }
    MobResourcesConfig { ID: 2 PrefabABKey: "Mobs/Chaser" }
    MobConfig { ID: 101 MobAttrID: 1 MobResID: 2 SelfSkillIDs: [301, 302] DropItems: [1, 2] }
    MobConfig { ID: 102 MobAttrID: 99 MobResID: 2 }
  )");
  const MobType* mob = MobConfig::Instance().findMobType(101);
  ASSERT_NE(mob, nullptr);
  ASSERT_NE(mob->m_mobAttrType, nullptr);
  EXPECT_EQ(mob->m_mobAttrType->m_hp, 45);
  EXPECT_EQ(mob->m_mobAttrType->m_randomMoveSpeed, 30);
  EXPECT_TRUE(mob->m_mobAttrType->m_bImmunityControl);
  // Comparing addresses shows that the link points at the record held by the resources table, not
  // at a copy.
  EXPECT_EQ(mob->m_mobResourcesType, MobResourcesConfig::Instance().findMobResourcesType(2));
  EXPECT_EQ(mob->m_selfSkills, (std::vector<int>{301, 302}));
  EXPECT_EQ(mob->m_dropItems, (std::vector<int>{1, 2}));

  const MobType* broken = MobConfig::Instance().findMobType(102);
  ASSERT_NE(broken, nullptr);
  // A broken link does not reject the mob: the record stays with a null pointer, so code reading
  // m_mobAttrType has to expect null.
  EXPECT_EQ(broken->m_mobAttrType, nullptr);
  EXPECT_TRUE(broken->m_selfSkills.empty());
  EXPECT_TRUE(broken->m_dropItems.empty());
  EXPECT_EQ(MobConfig::Instance().findMobType(103), nullptr);
  EXPECT_EQ(log::errorCount(), 0u) << "building records and looking up missing keys logs nothing";
}

TEST_F(ConfigRecordsTest, AttachSkillRowsWithOneIdBecomeLevelsInFileOrder) {
  // Repeating an ID is legal in this table, while in MobConfig it makes the file unusable. Rows 1
  // and 3 share ID 3 and become its levels, costing 0 and 300; the row of ID 5 between them does
  // not split the group.
  load(R"(
    SkillConfig { ID: 10 CastType: 1001 }
    SkillConfig { ID: 11 CastType: 1002 }
    AttachSkillConfig { ID: 3 SkillID: 10 UnLockCost: 0 }
    AttachSkillConfig { ID: 5 SkillID: 11 UnLockCost: 600 }
    AttachSkillConfig { ID: 3 SkillID: 12 UnLockCost: 300 }
  )");
  const AttachSkillType* sprint = AttachSkillConfig::Instance().findAttachSkillType(3);
  ASSERT_NE(sprint, nullptr);
  ASSERT_EQ(sprint->m_listSkillInfo.size(), 2u);
  EXPECT_EQ(sprint->m_listSkillInfo[0].m_skillType, SkillConfig::Instance().findSkillType(10));
  EXPECT_EQ(sprint->m_listSkillInfo[0].m_cost, 0);
  // The level is kept although its skill is unknown; dropping it would shift the index of later
  // levels.
  EXPECT_EQ(sprint->m_listSkillInfo[1].m_skillType, nullptr) << "skill 12 has no record";
  EXPECT_EQ(sprint->m_listSkillInfo[1].m_cost, 300);

  const auto all = AttachSkillConfig::Instance().getListAttachSkillType();
  // Three rows give two skills, listed in the order in which each ID first appears.
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]->m_id, 3);
  EXPECT_EQ(all[1]->m_id, 5);
}

TEST_F(ConfigRecordsTest, HeroesAndTheirLevelsKeepFileOrder) {
  // Hero 2 stands before hero 1, and the levels of hero 1 are interrupted by a row of hero 2, so
  // sorting by ID or taking only neighbouring rows would fail the checks below.
  load(R"(
    HeroConfig { ID: 2 Name: "B" }
    HeroConfig { ID: 1 IsFree: true Name: "A" }
    HeroAttrConfig { ID: 1 HeroID: 1 HeroLevel: 1 Hp: 100 }
    HeroAttrConfig { ID: 2 HeroID: 2 HeroLevel: 1 Hp: 130 }
    HeroAttrConfig { ID: 3 HeroID: 1 HeroLevel: 2 Hp: 120 UpNeedGold: 300 }
  )");
  const auto heroes = HeroConfig::Instance().getAllHeroType();
  ASSERT_EQ(heroes.size(), 2u);
  EXPECT_EQ(heroes[0]->m_id, 2);
  EXPECT_TRUE(heroes[1]->m_bFree);
  // The argument is matched with HeroID, not with the row's own ID: hero 1 gets rows 1 and 3.
  const auto levels = HeroAttrConfig::Instance().findHeroAttr(1);
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_EQ(levels[0]->m_hp, 100);
  EXPECT_EQ(levels[1]->m_heroLevel, 2);
  EXPECT_EQ(levels[1]->m_upNeedGold, 300);
  EXPECT_TRUE(HeroAttrConfig::Instance().findHeroAttr(9).empty());
}

TEST_F(ConfigRecordsTest, ItemLookupsHandOutCopies) {
  load(R"(
    ItemConfig { ID: 11 Name: "Crystal" ItemSumType: ITEM_TYPE_ENUM_CURRENCY CanSuperimpose: true }
    ItemConfig { ID: 7 Name: "Odd" }
  )");
  // Items come back by value in an optional, unlike the mob or skill lookups, which return
  // pointers to the shared record.
  auto crystal = ItemConfig::Instance().findItemType(11);
  ASSERT_TRUE(crystal.has_value());
  crystal->m_name = "changed";
  crystal->m_canSuperimpose = false;
  // A fresh lookup is needed here: it reads the table again and shows that the edits above reached
  // only the local copy.
  EXPECT_EQ(ItemConfig::Instance().findItemType(11)->m_name, "Crystal");
  EXPECT_TRUE(ItemConfig::Instance().findItemType(11)->m_canSuperimpose);
  // An item without a type is reported while loading, and kept.
  EXPECT_TRUE(log::capturedContains(log::Level::Error, "item7 m_subEnum == ConfigPB.ItemSumTypeEnum.ItemTypeEnumNone"));
  EXPECT_TRUE(ItemConfig::Instance().findItemType(7).has_value());
  EXPECT_FALSE(ItemConfig::Instance().findItemType(8).has_value());
}

TEST_F(ConfigRecordsTest, GlobalValuesAndEffectsByKey) {
  // 5000000000 does not fit in 32 bits, so this row fails if the value is narrowed anywhere on the
  // way from the file to the lookup.
  load(R"(
    GlobalConfig { Key: "hero_revive_coin_num" Value: 5000000000 }
    SkillEffectConfig { ID: 4 EffectSumType: SKILL_EFFECT_ENUM_ADD_BUFF ValueContainer: ["buff_id:801"] }
  )");
  EXPECT_EQ(GlobalConfig::Instance().findGlobalValue(GlobalConfig::Key_HeroReviveCoinNum), 5000000000);
  // A missing key reads as 0, with no separate sign that it is absent.
  EXPECT_EQ(GlobalConfig::Instance().findGlobalValue("unknown"), 0);
  // Despite the method's name, the ID is looked up among the effects: row 4 of SkillEffectConfig.
  const SkillEffectType* effect = SkillEffectConfig::Instance().findSkillType(4);
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->m_effectSumType, ConfigPB::SKILL_EFFECT_ENUM_ADD_BUFF);
  EXPECT_EQ(effect->getInt(ValueContainer::SkillKey_BuffID, true), 801);
}

TEST_F(ConfigRecordsTest, PortalColumnsNeedMobMinimumAndMaximum) {
  // A column is read as mob, minimum, maximum. In row 2, Mob1 is complete, Mob2 lacks its maximum
  // and is dropped, and Mob3 is kept with maximum 0, its fourth entry not counting.
  load(R"(
    PortalSpawnMobConfig { ID: 1 Interval: 1500 Mob1: [5, 2, 2] }
    PortalSpawnMobConfig { ID: 2 Interval: 900 Mob1: [7, 1, 3] Mob2: [8, 4] Mob3: [9, 0, 0, 99] Mob6: [1, 1, 1] }
  )");
  const PortalSpawnMobType* first = PortalSpawnMobConfig::Instance().findPortalSpawnMobType(1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->m_interval, 1500);
  // Minimum and maximum are both 2 and there is one kind of mob, so the result is fixed without
  // seeding the generator.
  EXPECT_EQ(first->getMobSapwnQueue(), (std::vector<int>{5, 5}));

  const PortalSpawnMobType* second = PortalSpawnMobConfig::Instance().findPortalSpawnMobType(2);
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(second->m_listMobCountInfo.size(), 2u) << "the two-entry column and Mob6 are left out";
  EXPECT_EQ(second->m_listMobCountInfo[0].m_mobId, 7);
  // Mob 9 directly follows mob 7: a dropped column leaves no empty slot in the list.
  EXPECT_EQ(second->m_listMobCountInfo[1].m_mobId, 9);
  EXPECT_EQ(second->m_listMobCountInfo[1].m_maxCount, 0);
}

TEST_F(ConfigRecordsTest, SpawnQueueDrawsEachCountInItsBoundsAndShuffles) {
  // Mob 1 varies from 2 to 4, mob 2 is always 3 and mob 3 always 0, so a queue holds 5 to 7
  // entries.
  load(R"(PortalSpawnMobConfig { ID: 3 Interval: 1000 Mob1: [1, 2, 4] Mob2: [2, 3, 3] Mob3: [3, 0, 0] })");
  const PortalSpawnMobType* portal = PortalSpawnMobConfig::Instance().findPortalSpawnMobType(3);
  ASSERT_NE(portal, nullptr);
  std::set<int> firstCounts;
  std::set<std::vector<int>> orders;
  for (std::uint32_t seed = 1; seed <= 200; ++seed) {
    // Reseeding on each pass ties a queue to its seed, so a failing pass can be repeated alone.
    platform::Random::engine().seed(seed);
    const auto queue = portal->getMobSapwnQueue();
    const auto ones = std::count(queue.begin(), queue.end(), 1);
    EXPECT_GE(ones, 2);
    EXPECT_LE(ones, 4);
    EXPECT_EQ(std::count(queue.begin(), queue.end(), 2), 3);
    EXPECT_EQ(std::count(queue.begin(), queue.end(), 3), 0);
    EXPECT_EQ(queue.size(), static_cast<std::size_t>(ones + 3));
    firstCounts.insert(static_cast<int>(ones));
    orders.insert(queue);
  }
  // The upper bound is inclusive: a draw that stopped short of it would never produce 4.
  EXPECT_EQ(firstCounts, (std::set<int>{2, 3, 4})) << "both bounds are reachable";
  // Without shuffling there would be just three different queues, one for each count of mob 1.
  // Shuffled, 10 + 20 + 35 = 65 orders are possible, so more than 20 among 200 seeds is a modest
  // demand.
  EXPECT_GT(orders.size(), 20u) << "the queue is shuffled";
}

}  // namespace
}  // namespace cg::test
