// Loading the configuration file: the shipped content, and every way a file can be
// unusable (each refused with exactly one clear error, keeping what was loaded before).

#include "ConfigTestSupport.h"
#include "config/AttachSkillConfig.h"
#include "config/BuffConfig.h"
#include "config/BuffGroupConfig.h"
#include "config/ConfigMgr.h"
#include "config/CryStalLevelConfig.h"
#include "config/GlobalConfig.h"
#include "config/HeroAttrConfig.h"
#include "config/HeroConfig.h"
#include "config/ItemConfig.h"
#include "config/LocalisedKeys.h"
#include "config/MobConfig.h"
#include "config/MultiLanguage.h"
#include "config/PlayerPropsConfig.h"
#include "config/PortalSpawnMobConfig.h"
#include "config/SkillConfig.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"

#include <algorithm>
#include <climits>

namespace cg::test {
namespace {

namespace log = platform::log;

// Each test builds its own ConfigMgr on the stack, so destroying it at the end of the test
// withdraws the tables and the next test starts with none.
class ConfigMgrTest : public ConfigTest {};

TEST_F(ConfigMgrTest, LoadsTheShippedConfigurationFromItsResource) {
  ConfigMgr mgr;
  // Constructing the manager is enough to register it as the instance; load() has not run yet.
  EXPECT_EQ(ConfigMgr::Instance(), &mgr);
  ASSERT_TRUE(mgr.load());
  EXPECT_TRUE(mgr.loaded());
  EXPECT_EQ(log::errorCount(), 0u);

  // Records are read through the table singletons, not through mgr, so these lookups also show
  // that load() published the tables.
  for (int item : {ItemConfig::c_itemGold, ItemConfig::c_itemMana, ItemConfig::c_itemCrystal}) {
    EXPECT_TRUE(ItemConfig::Instance().findItemType(item).has_value()) << item;
  }
  EXPECT_EQ(GlobalConfig::Instance().findGlobalValue(GlobalConfig::Key_HeroReviveCoinNum), 500);
  for (int level = 1; level <= 30; ++level) {
    // A level number doubles as the row ID, so a gap anywhere from 1 to 30 fails here. The assert
    // stops the test before the null pointer is used below.
    const PortalSpawnMobType* portal = PortalSpawnMobConfig::Instance().findPortalSpawnMobType(level);
    ASSERT_NE(portal, nullptr) << level;
    for (int mobId : portal->getMobSapwnQueue()) EXPECT_NE(MobConfig::Instance().findMobType(mobId), nullptr);
  }
  const HeroType* gun = HeroConfig::Instance().findHeroType(1);
  ASSERT_NE(gun, nullptr);
  EXPECT_TRUE(gun->m_bFree);
  EXPECT_GE(HeroConfig::Instance().getAllHeroType().size(), 4u);
  for (const HeroType* hero : HeroConfig::Instance().getAllHeroType()) {
    // One entry per hero level: each shipped hero needs exactly five attribute rows.
    EXPECT_EQ(HeroAttrConfig::Instance().findHeroAttr(hero->m_id).size(), 5u) << hero->m_id;
  }
  const auto attached = AttachSkillConfig::Instance().getListAttachSkillType();
  ASSERT_GE(attached.size(), 4u);
  EXPECT_EQ(attached.front()->m_listSkillInfo.front().m_cost, 0) << "the first attached skill is free";
  for (const AttachSkillType* skill : attached) {
    EXPECT_EQ(skill->m_listSkillInfo.size(), 3u) << skill->m_id;
    // A null m_skillType means that the row names a skill with no record in the skill table.
    for (const auto& info : skill->m_listSkillInfo) EXPECT_NE(info.m_skillType, nullptr);
  }
  EXPECT_GE(BuffGroupConfig::Instance().groups().size(), 8u);
  EXPECT_GE(PlayerPropsConfig::Instance().getAllPlayerPropsType().size(), 3u);

  for (const auto& entry : LocalisedKey::c_codeKeys) {
    for (int language : {MultiLanguage::c_chinese, MultiLanguage::c_english}) {
      // One key maps to the texts of all languages, indexed by the language constant, so a missing
      // translation shows up as an empty string rather than a null pointer.
      const auto* texts = MultiLanguage::Instance().findTexts(entry.key);
      ASSERT_NE(texts, nullptr) << entry.key;
      EXPECT_FALSE((*texts)[static_cast<std::size_t>(language)].empty()) << entry.key;
    }
  }
  // LC() takes no language argument and reads the current index, so the switch has to come before
  // each expectation.
  MultiLanguage::setCurrLanguageIndex(MultiLanguage::c_english);
  EXPECT_EQ(MultiLanguage::LC(LocalisedKey::MissionFailed), "Mission failed");
  MultiLanguage::setCurrLanguageIndex(MultiLanguage::c_chinese);
  EXPECT_EQ(MultiLanguage::LC(LocalisedKey::MissionFailed), "任务失败");
}

// A run starts with 600 gold; after level 1 (two portals of row 1, each mob paying 32
// gold per gold drop) the cheapest prop and the first crystal upgrade must be affordable.
TEST_F(ConfigMgrTest, ShippedEconomyAffordsAPropAndACrystalUpgradeAfterLevelOne) {
  ConfigMgr mgr;
  ASSERT_TRUE(mgr.load());
  const PortalSpawnMobType* first = PortalSpawnMobConfig::Instance().findPortalSpawnMobType(1);
  ASSERT_NE(first, nullptr);
  int goldAfterLevelOne = 600;
  for (const auto& info : first->m_listMobCountInfo) {
    const MobType* mob = MobConfig::Instance().findMobType(info.m_mobId);
    ASSERT_NE(mob, nullptr);
    const auto golds = std::count(mob->m_dropItems.begin(), mob->m_dropItems.end(), ItemConfig::c_itemGold);
    // The lower bound of the mob count is used, so the result holds for the unluckiest draw. For
    // example, a minimum of 5 mobs with two gold entries each adds 2 * 5 * 2 * 32 = 640 gold.
    goldAfterLevelOne += 2 * info.m_minCount * static_cast<int>(golds) * 32;
  }
  int cheapestProp = INT_MAX;
  for (const PlayerPropsType* props : PlayerPropsConfig::Instance().getAllPlayerPropsType()) {
    cheapestProp = std::min(cheapestProp, props->m_cost);
  }
  // The price of an upgrade is stored on the level it leads to, so the first upgrade is paid from
  // the row of level 2.
  const CryStalLevelType* second = CryStalLevelConfig::Instance().findCryStalLevelType(2);
  ASSERT_NE(second, nullptr);
  EXPECT_GE(goldAfterLevelOne, cheapestProp + second->m_upgradeCost);
}

// loadFromTable() accepts a table without rows, while loadFromBytes() refuses a file that holds
// none (see the cases below).
TEST_F(ConfigMgrTest, EmptyTablesLoadAndEveryLookupFindsNothing) {
  ConfigMgr mgr;
  std::string error;
  ASSERT_TRUE(mgr.loadFromTable(ConfigPB::Table(), error)) << error;
  EXPECT_EQ(log::errorCount(), 0u);
  EXPECT_EQ(MobConfig::Instance().findMobType(101), nullptr);
  EXPECT_EQ(SkillConfig::Instance().findSkillType(101), nullptr);
  EXPECT_FALSE(ItemConfig::Instance().findItemType(11).has_value());
  EXPECT_EQ(CryStalLevelConfig::Instance().findCryStalLevelType(1), nullptr);
  EXPECT_TRUE(HeroConfig::Instance().getAllHeroType().empty());
  EXPECT_TRUE(BuffGroupConfig::Instance().randomBuff({}).empty());
  // With no text for a key, LC() returns the key itself.
  EXPECT_EQ(MultiLanguage::LC("Mission failed"), "Mission failed");
}

TEST_F(ConfigMgrTest, TablesTheGameDoesNotReadAndUnknownFieldsAreSkipped) {
  ConfigPB::Table table = tableFromText(R"(
    ItemConfig { ID: 11 ItemSumType: ITEM_TYPE_ENUM_CURRENCY }
    CheckPointConfig { Level: 1 Portals: [1, 2] }
    RoomConfig { ID: 3 PrefabAbKey: "Rooms/A" }
    WeaponConfig { ID: 4 SumTypeEnum: WEAPON_TYPE_ENUM_GUN }
    DropConfig { ID: 5 Drop1: [1, 2] }
  )");
  platform::Bytes bytes = bytesOf(table);
  // Field 99 (varint 7) is not in the schema, at the top level and inside a row.
  for (unsigned char b : {0x98, 0x06, 0x07}) bytes.push_back(b);
  ConfigPB::Table row;
  row.add_itemconfig()->set_id(12);
  std::string rowBytes = row.SerializeAsString();
  // Byte 0 is the tag of the row and byte 1 its length, so the length must grow by the three bytes
  // appended next. Without this the parser would end the row early and read the extra field at the
  // top level instead.
  rowBytes[1] = static_cast<char>(rowBytes[1] + 3);  // the row message grows by the unknown field
  rowBytes += std::string("\x98\x06\x07", 3);
  // Protobuf merges concatenated messages by appending repeated fields, so item 12 joins item 11
  // in the same table.
  bytes.insert(bytes.end(), rowBytes.begin(), rowBytes.end());

  ConfigMgr mgr;
  std::string error;
  ASSERT_TRUE(mgr.loadFromBytes(bytes, error)) << error;
  EXPECT_TRUE(ItemConfig::Instance().findItemType(11).has_value());
  EXPECT_TRUE(ItemConfig::Instance().findItemType(12).has_value());
}

// The fragment is looked for both in the returned error and in the log, so it must suit both.
struct BadInput {
  std::string name;
  platform::Bytes bytes;
  std::string error;  // fragment of the one logged error
};

TEST_F(ConfigMgrTest, UnusableFilesAreRefusedWithOneErrorAndKeepThePreviousConfiguration) {
  // Mob 5 appears in rows 1 and 3, with mob 6 between them. The expected message therefore proves
  // that rows are counted from one and that the duplicates need not be adjacent.
  ConfigPB::Table repeated = tableFromText(R"(
    MobConfig { ID: 5 MobAttrID: 1 }
    MobConfig { ID: 6 MobAttrID: 1 }
    MobConfig { ID: 5 MobAttrID: 2 }
  )");
  // Bytes have no path, so the messages call the source "bytes". Four 0xff bytes form a varint
  // that never ends, which breaks the wire format itself. The UTF-8 case is well formed on the
  // wire and fails only because 0xff cannot occur in UTF-8 text.
  const BadInput cases[] = {
      {"empty", {}, "configuration \"bytes\" is empty"},
      {"not protobuf", {0xff, 0xff, 0xff, 0xff}, "configuration \"bytes\" is not a ConfigPB.Table message (4 bytes)"},
      {"text instead of binary", {'M', 'o', 'b', ' ', '{', '}'}, "is not a ConfigPB.Table message"},
      {"valid wire format, no table", {0x98, 0x06, 0x07}, "configuration \"bytes\" holds no table rows"},
      {"text that is not UTF-8", {0x82, 0x01, 0x03, 0x0a, 0x01, 0xff}, "is not a ConfigPB.Table message (6 bytes)"},
      {"repeated key", bytesOf(repeated), "table MobConfig, ID 5, field ID: repeated key: rows 1 and 3 both have ID 5"},
  };
  // One manager serves all cases, so a refusal that damaged the loaded tables would also show in
  // the cases after it.
  ConfigMgr mgr;
  ASSERT_TRUE(mgr.load());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the errors of the previous case; otherwise the count of one below would fail from the
    // second case on.
    log::clearCaptured();
    std::string error;
    EXPECT_FALSE(mgr.loadFromBytes(c.bytes, error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_EQ(log::errorCount(), 1u);
    EXPECT_TRUE(log::capturedContains(log::Level::Error, c.error));
    EXPECT_TRUE(mgr.loaded()) << "the configuration loaded before stays in place";
    // Mob 101 comes from the shipped file and is in none of the bad inputs, so finding it proves
    // that the old tables are still in use.
    EXPECT_NE(MobConfig::Instance().findMobType(101), nullptr);
  }
}

TEST_F(ConfigMgrTest, AsASceneComponentItLoadsWhenCreated) {
  platform::Engine engine;
  platform::SceneObject* object = engine.scene().createObject("ConfigMgr");
  // No load() call follows: adding the component to an object is what triggers loading.
  auto* mgr = object->addComponent<ConfigMgr>();
  ASSERT_NE(mgr, nullptr);
  EXPECT_TRUE(mgr->loaded());
  EXPECT_EQ(ConfigMgr::Instance(), mgr);
  EXPECT_NE(MobConfig::Instance().findMobType(101), nullptr);
  // The scene destroys the component here, so mgr dangles from now on and only the table singleton
  // may be asked.
  engine.shutdownScene();
  EXPECT_EQ(MobConfig::Instance().findMobType(101), nullptr) << "destroying the manager withdraws its configuration";
}

TEST_F(ConfigMgrTest, MissingResourceIsOneErrorNamingThePath) {
  ConfigMgr mgr;
  // Must be set before load(), which reads the path from this field. The doubled backslash is a
  // single one in the path, and the error quotes it unchanged.
  mgr.strPbDataPath = "Config\\missing";
  EXPECT_FALSE(mgr.load());
  EXPECT_FALSE(mgr.loaded());
  EXPECT_EQ(log::errorCount(), 1u);
  EXPECT_TRUE(log::capturedContains(log::Level::Error, "configuration \"Config\\missing\" not found"));
}

}  // namespace
}  // namespace cg::test
