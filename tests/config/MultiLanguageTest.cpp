/*
 * Checks how a text key becomes a text in the chosen language. A ConfigMgr loads a small table,
 * MultiLanguage::LC looks keys up in what was loaded, and the language index is kept in the
 * preference store. The index is read during the load, so a test that needs a stored language
 * writes the preference before it calls load().
 */
#include "ConfigTestSupport.h"
#include "config/ConfigMgr.h"
#include "config/LocalisedKeys.h"
#include "config/MultiLanguage.h"
#include "platform/log/Log.h"
#include "platform/prefs/PrefsStore.h"

namespace cg::test {
namespace {

namespace log = platform::log;

// The last two keys carry the edge cases: "Twice" has two rows, and "OnlyChinese" has a row
// without an English column, which differs from having no row at all.
constexpr std::string_view c_texts = R"(
  MultiLanguageConfig { Key: "Mission failed" zh_cn: "任务失败" en: "Mission failed!" }
  MultiLanguageConfig { Key: "UIDeadSettlement_Kills" zh_cn: "击杀：{0}" en: "Kills: {0}" }
  MultiLanguageConfig { Key: "Twice" zh_cn: "旧" en: "old" }
  MultiLanguageConfig { Key: "Twice" zh_cn: "新" en: "new" }
  MultiLanguageConfig { Key: "OnlyChinese" zh_cn: "中文" }
)";

class MultiLanguageTest : public ConfigTest {
 protected:
  // A failed ASSERT leaves only this helper, not the test that called it, so the expectations
  // after load() still run.
  void load() {
    std::string error;
    ASSERT_TRUE(m_mgr.loadFromTable(tableFromText(c_texts), error)) << error;
  }
  ConfigMgr m_mgr;
};

TEST_F(MultiLanguageTest, ChineseIsTheDefaultAndKeysWithoutRowsComeBackUnchanged) {
  load();
  EXPECT_EQ(MultiLanguage::CurrLanguageIndex(), MultiLanguage::c_chinese);
  EXPECT_EQ(MultiLanguage::LC("Mission failed"), "任务失败");
  EXPECT_EQ(MultiLanguage::LC("Twice"), "新") << "a later row replaces an earlier one";
  EXPECT_EQ(MultiLanguage::LC("No such key"), "No such key");
  // A key without a row keeps its placeholders, so formatting it still works.
  EXPECT_EQ(log::formatRuntime(MultiLanguage::LC(LocalisedKey::BattleNextLevel), 5), "UIBattle Next Level 5");
  EXPECT_EQ(log::formatRuntime(MultiLanguage::LC(LocalisedKey::DeadSettlementKills), 12), "击杀：12");
  EXPECT_EQ(log::errorCount(), 0u);
}

TEST_F(MultiLanguageTest, StoredIndexSelectsTheLanguageAtLoad) {
  platform::PrefsStore::shared().setInt(MultiLanguage::c_prefLanguageIndex, 1);
  load();
  EXPECT_EQ(MultiLanguage::CurrLanguageIndex(), MultiLanguage::c_english);
  EXPECT_EQ(MultiLanguage::LC("Mission failed"), "Mission failed!");
  EXPECT_EQ(MultiLanguage::LC("OnlyChinese"), "") << "an empty column is an empty text";
}

TEST_F(MultiLanguageTest, StoredIndexOutsideTheLanguagesFallsBackToChinese) {
  // 7 is the index of no language, so the load must ignore it instead of using it as a column.
  platform::PrefsStore::shared().setInt(MultiLanguage::c_prefLanguageIndex, 7);
  load();
  EXPECT_EQ(MultiLanguage::CurrLanguageIndex(), MultiLanguage::c_chinese);
  EXPECT_EQ(MultiLanguage::LC("Mission failed"), "任务失败");
}

TEST_F(MultiLanguageTest, SelectingALanguageStoresItAndSwitchesTexts) {
  load();
  MultiLanguage::setCurrLanguageIndex(MultiLanguage::c_english);
  EXPECT_EQ(MultiLanguage::LC("Twice"), "new");
  // The default of -1 tells a stored 1 apart from a key that was never written.
  EXPECT_EQ(platform::PrefsStore::shared().getInt(MultiLanguage::c_prefLanguageIndex, -1), 1);

  // A refused index changes neither the current language nor the stored value, and it logs exactly
  // one error.
  MultiLanguage::setCurrLanguageIndex(2);
  EXPECT_EQ(MultiLanguage::CurrLanguageIndex(), MultiLanguage::c_english) << "an unknown index is refused";
  EXPECT_EQ(platform::PrefsStore::shared().getInt(MultiLanguage::c_prefLanguageIndex, -1), 1);
  EXPECT_EQ(log::errorCount(), 1u);

  // No new load happens between the switches, so the loaded table must serve both languages.
  MultiLanguage::setCurrLanguageIndex(MultiLanguage::c_chinese);
  EXPECT_EQ(MultiLanguage::LC("Twice"), "新");
}

}  // namespace
}  // namespace cg::test
